/*
 * Builds the link's errors: the constructor joins source and description into the text what()
 * returns, and each factory picks a kind and words its description from the string tables.
 */
#include "app/link/LinkError.h"

#include "app/resources/StringIds.h"

namespace tovu::link {

// what_ is built from the members source_ and description_, not the moved-from parameters; this
// relies on both being declared before what_. For example, kTerminalSource gives "TERMINAL Apply
// Command: " followed by the description.
LinkError::LinkError(LinkErrorKind kind, QString source, QString description)
    : kind_(kind), source_(std::move(source)), description_(std::move(description)),
      what_((source_ + QStringLiteral(": ") + description_).toStdString())
{
}

namespace ids = resources::ids;

LinkError timeoutError(const items::StringSource& strings, const QString& source, const QString& cmd, const QString& arg)
{
    return LinkError(LinkErrorKind::Timeout, source, strings.GetResString(ids::LinkTimeout) + cmd + arg);
}

LinkError cancelError(const items::StringSource& strings)
{
    return LinkError(LinkErrorKind::Cancelled, kCancelSource, strings.GetResString(ids::LinkCancelled));
}

LinkError badReply(const items::StringSource& strings, const QString& source, const QString& cmd, const QString& why)
{
    return LinkError(LinkErrorKind::BadReply, source, items::fill(strings, ids::LinkBadReply, cmd, why));
}

LinkError notAcknowledged(const items::StringSource& strings, const QString& source, const QString& what)
{
    return LinkError(LinkErrorKind::NotAcknowledged, source, items::fill(strings, ids::LinkNotAcknowledged, what));
}

} // namespace tovu::link
