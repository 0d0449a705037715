#include "app/sending/frmCampaignSendPreview.h"

#include "common/GeneralModule.h"
#include "common/ui/AppPictures.h"
#include "common/ui/ReportList.h"
#include "hbQDSupport/engine/qdmsgqueue.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

frmCampaignSendPreview::frmCampaignSendPreview(QWidget *parent)
    : DialogFrame(QStringLiteral("frmCampaignSendPreview"), parent)
{
    setWindowTitle(QStringLiteral("Campaign Results (Preview)"));
    setHeaderTexts(QString(), QStringLiteral("Previewing Messages To Be Sent As A Result Of Campaign Processing."),
                   QStringLiteral("lblTitle"), QStringLiteral("lblInstructions"));
    titleLabel->hide(); // this window has an instruction only

    // The queue line's keys ride along in hidden columns.
    ListView1 = new ReportList(QStringLiteral("ListView1"),
                               {{"Msg#", 1080}, {"Email Address", 2160}, {"Message File", 5760}, {"Send Date", 1440},
                                {"Campaign", 2160}, {"Account", 0}, {"CampaignRecID", 0}, {"HistoryRecID", 0},
                                {"CampaignType", 0}},
                               this);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    body()->addWidget(ListView1, 1);
    statusPanel = addStatusBar(StatusBar1);

    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("&Send"));
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("&Cancel"));
    CommandHelp = addHelpButton();
    connect(CommandSave, &QPushButton::clicked, this, &frmCampaignSendPreview::confirmSend);
    connect(CommandCancel, &QPushButton::clicked, this, &frmCampaignSendPreview::reject);

    resize(760, 460);
    finishLoad(CommandSave, CommandCancel, CommandHelp);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void frmCampaignSendPreview::AddPreviewItem(const QString &email, const QString &campaignName,
                                            const QString &messageFile, const QString &sendDate,
                                            const QString &account, const QString &campaignRecID,
                                            const QString &historyRecID, const QString &campaignType)
{
    ++m_count;
    // Five digits sort as text in file order up to 99,999 rows.
    QTreeWidgetItem *row = ListView1->addRow({QStringLiteral("%1").arg(m_count, 5, 10, QLatin1Char('0')), email,
                                              messageFile, sendDate, campaignName, account, campaignRecID,
                                              historyRecID, campaignType},
                                             QVariant(), AppPictures::listPicture(QStringLiteral("qdmessage")));
    row->setSelected(false);
    statusPanel->setText(QStringLiteral("Count: ") + QString::number(m_count));
}

void frmCampaignSendPreview::LoadDataFromMessageQueue()
{
    qdmsgqueue queue;
    queue.setMessageQueueFileName(m_messageQueueFileName);
    queue.OpenQueueRead(); // a queue that cannot be read shows as an empty list
    while (const std::optional<qdCampaignMsg> msg = queue.ReadMessage())
        AddPreviewItem(msg->Email, msg->CampaignName, msg->MessageFileName, msg->SendDate, msg->Account,
                       msg->CampaignRecID, msg->HistoryRecID, msg->CampaignType);
    queue.CloseQueue();
}

void frmCampaignSendPreview::SelectAll()
{
    ListView1->selectAll();
}

void frmCampaignSendPreview::confirmSend()
{
    if (!AskYesNo(QStringLiteral("Confirm Sending Messages?")))
        return;
    m_cancelled = false;
    accept();
}

void frmCampaignSendPreview::reject()
{
    m_cancelled = true;
    QDialog::reject();
}
