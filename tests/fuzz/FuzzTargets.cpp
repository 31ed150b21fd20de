/*
 * Pairs each fuzz target's entry function with the name that its seed and kept-input folders, and
 * the fuzz script, use.
 */
#include "fuzz/FuzzTargets.h"

namespace tovu::fuzz {

const std::vector<FuzzTarget>& fuzzTargets()
{
    // Built on the first call and kept for the process; a name missing here gets no replay or seed
    // check.
    static const std::vector<FuzzTarget> targets = {
        {"items", fuzzItemFile}, {"docx_open_save", fuzzDocxOpenSave}, {"docx_layout", fuzzDocxLayout},
        {"xlsx", fuzzXlsx},      {"emf", fuzzEmf},                     {"zip", fuzzZip},
        {"edits", fuzzEditSequence},
    };
    return targets;
}

} // namespace tovu::fuzz
