#include "app/sending/frmSingleSendConfig.h"

#include "app/sending/SingleSendRules.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/HbqdError.h"
#include "common/ui/CampaignChoiceList.h"
#include "common/ui/AppPictures.h"
#include "common/ui/DataGrid.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogSeam.h"
#include "common/ui/GridDropDown.h"
#include "hbQDSupport/engine/MessageFileFormat.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace SingleSendRules;

namespace {

constexpr int CampaignNameWidthTwips = 3600;
constexpr int BrowseWidthTwips = 475;

} // namespace

frmSingleSendConfig::frmSingleSendConfig(QWidget *parent)
    : DialogFrame(QStringLiteral("frmSingleSendConfig"), parent)
{
    setWindowTitle(QStringLiteral("Single Message Send Configuration"));
    setHeaderTexts(QStringLiteral("Auto Configure Single Message Send"),
                   QStringLiteral("Use this screen to define what campaign(s) a message recipient is automatically "
                                  "placed in when they are sent a particular message. Specify the message file and "
                                  "select a campaign.  You can define multiple files for the same campaign."),
                   QStringLiteral("lblScreenTitle"), QStringLiteral("lblScreenInstructions"));

    TDBGrid1 = new DataGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    for (int c = KeyColumn; c <= LastColumn; ++c)
        TDBGrid1->addColumn(c);
    for (int c : {KeyColumn, CampaignColumn}) {
        TDBGrid1->setColumnVisible(c, false);
        TDBGrid1->setColumnReadOnly(c, true);
    }
    TDBGrid1->setColumnCaption(NameColumn, QStringLiteral("Add To Campaign"));
    TDBGrid1->setColumnWidthTwips(NameColumn, CampaignNameWidthTwips);
    TDBGrid1->setColumnCaption(FileColumn, QStringLiteral("When This Message File Is Sent"));
    TDBGrid1->setColumnWidthTwips(BrowseColumn, BrowseWidthTwips);
    TDBGrid1->setColumnReadOnly(BrowseColumn, true);
    TDBGrid1->setColumnPicture(BrowseColumn, AppPictures::listPicture(QStringLiteral("browse")));
    TDBDropDown1 = new GridDropDown(this);
    TDBDropDown1->setObjectName(QStringLiteral("TDBDropDown1"));
    TDBDropDown1->setVisibleColumns(1);
    TDBGrid1->setColumnDropDown(NameColumn, TDBDropDown1);
    connect(TDBDropDown1, &GridDropDown::rowPicked, this, &frmSingleSendConfig::campaignPicked);
    connect(TDBGrid1, &DataGrid::pictureClicked, this, &frmSingleSendConfig::browse);
    // The file column takes the width the campaign and browse columns leave.
    TDBGrid1->setFillColumn(FileColumn, CampaignNameWidthTwips + BrowseWidthTwips);
    ApplyUserFontToGrid(TDBGrid1);
    body()->addWidget(TDBGrid1, 1);

    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("&Save"));
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("E&xit"));
    CommandHelp = addHelpButton();
    connect(CommandSave, &QPushButton::clicked, this, &frmSingleSendConfig::save);
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(770, 570);
    finishLoad(CommandSave, CommandCancel, CommandHelp);
    setMinimumSize(size());
}

frmSingleSendConfig::~frmSingleSendConfig() = default;

void frmSingleSendConfig::LoadData()
{
    try {
        m_campaigns = CampaignChoiceList::load(m_connection);
        m_rules = Fill(m_connection, *m_campaigns);
    } catch (const HbqdError &e) {
        m_campaigns = std::make_shared<DataArray>(1, 1, 0, 1);
        m_rules = std::make_shared<DataArray>(1, SpareRows, KeyColumn, LastColumn);
        for (int r = 1; r <= SpareRows; ++r)
            m_rules->setValue(r, BrowseColumn, QStringLiteral("-1"));
        ShowErrorMessage(QStringLiteral("Cannot Read The Single Send Configuration.  ") + e.message());
    }
    TDBDropDown1->setArray(m_campaigns);
    TDBGrid1->setArray(m_rules);
    TDBGrid1->setBookmark(1);
}

bool frmSingleSendConfig::SaveData()
{
    TDBGrid1->commitPendingEdit();
    const QString unknown = MatchNames(*m_rules, *m_campaigns);
    if (!unknown.isEmpty()) {
        TDBGrid1->refresh();
        ShowErrorMessage(QStringLiteral("Cannot Save Data.  No Campaign Is Named ") + unknown + u'.');
        return false;
    }
    try {
        Save(m_connection, m_idGenerator, *m_rules);
    } catch (const HbqdError &e) {
        ShowErrorMessage(QStringLiteral("Error Saving Configuration.  Nothing Has Been Saved.  ") + e.message());
        return false;
    }
    return true;
}

void frmSingleSendConfig::save()
{
    ShowWaitPointer();
    const bool saved = SaveData();
    ShowNormalPointer();
    if (!saved)
        return;
    if (AskYesNo(QStringLiteral("Data Has Been Saved.  Do You Wish To Exit?")))
        accept();
    else
        LoadData();
}

void frmSingleSendConfig::campaignPicked(int choice)
{
    const std::optional<int> row = TDBGrid1->bookmark();
    if (!row)
        return;
    Pick(*m_rules, *row, *m_campaigns, choice);
    TDBGrid1->refresh();
}

void frmSingleSendConfig::browse(int row, int column)
{
    if (column != BrowseColumn || !m_rules->contains(row, FileColumn))
        return;
    TDBGrid1->setBookmark(row);
    TDBGrid1->commitPendingEdit();
    const QString chosen = SelectMessageFile(NullToEmptyString(m_rules->value(row, FileColumn)));
    if (chosen.trimmed().isEmpty())
        return;
    m_rules->setValue(row, FileColumn, chosen);
    TDBGrid1->refresh();
}

QString frmSingleSendConfig::SelectMessageFile(const QString &file)
{
    return DialogSeam::openFileName(this, QString(), file, MessageFileFormat::browseFilter(),
                                    MessageFileFormat::browseFilterEntry(file))
        .value_or(QString());
}
