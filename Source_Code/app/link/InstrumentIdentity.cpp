/*
 * Turns an identification reply into an instrument identity: with no serial-number match, the
 * simplified reply is the key; otherwise the key is the model name, "SN" and the captured serial.
 */
#include "app/link/InstrumentIdentity.h"

#include "app/link/ModelIdentification.h"

#include <QRegularExpression>

namespace tovu::link {

InstrumentIdentity identityOf(const QString& identification, const items::ModelNameTable& modelNames)
{
    // The match must start the text or follow a non-alphanumeric character, so "ASN" does not
    // count.
    static const QRegularExpression serialWord(QStringLiteral(R"((?:^|[^A-Za-z0-9])S(?:\s*/\s*)?N[\s:#.]*([A-Za-z0-9-]*[0-9][A-Za-z0-9-]*))"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = serialWord.match(identification);
    if (!m.hasMatch())
        return {identification.simplified(), false};
    const int model = modelOfIdent(modelNames, identification);
    // An unknown model leaves the name empty, and trimmed then drops the leading blank: "SN
    // 47213".
    const QString name = model > 0 ? modelNames[static_cast<std::size_t>(model)] : QString();
    return {(name + QStringLiteral(" SN ") + m.captured(1)).trimmed(), true};
}

} // namespace tovu::link
