#include "app/sending/RecipientSendDialog.h"

#include "app/sending/RecipientQueue.h"
#include "app/sending/RecipientSend.h"
#include "common/GeneralModule.h"
#include "common/core/AsciiCase.h"
#include "common/ui/AppPictures.h"
#include "common/ui/ReportList.h"

RecipientSendDialog::RecipientSendDialog(const QString &windowName, QWidget *parent)
    : QueueWritingDialog(windowName, parent)
{
    // The contact's key is the last, hidden column.
    ListView1 = new ReportList(QStringLiteral("ListView1"),
                               {{"Email Address", 2880}, {"Website", 1440}, {"Effective", 1440}, {"Client", 1440},
                                {"Address", 1440}, {"City", 1440}, {"State", 720}, {"Ctry", 720}, {"Postal", 720},
                                {"Main Phone", 1440}, {"Alt Phone", 1440}, {"Cell Phone", 1440}, {"Fax", 1440},
                                {"account", 0}},
                               this);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void RecipientSendDialog::AddLine(const RecipientLine &line)
{
    if (!RecipientQueue::isSendableAddress(line.email))
        return;
    // Two rows of one contact would send it the message twice.
    const QString key = AsciiCase::fold(line.account);
    if (m_accounts.contains(key))
        return;
    m_accounts.insert(key);
    QTreeWidgetItem *row = ListView1->addRow(
        {line.email.toLower(), line.website, line.effectiveDate, line.client, line.address, line.city, line.state,
         line.country, line.postalCode, line.mainPhone, line.altPhone, line.cellPhone, line.fax, line.account},
        line.account, AppPictures::listPicture(QStringLiteral("qdmessage")));
    row->setSelected(true);
    recipientCountChanged(ListView1->topLevelItemCount());
}

bool RecipientSendDialog::writeQueue(const QString &campaignName)
{
    QList<RecipientQueue::Recipient> recipients;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = ListView1->topLevelItem(i);
        if (row->isSelected())
            recipients.append({row->text(0), ReportList::keyOf(row).toString()});
    }
    QString failure;
    const std::optional<QString> queue = RecipientQueue::write(recipients, m_messageFileName, campaignName, &failure);
    if (!queue) {
        ShowErrorMessage(failure.isEmpty() ? QStringLiteral("Error Sending Messages.")
                                           : QStringLiteral("Error Sending Messages.  ") + failure);
        return false;
    }
    setQueueWritten(*queue);
    return true;
}
