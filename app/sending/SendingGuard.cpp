#include "app/sending/SendingGuard.h"

#include "app/shell/hbQDModule.h"
#include "common/GeneralModule.h"

namespace {

void showBusy()
{
    ShowErrorMessage(QStringLiteral("Cannot Continue.  ") + SendingGuard::busyText());
}

} // namespace

SendingGuard &SendingGuard::instance()
{
    static SendingGuard guard;
    return guard;
}

void SendingGuard::set(bool sending)
{
    if (m_sending == sending)
        return;
    m_sending = sending;
    emit sendingChanged(sending);
}

SendingGuard::Hold::Hold()
{
    if (m_lock.held())
        instance().set(true);
}

SendingGuard::Hold::~Hold()
{
    if (m_lock.held())
        instance().set(false);
}

QString SendingGuard::busyText()
{
    return QStringLiteral("Messages Are Being Sent.  Wait Until The Send Process Is Complete.");
}

bool refuseWhileSending()
{
    if (!SendingGuard::instance().sending() && !QueueLock::heldElsewhere())
        return false;
    showBusy();
    return true;
}

bool refuseWithoutTestAddress()
{
    if (!IsTestModeEnabled() || !GetTestModeEmail().trimmed().isEmpty())
        return false;
    ShowErrorMessage(QStringLiteral("Cannot Send.  Test Mode Is On But No Test Email Address Is Set.  "
                                    "Set A Test Address Or Turn Test Mode Off."));
    return true;
}

std::unique_ptr<QueueLock> takeQueueLock()
{
    if (refuseWhileSending())
        return nullptr;
    auto lock = std::make_unique<QueueLock>();
    if (lock->held())
        return lock;
    showBusy(); // another program took it a moment ago
    return nullptr;
}
