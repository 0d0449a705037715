#include "app/campaigns/frmContactCampaignHistory.h"

#include "app/campaigns/ContactCampaignHistory.h"
#include "app/campaigns/CampaignSends.h"
#include "app/campaigns/frmCampaignSpecific.h"
#include "common/ui/CommandTable.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/HbqdError.h"
#include "common/ui/AppPictures.h"
#include "common/ui/DataGrid.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogOpener.h"
#include "common/ui/GridDropDown.h"
#include "hbQDSupport/records/qdclients.h"
#include "hbQDSupport/records/qdmrktcmp.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QUrl>

using namespace ContactCampaignHistory;

namespace {

constexpr int IntervalWidthTwips = 360;
constexpr int DescriptionWidthTwips = 2160;
constexpr int StatusWidthTwips = 1440;
constexpr int PictureWidthTwips = 575;
// The visible columns of fixed width: "#", Description, Status, Send, View.
constexpr int FixedColumnsTwips = 5110;

} // namespace

frmContactCampaignHistory::frmContactCampaignHistory(QWidget *parent)
    : DialogFrame(QStringLiteral("frmContactCampaignHistory"), parent),
      m_contact(std::make_unique<qdclients>()),
      m_campaign(std::make_unique<qdmrktcmp>())
{
    setWindowTitle(QStringLiteral("Contact Campaign History"));
    setHeaderTexts(QString(), QStringLiteral("This shows the files the contact has been sent under the current campaign."),
                   QStringLiteral("lblScreenTitle"), QStringLiteral("lblScreenInstructions"));

    TDBGrid1 = new DataGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    for (int c = ItemColumn; c <= LastColumn; ++c) {
        TDBGrid1->addColumn(c);
        TDBGrid1->setColumnReadOnly(c, c != StatusColumn);
    }
    for (int c : {ItemColumn, CampaignColumn, AccountColumn})
        TDBGrid1->setColumnVisible(c, false);
    const struct {
        int column;
        const char *caption;
        int twips;
    } shown[] = {{IntervalColumn, "#", IntervalWidthTwips},
                 {DescriptionColumn, "Description", DescriptionWidthTwips},
                 {FileColumn, "Message File Name", 0},
                 {StatusColumn, "Status", StatusWidthTwips},
                 {SendColumn, "Send", PictureWidthTwips},
                 {ViewColumn, "View", PictureWidthTwips}};
    for (const auto &s : shown) {
        TDBGrid1->setColumnCaption(s.column, QLatin1String(s.caption));
        if (s.twips > 0)
            TDBGrid1->setColumnWidthTwips(s.column, s.twips);
    }
    TDBGrid1->setColumnPicture(SendColumn, AppPictures::toolbarPicture(QStringLiteral("preset")));
    TDBGrid1->setColumnPicture(ViewColumn, AppPictures::listPicture(QStringLiteral("view")));
    TDBDropDown1 = new GridDropDown(this);
    TDBDropDown1->setObjectName(QStringLiteral("TDBDropDown1"));
    TDBDropDown1->setVisibleColumns(1);
    TDBGrid1->setColumnDropDown(StatusColumn, TDBDropDown1);
    connect(TDBGrid1, &DataGrid::pictureClicked, this, &frmContactCampaignHistory::cellCommand);
    // The message file column takes the width the fixed columns leave.
    TDBGrid1->setFillColumn(FileColumn, FixedColumnsTwips);
    ApplyUserFontToGrid(TDBGrid1);
    body()->addWidget(TDBGrid1, 1);

    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("&Save"));
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("E&xit"));
    CommandHelp = addHelpButton();
    connect(CommandSave, &QPushButton::clicked, this, &frmContactCampaignHistory::save);
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(twipsToPixels(FixedColumnsTwips) + 300, 400);
    finishLoad(CommandSave, CommandCancel, CommandHelp);
    setMinimumSize(size());
}

frmContactCampaignHistory::~frmContactCampaignHistory() = default;

void frmContactCampaignHistory::LoadData()
{
    m_contact = std::make_unique<qdclients>();
    m_contact->setConnection(m_connection);
    m_contact->Account = Account;
    m_contact->LoadData();
    m_campaign = std::make_unique<qdmrktcmp>();
    m_campaign->setConnection(m_connection);
    m_campaign->RecID = CampaignRecID;
    m_campaign->LoadData();

    QString failure;
    try {
        m_rows = Fill(m_connection, m_contact->Account, m_campaign->RecID);
    } catch (const HbqdError &e) {
        m_rows = std::make_shared<DataArray>(1, 0, ItemColumn, LastColumn);
        failure = e.message();
    }
    titleLabel->setText(m_campaign->CampaignName + QStringLiteral(" History (") + MemberDisplayName(*m_contact)
                        + u')');
    TDBDropDown1->setArray(StatusList());
    TDBGrid1->setArray(m_rows);
    if (!failure.isEmpty())
        ShowErrorMessage(QStringLiteral("Cannot Read The Campaign History.  ") + failure);
}

void frmContactCampaignHistory::save()
{
    TDBGrid1->commitPendingEdit();
    SaveResult result;
    try {
        result = Save(m_connection, m_idGenerator, m_campaign->RecID, *m_rows);
    } catch (const HbqdError &e) {
        ShowErrorMessage(QStringLiteral("Error Saving History.  Nothing Has Been Saved.  ") + e.message());
        return;
    }
    if (result == SaveResult::NeverRun) {
        ShowErrorMessage(QStringLiteral("Cannot Save History.  The Campaign Has Never Been Run."));
        return;
    }
    if (AskYesNo(QStringLiteral("Data Has Been Saved.  Do You Wish To Exit?")))
        accept();
    else
        LoadData();
}

void frmContactCampaignHistory::cellCommand(int row, int column)
{
    if ((column != SendColumn && column != ViewColumn) || !m_rows->contains(row, FileColumn))
        return;
    TDBGrid1->setBookmark(row);
    const QString file = NullToEmptyString(m_rows->value(row, FileColumn));
    if (column == SendColumn && CampaignSends::singleSend)
        CampaignSends::singleSend(dialogData(), this, m_contact->Email, file);
    else if (column == SendColumn)
        ShowInfoMessage(CommandTable::NotAvailableYet);
    else
        OpenWithDesktop(QUrl::fromLocalFile(file), QStringLiteral("Cannot Open File."));
}
