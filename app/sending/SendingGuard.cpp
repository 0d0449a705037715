#include "app/sending/SendingGuard.h"

#include "app/shell/hbQDModule.h"
#include "common/GeneralModule.h"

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
    instance().set(true);
}

SendingGuard::Hold::~Hold()
{
    instance().set(false);
}

QString SendingGuard::busyText()
{
    return QStringLiteral("Messages Are Being Sent.  Wait Until The Send Process Is Complete.");
}

bool refuseWhileSending()
{
    if (!SendingGuard::instance().sending())
        return false;
    ShowErrorMessage(QStringLiteral("Cannot Continue.  ") + SendingGuard::busyText());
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
