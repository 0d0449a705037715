/*
 * Edits one email campaign and its message list in a single window. LoadData reads the qdmrktcmp
 * record for RecID, or starts a new one, and reads the messages through Fill into m_items, which
 * TDBGrid1 shows and edits in place. The grid's picture columns open, browse for or pick message
 * files into that same array. SaveData checks the name and interval, copies the fields into
 * m_campaign and writes the campaign and m_items in one transaction. saveCommand wraps it with the
 * wait pointer, refreshes the main window's campaign tree, then closes or reloads; Copy From and
 * Show History open their own dialogs over this one.
 */
#include "app/campaigns/frmCampaignDefinition.h"

#include "common/ui/AppPictures.h"
#include "app/campaigns/CampaignMessageSequence.h"
#include "app/campaigns/CampaignTypeList.h"
#include "hbQDSupport/db/Connection.h"
#include "common/ui/DataGrid.h"
#include "hbQDSupport/core/DateValues.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogOpener.h"
#include "common/ui/DialogSeam.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/HbqdError.h"
#include "common/ui/LinkLabel.h"
#include "common/EditorProgram.h"
#include "common/ui/UpDownButtons.h"
#include "app/campaigns/frmCampaignCopy.h"
#include "app/shell/frmQDMain.h"
#include "common/ui/frmqdCatalogSelect.h"
#include "app/campaigns/frmqdhistory.h"
#include "app/shell/hbQDModule.h"
#include "hbQDSupport/engine/MessageFileFormat.h"
#include "hbQDSupport/records/qdmrktcmp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace CampaignMessageSequence;

namespace {

constexpr int InitialWidth = 770;
constexpr int InitialHeight = 560;
// The grid's columns of fixed width: interval, description and the four actions.
constexpr int IntervalWidthTwips = 720;
constexpr int DescriptionWidthTwips = 2160;
constexpr int ActionWidthTwips = 525;
// The fixed columns total 720 + 2160 + 4 × 525 = 4980 twips.
constexpr int FixedColumnsTwips = IntervalWidthTwips + DescriptionWidthTwips + 4 * ActionWidthTwips;
// Highest value the up-down buttons count to.
constexpr int UpDownMaximum = 9999;

QLabel *fieldLabel(const QString &caption, QWidget *parent)
{
    return new QLabel(caption, parent);
}

QLineEdit *textBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    SelectTextOnFocus(box);
    return box;
}

} // namespace

frmCampaignDefinition::frmCampaignDefinition(QWidget *parent)
    : DialogFrame(QStringLiteral("frmCampaignDefinition"), parent)
{
    setWindowTitle(QStringLiteral("Campaign Definition"));
    setHeaderTexts(
        QStringLiteral("Email Campaign Definition"),
        QStringLiteral("Use this screen to define an Email Campaign.  In here, you should define the messages ")
            + QStringLiteral("that will be sent and when.  Name the campaign, specify it's type and indicate which "
                             "files are to ")
            + QStringLiteral("be sent and when.  Then click Save to complete the definition.  It is strongly "
                             "recommended to ")
            + QStringLiteral("read the help on this screen as this feature is the heart and soul of the application."),
        QStringLiteral("lblScreenTitle"), QStringLiteral("lblScreenInstructions"));
    // The fields' layout is added to body() before the grid's. The connections below need
    // lblHistory and lblCampaignCopy, which buildGrid creates.
    buildFields();
    buildGrid();

    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("&Save"));
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("E&xit"));
    CommandHelp = addHelpButton();
    connect(CommandSave, &QPushButton::clicked, this, &frmCampaignDefinition::saveCommand);
    // Exit rejects the dialog; only a save answered with Yes accepts it.
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lblHistory, &LinkLabel::clicked, this, &frmCampaignDefinition::historyCommand);
    connect(lblCampaignCopy, &LinkLabel::clicked, this, &frmCampaignDefinition::copyCommand);

    resize(InitialWidth, InitialHeight);
    ApplyUserFontToGrid(TDBGrid1);
    finishLoad(CommandSave, CommandCancel, CommandHelp);
    // Below its first size the window would only crowd the fields and the grid.
    setMinimumSize(size());
}

frmCampaignDefinition::~frmCampaignDefinition() = default;

