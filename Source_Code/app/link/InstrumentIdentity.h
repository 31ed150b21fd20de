#pragma once
// Which instrument the link talks to, as its identification ("AMD") reads: the model's name
// and the serial number where the reply gives one ("VELTRIS 150 SN 47213" is VELTRIS 150,
// serial 47213). A reply without a serial number identifies only the kind of instrument:
// the reply itself, its blanks made single, is the identity then, and every instrument
// that answers alike has that one.

#include "app/items/ModelTable.h"

#include <QString>

namespace tovu::link {

struct InstrumentIdentity {
    QString key;          // "VELTRIS 150 SN 47213"; without a serial number the reply itself
    bool serial = false;  // the reply gave a serial number: the key is this instrument's alone
    bool operator==(const InstrumentIdentity&) const = default;
};

// The identity an identification reply gives. A serial number is the word after "SN" or
// "S/N" (any case, a colon, "#" or blanks between), made of letters, digits and hyphens,
// with a digit among them.
InstrumentIdentity identityOf(const QString& identification, const items::ModelNameTable& modelNames);

} // namespace tovu::link
