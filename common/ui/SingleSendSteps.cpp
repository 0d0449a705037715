#include "common/ui/SingleSendSteps.h"

#include "common/GeneralModule.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/core/Settings.h"
#include "common/ui/DialogSeam.h"
#include "hbQDSupport/engine/MailAccounts.h"
#include "hbQDSupport/engine/MessageFileFormat.h"
#include "hbQDSupport/engine/qdMessage.h"

#include <QComboBox>
#include <QLineEdit>

namespace SingleSendSteps {

void fillSenderBox(QComboBox *box, const std::shared_ptr<db::Connection> &connection)
{
    box->clear();
    MailAccounts::AccountList accounts;
    try {
        accounts = MailAccounts::list(connection, Settings::LastAccountSent.text());
    } catch (const HbqdError &e) {
        ShowErrorMessage(QStringLiteral("Cannot Read The Mail Accounts.  ") + e.message());
        return;
    }
    box->addItems(accounts.emails());
    box->setCurrentIndex(accounts.selected);
}

void browseMessageFile(QWidget *owner, QLineEdit *fileBox)
{
    const QString current = fileBox->text();
    const QString start = current.trimmed().isEmpty() ? GetMyDocumentsFolder(owner) : current;
    const QString filter = MessageFileFormat::browseFilter();
    const std::optional<QString> chosen =
        DialogSeam::openFileName(owner, QString(), start, filter, filter.section(QStringLiteral(";;"), 0, 0));
    if (!chosen)
        return;
    fileBox->setText(*chosen);
    fileBox->setToolTip(QStringLiteral("File: ") + *chosen);
}

bool readMessageFile(qdMessage &message, const std::shared_ptr<db::Connection> &connection, const QString &path)
{
    message.Connection = connection;
    message.setMessageFileName(path);
    if (!message.Error())
        return true;
    ShowErrorMessage(QStringLiteral("Cannot Send Message.  The Message File Cannot Be Read.  ") + message.ErrorMessage());
    return false;
}

} // namespace SingleSendSteps