void frmCampaignDefinition::buildFields()
{
    txtTitle = textBox(QStringLiteral("txtTitle"), this);
    txtDescription = textBox(QStringLiteral("txtDescription"), this);
    cmbCampaignType = new QComboBox(this);
    cmbCampaignType->setObjectName(QStringLiteral("cmbCampaignType"));
    cmbCampaignType->setEditable(false);
    // Each entry carries its type code as item data, which selectedType reads back. The order
    // comes from CampaignTypeDisplayOrder, not from the codes.
    for (qint32 code : CampaignTypeDisplayOrder())
        cmbCampaignType->addItem(CampaignTypeDescription(code), code);
    cmbCampaignType->setMaxVisibleItems(20);
    // This is connected only after the combo is filled, so adding the first item cannot call
    // showIntervalCaption while TDBGrid1 does not exist yet.
    connect(cmbCampaignType, &QComboBox::currentIndexChanged, this, &frmCampaignDefinition::showIntervalCaption);
    dtEffectiveDate = new QDateEdit(this);
    dtEffectiveDate->setObjectName(QStringLiteral("dtEffectiveDate"));
    dtEffectiveDate->setDisplayFormat(DateValues::shortDateFormat());
    dtEffectiveDate->setCalendarPopup(true);
    SelectTextOnFocus(dtEffectiveDate);
    txtInterval = textBox(QStringLiteral("txtInterval"), this);
    // The up-down buttons step the box's number between 0 and UpDownMaximum.
    UpDownInterval = new UpDownButtons(QStringLiteral("UpDownInterval"), txtInterval, 0, UpDownMaximum, this);
    txtReminder = textBox(QStringLiteral("txtReminder"), this);
    UpDownReminder = new UpDownButtons(QStringLiteral("UpDownReminder"), txtReminder, 0, UpDownMaximum, this);
    chkDisabled = new QCheckBox(QStringLiteral("DISABLED"), this);
    chkDisabled->setObjectName(QStringLiteral("chkDisabled"));

    // A text box and its up-down together are as wide as the date picker.
    const int pickerWidth = dtEffectiveDate->sizeHint().width();
    for (QLineEdit *box : {txtInterval, txtReminder})
        box->setFixedWidth(pickerWidth - UpDownInterval->sizeHint().width());

    auto withUpDown = [](QLineEdit *box, UpDownButtons *upDown) {
        auto *row = new QHBoxLayout;
        // Zero spacing keeps the box and its buttons together, and the stretch holds them at the
        // left of their cell.
        row->setSpacing(0);
        row->addWidget(box);
        row->addWidget(upDown);
        row->addStretch(1);
        return row;
    };
    auto *fields = new QGridLayout;
    fields->addWidget(fieldLabel(QStringLiteral("Name:"), this), 0, 0);
    fields->addWidget(txtTitle, 0, 1, 1, 3);
    fields->addWidget(fieldLabel(QStringLiteral("Desc:"), this), 1, 0);
    fields->addWidget(txtDescription, 1, 1, 1, 3);
    fields->addWidget(fieldLabel(QStringLiteral("Type:"), this), 2, 0);
    fields->addWidget(cmbCampaignType, 2, 1);
    fields->addWidget(fieldLabel(QStringLiteral("Start Date:"), this), 2, 2);
    fields->addWidget(dtEffectiveDate, 2, 3, Qt::AlignLeft);
    fields->addWidget(fieldLabel(QStringLiteral("Interval:"), this), 3, 0);
    fields->addLayout(withUpDown(txtInterval, UpDownInterval), 3, 1);
    fields->addWidget(fieldLabel(QStringLiteral("Reminder:"), this), 3, 2);
    fields->addLayout(withUpDown(txtReminder, UpDownReminder), 3, 3);
    fields->addWidget(chkDisabled, 4, 1);
    // Columns 1 and 3, the value columns, share any extra width; Name and Desc span columns 1 to
    // 3.
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    body()->addLayout(fields);
}

void frmCampaignDefinition::buildGrid()
{
    lblCampaignCopy = new LinkLabel(QStringLiteral("lblCampaignCopy"), QStringLiteral("Copy From"), this);
    lblHistory = new LinkLabel(QStringLiteral("lblHistory"), QStringLiteral("Show History"), this);
    // Hidden until LoadData finds a saved campaign, because the history needs its key.
    lblHistory->hide();
    auto *above = new QHBoxLayout;
    above->addWidget(fieldLabel(QStringLiteral("Files To Send:"), this));
    above->addStretch(1);
    above->addWidget(lblCampaignCopy);
    above->addSpacing(12);
    above->addWidget(lblHistory);
    body()->addSpacing(6);
    body()->addLayout(above);

    TDBGrid1 = new DataGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    for (int c = KeyColumn; c <= LastColumn; ++c)
        TDBGrid1->addColumn(c);
    // The key and campaign columns stay in the grid's data but are not shown.
    TDBGrid1->setColumnVisible(KeyColumn, false);
    TDBGrid1->setColumnVisible(CampaignColumn, false);
    TDBGrid1->setColumnWidthTwips(IntervalColumn, IntervalWidthTwips);
    TDBGrid1->setColumnCaption(DescriptionColumn, QStringLiteral("Description"));
    TDBGrid1->setColumnWidthTwips(DescriptionColumn, DescriptionWidthTwips);
    TDBGrid1->setColumnCaption(FileColumn, QStringLiteral("Message File Name"));
    // Each action column gets its caption, its fixed width and its picture; Sel and Cat share the
    // browse picture.
    const struct {
        int column;
        const char *caption;
        const char *picture;
    } actions[] = {{ViewColumn, "View", "view"},
                   {EditColumn, "Edit", "edit"},
                   {SelColumn, "Sel", "browse"},
                   {CatColumn, "Cat", "browse"}};
    for (const auto &a : actions) {
        TDBGrid1->setColumnCaption(a.column, QLatin1String(a.caption));
        TDBGrid1->setColumnWidthTwips(a.column, ActionWidthTwips);
        TDBGrid1->setColumnPicture(a.column, AppPictures::listPicture(QLatin1String(a.picture)));
    }
    // A click on a picture cell passes that cell's row and column to actionCommand.
    connect(TDBGrid1, &DataGrid::pictureClicked, this, &frmCampaignDefinition::actionCommand);
    // The message file column takes the width the fixed columns leave.
    TDBGrid1->setFillColumn(FileColumn, FixedColumnsTwips);
    body()->addWidget(TDBGrid1, 1);
}

