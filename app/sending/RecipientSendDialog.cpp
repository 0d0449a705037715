#include "app/sending/RecipientSendDialog.h"

#include "app/sending/RecipientQueue.h"
#include "app/sending/RecipientSend.h"
#include "common/GeneralModule.h"
#include "common/core/AsciiCase.h"
#include "common/ui/AppPictures.h"
#include "common/ui/GridColumn.h"
#include "common/ui/ReportList.h"

namespace {

// Caption and width in twips; the contact's key is the last, hidden column.
struct Column {
    const char *caption;
    int twips;
};
constexpr Column Columns[] = {
    {"Email Address", 2880}, {"Website", 1440},   {"Effective", 1440}, {"Client", 1440},   {"Address", 1440},
    {"City", 1440},          {"State", 720},      {"Ctry", 720},       {"Postal", 720},    {"Main Phone", 1440},
    {"Alt Phone", 1440},     {"Cell Phone", 1440}, {"Fax", 1440},      {"account", 0},
};

} // namespace

RecipientSendDialog::RecipientSendDialog(const QString &windowName, QWidget *parent)
    : QueueWritingDialog(windowName, parent)
{
    QStringList captions;
    for (const Column &c : Columns)
        captions << QLatin1String(c.caption);
    ListView1 = new ReportList(QStringLiteral("ListView1"), captions, this);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int i = 0; i < int(std::size(Columns)); ++i) {
        if (Columns[i].twips == 0)
            ListView1->setColumnHidden(i, true);
        else
            ListView1->setColumnWidth(i, twipsToPixels(Columns[i].twips));
    }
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
    const std::optional<QString> queue = RecipientQueue::write(recipients, m_messageFileName, campaignName);
    if (!queue) {
        ShowErrorMessage(QStringLiteral("Error Sending Messages."));
        return false;
    }
    setQueueWritten(*queue);
    return true;
}
