/*
 * Holds references to the port, clock, pump, store and strings, and runs the transfer dialog:
 * loading sets Active and creates one through makeTransferView, and progress and status reach only
 * a loaded dialog.
 */
#include "app/link/LinkContext.h"

namespace tovu::link {

LinkContext::LinkContext(platform::serial::SerialPort& port_, Clock& clock_, EventPump& pump_,
                         items::ItemStore& store_, const items::StringSource& strings_)
    : port(port_), clock(clock_), pump(pump_), store(store_), strings(strings_)
{
}

void LinkContext::loadTransferDialog()
{
    Active = true;
    if (makeTransferView)
        transfer_ = makeTransferView();
    // Pending events run once after Active is set, so a CANCEL handled here clears it again before
    // the transfer begins.
    pump.doEvents();
    if (transfer_)
        transfer_->setProgress(0);
}

void LinkContext::unloadTransferDialog()
{
    transfer_.reset();
}

void LinkContext::setProgress(int value)
{
    if (transfer_)
        transfer_->setProgress(value);
}

void LinkContext::setStatusText(const QString& text)
{
    if (transfer_)
        transfer_->setStatusText(text);
}

} // namespace tovu::link