qint32 frmCampaignDefinition::selectedType() const
{
    // The current entry's type code; with no current entry, the invalid data reads as 0.
    return cmbCampaignType->currentData().toInt();
}

// Runs on each type change and once more at the end of LoadData.
void frmCampaignDefinition::showIntervalCaption()
{
    TDBGrid1->setColumnCaption(IntervalColumn, GetIntervalCaption(selectedType()));
}

void frmCampaignDefinition::LoadData()
{
    // A fresh record is built on each load, so a reload after a save reads back what the database
    // now holds.
    m_campaign = std::make_shared<qdmrktcmp>();
    m_campaign->setConnection(m_connection);
    m_campaign->IDGenerator = m_idGenerator;
    m_campaign->RecID = RecID;
    m_campaign->LoadData();
    // Load errors are collected rather than shown at once, so the fields still fill and a single
    // message appears at the end.
    QString failure = m_campaign->Error ? m_campaign->ErrorMessage : QString();
    // A record with no key after loading is treated as new: Reminder starts at 3 and the start
    // date at today's midnight.
    const bool isNew = m_campaign->RecID.trimmed().isEmpty();
    if (isNew)
        m_campaign->Reminder = 3;
    // Fill receives failure's address, and any text it leaves there is shown with the rest at the
    // end.
    m_items = Fill(m_connection, RecID, &failure);
    txtTitle->setText(m_campaign->CampaignName);
    if (isNew)
        m_campaign->CampaignEffectiveDate = QDateTime(QDate::currentDate(), QTime(0, 0));
    dtEffectiveDate->setDate(m_campaign->CampaignEffectiveDate.date());
    txtDescription->setText(m_campaign->CampaignDescription);
    chkDisabled->setChecked(m_campaign->Disabled == 1);
    txtInterval->setText(QString::number(m_campaign->Interval));
    txtReminder->setText(QString::number(m_campaign->Reminder));
    // A type that is not in the list selects the first entry, since findData's -1 becomes 0.
    cmbCampaignType->setCurrentIndex(std::max(0, cmbCampaignType->findData(m_campaign->CampaignType)));
    // Called directly because setCurrentIndex fires currentIndexChanged only when the index
    // actually changes.
    showIntervalCaption();
    TDBGrid1->setArray(m_items);
    // Row 1 becomes the grid's current row.
    TDBGrid1->setBookmark(1);
    lblHistory->setVisible(!RecID.trimmed().isEmpty());
    if (!failure.isEmpty())
        ShowErrorMessage(failure);
}

