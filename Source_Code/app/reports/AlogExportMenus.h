#pragma once
// The Export menu: the item last clicked in the item list (the one Save Individual names)
// written as comma-separated values or as a plain waveform text file, to a file chosen in
// the save dialog. Cancel ends the command without writing anything.

#include "app/items/ItemStore.h"
#include "app/items/StringSource.h"
#include "app/reports/ReportHost.h"

namespace tovu::reports {

class AlogExportMenus {
public:
    AlogExportMenus(const items::ItemStore& store, const items::StringSource& strings, ReportUser& user, int codePage);

    // item: the WorkItems index of the item clicked last (0 when none was).
    void mnuExportExcel_Click(int item);
    void mnuExportMatlab_Click(int item);

private:
    enum class Format { Csv, Matlab };
    void exportItem(int item, Format format);

    const items::ItemStore& store_;
    const items::StringSource& strings_;
    ReportUser& user_;
    int codePage_;
};

} // namespace tovu::reports