bool frmCampaignDefinition::SaveData()
{
    // A cell still being edited is committed first, so its text reaches m_items before the save.
    TDBGrid1->commitPendingEdit();
    if (txtTitle->text().trimmed().isEmpty()) {
        ShowErrorMessage(QStringLiteral("Cannot Save Campaign.  No Name Specified."));
        return false;
    }
    const qint32 type = selectedType();
    const qint32 interval = WholeNumberFromText(txtInterval->text());
    // Only types that IntervalIsSchedule accepts need a nonzero interval; other types may save 0.
    if (IntervalIsSchedule(type) && interval == 0) {
        ShowErrorMessage(
            QStringLiteral("Cannot Save Campaign.  Specified Interval Must Not Be 0 For This Type Of Campaign."));
        return false;
    }
    // The fields are copied into m_campaign before the write, so they stay there even if the write
    // fails.
    qdmrktcmp &campaign = *m_campaign;
    campaign.CampaignDescription = txtDescription->text();
    campaign.CampaignName = txtTitle->text();
    campaign.CampaignEffectiveDate = QDateTime(dtEffectiveDate->date(), QTime(0, 0));
    campaign.CampaignType = type;
    campaign.Disabled = chkDisabled->isChecked() ? 1 : 0;
    campaign.Reminder = WholeNumberFromText(txtReminder->text());
    campaign.Interval = interval;

    // The campaign and its messages are written together or not at all; a
    // new campaign whose write was undone keeps no key.
    const QString keyBefore = campaign.RecID;
    try {
        db::Transaction transaction(*campaign.Connection());
        if (!campaign.SaveData())
            throw HbqdError(HbqdError::CommandFailed, campaign.ErrorMessage);
        // The messages are written under the campaign's key, which the campaign's SaveData has set
        // by now.
        Save(*m_items, campaign.Connection(), m_idGenerator, campaign.RecID);
        transaction.commit();
    } catch (const HbqdError &e) {
        // For example, a new campaign starts with an empty key. If its save assigns one and the
        // message write then throws, the key returns to empty, so the window again holds no key.
        campaign.RecID = keyBefore;
        // Resets the pointer that saveCommand set to waiting, before the message box appears.
        ShowNormalPointer();
        ShowErrorMessage(QStringLiteral("Error Saving Campaign.  ") + e.message());
        return false;
    }
    return true;
}

void frmCampaignDefinition::saveCommand()
{
    ShowWaitPointer();
    if (!SaveData()) {
        ShowNormalPointer();
        return;
    }
    // When the main window exists, its campaign tree is reloaded and its current node moves to
    // this campaign's key.
    if (frmQDMain *main = hbQDModule::MainWindow()) {
        main->LoadMarketingCampaigns();
        main->SetCurrentNodeByKey(m_campaign->RecID);
    }
    // RecID takes the saved key, so from here on a new campaign loads as an existing one.
    RecID = m_campaign->RecID;
    ShowNormalPointer();
    if (AskYesNo(QStringLiteral("Data Has Been Saved.  Do You Wish To Exit?"))) {
        accept();
        return;
    }
    // Staying open reloads from the database, which shows the saved messages and makes Show
    // History visible.
    LoadData();
    ShowNormalPointer();
}

void frmCampaignDefinition::historyCommand()
{
    // Only a saved campaign has runs to show.
    if (RecID.trimmed().isEmpty())
        return;
    frmqdhistory history(this);
    // The lambda sets the history window's CampaignRecID to this campaign's key.
    openDialogOn(dialogData(), history, [this](frmqdhistory &h) { h.CampaignRecID = RecID; });
}

void frmCampaignDefinition::copyCommand()
{
    frmCampaignCopy copy(this);
    openDialogOn(dialogData(), copy);
    // Closing the copy window without a successful Select changes nothing.
    if (copy.Cancelled())
        return;
    TDBGrid1->commitPendingEdit();
    // The picked files and descriptions go to AppendCopied together with m_items, and the grid
    // then redraws from that array.
    AppendCopied(*m_items, copy.SelFiles(), copy.SelDescriptions());
    TDBGrid1->refresh();
    QCoreApplication::processEvents();
    TDBGrid1->setFocus();
}

void frmCampaignDefinition::actionCommand(int row, int column)
{
    // The row's current file, empty when the cell is Null.
    const QString file = NullToEmptyString(m_items->value(row, FileColumn));
    QString chosen;
    switch (column) {
    case ViewColumn:
    case EditColumn:
        // The message editor opens the file; an empty cell opens nothing.
        if (!file.trimmed().isEmpty())
            openMessageFileInEditor(file);
        return;
    case SelColumn:
        // The browse is given the row's current file.
        chosen = BrowseMessageFile(file);
        break;
    case CatColumn:
        chosen = SelectFromCatalog();
        break;
    default:
        return;
    }
    // An empty choice, such as a cancelled browse or catalog pick, leaves the cell as it was.
    if (chosen.trimmed().isEmpty())
        return;
    // The grid's pending edit is settled before the new value goes into m_items.
    TDBGrid1->commitPendingEdit();
    m_items->setValue(row, FileColumn, chosen);
    TDBGrid1->refresh();
}

QString frmCampaignDefinition::BrowseMessageFile(const QString &file)
{
    // A cancelled dialog returns no value, which is read here as an empty string; the filter entry
    // is chosen from the current file's name.
    return DialogSeam::openFileName(this, QString(), file, MessageFileFormat::browseFilter(), MessageFileFormat::browseFilterEntry(file))
        .value_or(QString());
}

QString frmCampaignDefinition::SelectFromCatalog()
{
    frmqdCatalogSelect picker(this);
    openDialogOn(dialogData(), picker);
    // Empty when the catalog picker was cancelled.
    return picker.Cancelled() ? QString() : picker.Selection();
}
