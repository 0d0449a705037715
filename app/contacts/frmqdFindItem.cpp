#include "app/contacts/frmqdFindItem.h"

#include "app/contacts/ContactListing.h"
#include "app/contacts/ContactSends.h"
#include "app/contacts/frmContact.h"
#include "common/ui/CommandTable.h"
#include "app/shell/MainContext.h"
#include "app/shell/hbQDModule.h"
#include "common/GeneralModule.h"
#include "common/core/HbqdError.h"
#include "common/ui/AppPictures.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogOpener.h"
#include "common/ui/MailtoLink.h"
#include "common/ui/ReportList.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

using namespace ContactSearch;

namespace {

frmqdFindItem *theWindow = nullptr;

constexpr int TwipsPerPixel = 15;

struct SearchType {
    const char *text;
    SearchMode mode;
    const char *caption; // of the first column during this search
    int twips;
    int hides; // the column showing the searched field again, or -1
};

const SearchType SearchTypes[] = {
    {"Email", Email, "Email Address", 2880, EmailAddress},
    {"Contact On", ContactOn, "Contact On", 1440, ContactDate},
    {"Last", Last, "Last Name", 2160, -1},
    {"Company", Company, "Company", 2160, -1},
    {"Effective", Effective, "Effective", 1440, EffectiveDate},
};

// The widths of the columns when the window loads, in twips.
const int ColumnTwips[ColumnCount] = {0, 2880, 1440, 1440, 1440, 1440, 1440, 720,
                                      720, 720, 1440, 1440, 1440, 1440, 1440, 0};

void notAvailable(QAction *entry, const QString &why)
{
    entry->setEnabled(false);
    entry->setToolTip(why);
}

} // namespace

frmqdFindItem::frmqdFindItem(QWidget *parent) : DialogFrame(QStringLiteral("frmqdFindItem"), parent)
{
    setWindowTitle(QStringLiteral("Find A Contact"));
    setModal(false);
    buildSearchRow();
    buildList();
    buildPopup();
    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("Selec&t"));
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("E&xit"));
    CommandHelp = addHelpButton();
    connect(CommandSave, &QPushButton::clicked, this, &frmqdFindItem::OpenFoundContact);
    connect(CommandCancel, &QPushButton::clicked, this, &frmqdFindItem::reject);
    finishLoad(CommandSave, CommandCancel, CommandHelp);
    placeOnScreen();
    theWindow = this;
    MainContext::FindWindowLoaded = true;
}

frmqdFindItem::~frmqdFindItem()
{
    if (theWindow == this) {
        theWindow = nullptr;
        MainContext::FindWindowLoaded = false;
    }
}

frmqdFindItem *frmqdFindItem::loaded()
{
    return theWindow;
}

void frmqdFindItem::buildSearchRow()
{
    lblSearch = new QLabel(QStringLiteral("Search:"), this);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    txt = new QLineEdit(this);
    txt->setObjectName(QStringLiteral("txt"));
    SelectTextOnFocus(txt);
    cmbSearchType = new QComboBox(this);
    cmbSearchType->setObjectName(QStringLiteral("cmbSearchType"));
    for (const SearchType &type : SearchTypes)
        cmbSearchType->addItem(QLatin1String(type.text), int(type.mode));
    cmbSearchType->setCurrentIndex(0);
    CommandSearch = new QPushButton(QStringLiteral("&Search"), this);
    CommandSearch->setObjectName(QStringLiteral("CommandSearch"));
    CommandSearch->setAutoDefault(false);
    connect(CommandSearch, &QPushButton::clicked, this, [this] { search(false); });
    auto *row = new QHBoxLayout;
    row->addWidget(lblSearch);
    row->addWidget(txt, 1);
    row->addWidget(cmbSearchType);
    row->addWidget(CommandSearch);
    body()->addLayout(row);
}

void frmqdFindItem::buildList()
{
    ListView1 = new ReportList(QStringLiteral("ListView1"), columnCaptions(), this);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    for (int c = 0; c < ColumnCount; ++c)
        setColumnTwips(c, ColumnTwips[c]);
    connect(ListView1, &QTreeWidget::itemActivated, this, [this] { OpenFoundContact(); });
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { showPopup(ListView1->viewport()->mapToGlobal(pos)); });
    body()->addWidget(ListView1, 1);

    lblMsg = new QLabel(QStringLiteral("* Right Click the mouse for additional options."), this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    pbar1 = new QProgressBar(this);
    pbar1->setObjectName(QStringLiteral("pbar1"));
    pbar1->setTextVisible(false);
    pbar1->hide();
    auto *row = new QHBoxLayout;
    row->addWidget(lblMsg, 1);
    row->addWidget(pbar1, 1);
    body()->addLayout(row);
}

void frmqdFindItem::buildPopup()
{
    mnuFile = new QMenu(QStringLiteral("File"), this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFile->setToolTipsVisible(true);
    auto entry = [this](const char *name, const char *caption, void (frmqdFindItem::*command)()) {
        QAction *a = mnuFile->addAction(QLatin1String(caption));
        a->setObjectName(QLatin1String(name));
        if (command)
            connect(a, &QAction::triggered, this, command);
        return a;
    };
    mnuFile_SendSinglePreset =
        entry("mnuFile_SendSinglePreset", "Send Single Message (Preset)", &frmqdFindItem::sendSinglePreset);
    mnuFile_SendBulk = entry("mnuFile_SendBulk", "Sind Single Message (Bulk)", nullptr);
    connect(mnuFile_SendBulk, &QAction::triggered, this, [this] { sendToSelected(false); });
    mnuFile_QuickText = entry("mnuFile_QuickText", "Send Quick Text Blast", nullptr);
    connect(mnuFile_QuickText, &QAction::triggered, this, [this] { sendToSelected(true); });
    mnuFile->addSeparator();
    mnuFile_SendUsingOutlook = entry("mnuFile_SendUsingOutlook", "Send Message Using Outlook", nullptr);
    notAvailable(mnuFile_SendUsingOutlook, ContactSends::OutlookUnavailable);
    mnuFile_SendUsingDefault =
        entry("mnuFile_SendUsingDefault", "Send Message Using Default", &frmqdFindItem::sendUsingDefault);
    mnuFile->addSeparator();
    mnuFile_SelectAll = entry("mnuFile_SelectAll", "Select All", &frmqdFindItem::selectAll);
    mnuFile_SelectNone = entry("mnuFile_SelectNone", "Select None", &frmqdFindItem::selectNone);
    mnuFile->addSeparator();
    mnuFile_Print = entry("mnuFile_Print", "Print", &frmqdFindItem::printList);
    mnuFile->addSeparator();
    mnuFile_Delete = entry("mnuFile_Delete", "Delete", &frmqdFindItem::removeSelectedRows);
    offerSends();
}

void frmqdFindItem::offerSends()
{
    const std::pair<QAction *, bool> sends[] = {
        {mnuFile_SendSinglePreset, bool(ContactSends::singleSend)},
        {mnuFile_SendBulk, bool(ContactSends::recipientsSend)},
        {mnuFile_QuickText, bool(ContactSends::recipientsSend)},
        {mnuFile_Print, bool(ContactListing::print)},
    };
    for (const auto &[action, connected] : sends) {
        action->setEnabled(connected);
        action->setToolTip(connected ? QString() : CommandTable::NotAvailableYet);
    }
}

void frmqdFindItem::placeOnScreen()
{
    // 770 pixels wide, the list's height as designed; centred, then moved up
    // to an eighth of the screen's height.
    resize(770, std::max(sizeHint().height(), 4800 / TwipsPerPixel + 140));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + area.height() / 8);
    }
}

void frmqdFindItem::setColumnTwips(int column, int twips)
{
    ListView1->setColumnHidden(column, twips == 0);
    if (twips > 0)
        ListView1->setColumnWidth(column, twips / TwipsPerPixel);
}

void frmqdFindItem::RedoLastSearch()
{
    if (m_searched)
        search(true);
}

void frmqdFindItem::search(bool redo)
{
    const auto mode = SearchMode(cmbSearchType->currentData().toInt());
    Refusal refusal;
    const std::optional<Search> request = read(mode, txt->text(), &refusal);
    if (!request) {
        ShowNormalPointer();
        ShowErrorMessage(refusal.message);
        return;
    }
    QList<Row> found;
    try {
        run(m_connection, *request, [&found](const Row &row) { found << row; });
    } catch (const HbqdError &e) {
        ShowNormalPointer();
        ShowErrorMessage(QStringLiteral("Cannot Search.  ") + e.message());
        return;
    }
    setColumnTwips(EmailAddress, 2880);
    setColumnTwips(ContactDate, 1440);
    setColumnTwips(EffectiveDate, 1440);
    for (const SearchType &type : SearchTypes)
        if (type.mode == mode) {
            ListView1->headerItem()->setText(SearchField, QLatin1String(type.caption));
            setColumnTwips(SearchField, type.twips);
            if (type.hides >= 0)
                setColumnTwips(type.hides, 0);
        }
    ListView1->clear();
    const QIcon picture = AppPictures::listPicture(QStringLiteral("contact"));
    for (const Row &row : std::as_const(found))
        ListView1->addRow(row, row.value(Account), picture);
    ListView1->sortAgain();
    m_lastSearchMode = mode;
    m_searched = true;
    if (!redo)
        ListView1->setFocus();
}

QList<QTreeWidgetItem *> frmqdFindItem::rows() const
{
    QList<QTreeWidgetItem *> all;
    all.reserve(ListView1->topLevelItemCount());
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        all << ListView1->topLevelItem(i);
    return all;
}

QList<QTreeWidgetItem *> frmqdFindItem::selectedRows() const
{
    QList<QTreeWidgetItem *> chosen;
    for (QTreeWidgetItem *row : rows())
        if (row->isSelected())
            chosen << row;
    return chosen;
}

QString frmqdFindItem::textOf(const QTreeWidgetItem *row, Column column)
{
    return row ? row->text(column) : QString();
}

void frmqdFindItem::showPopup(const QPoint &globalPos)
{
    if (ListView1->topLevelItemCount() == 0)
        return;
    offerSends();
    mnuFile->popup(globalPos);
}

void frmqdFindItem::OpenFoundContact()
{
    const QList<QTreeWidgetItem *> chosen = selectedRows();
    if (chosen.isEmpty()) {
        ShowNormalPointer();
        ShowErrorMessage(QStringLiteral("Invalid Selection."));
        return;
    }
    const QTreeWidgetItem *row = ListView1->currentItem();
    const QString account = textOf(row && row->isSelected() ? row : chosen.first(), Account);
    ShowWaitPointer();
    frmContact editor(this);
    openDialogOn(dialogData(), editor, [&account](frmContact &e) {
        e.Account = account;
        e.CampaignRecID = QString();
        e.Mode = 2;
        e.Init();
    });
}

void frmqdFindItem::sendSinglePreset()
{
    if (!ContactSends::singleSend)
        return;
    // The selected row's address; the current row stands in while none is
    // selected, as it is the one the user last pointed at.
    const QList<QTreeWidgetItem *> chosen = selectedRows();
    const QTreeWidgetItem *row = chosen.isEmpty() ? ListView1->currentItem() : chosen.first();
    if (!row && ListView1->topLevelItemCount() > 0)
        row = ListView1->topLevelItem(0);
    ShowWaitPointer();
    ContactSends::singleSend(this, textOf(row, EmailAddress));
}

void frmqdFindItem::sendToSelected(bool quickText)
{
    if (!ContactSends::recipientsSend)
        return;
    ShowWaitPointer();
    const QList<QTreeWidgetItem *> all = rows();
    QList<RecipientLine> recipients;
    if (quickText)
        pbar1->show();
    for (int i = 0; i < all.size(); ++i) {
        if (!all.at(i)->isSelected())
            continue;
        QStringList texts;
        for (int c = 0; c < ColumnCount; ++c)
            texts << all.at(i)->text(c);
        recipients << recipientValues(texts);
        if (quickText)
            SetProgressPercent(pbar1, i + 1, int(all.size()));
    }
    pbar1->hide();
    ContactSends::recipientsSend(this, quickText ? RecipientSendKind::QuickText : RecipientSendKind::Bulk,
                                 recipients);
}

void frmqdFindItem::sendUsingDefault()
{
    QStringList addresses;
    for (const QTreeWidgetItem *row : selectedRows())
        addresses << textOf(row, EmailAddress);
    ShowNormalPointer();
    openMailtoLink(this, addresses);
}

void frmqdFindItem::printList()
{
    QStringList accounts;
    for (const QTreeWidgetItem *row : rows())
        accounts << textOf(row, Account);
    if (ContactListing::print)
        ContactListing::print(accounts);
}

void frmqdFindItem::selectAll()
{
    ListView1->selectAll();
    ListView1->setFocus();
}

void frmqdFindItem::selectNone()
{
    ListView1->clearSelection();
    CommandSearch->setFocus();
}

void frmqdFindItem::removeSelectedRows()
{
    // Off the list only; the next search shows the contacts again.
    const QList<QTreeWidgetItem *> chosen = selectedRows();
    for (auto it = chosen.crbegin(); it != chosen.crend(); ++it)
        delete *it;
    ShowNormalPointer();
}

void frmqdFindItem::reject()
{
    m_cancelled = true;
    hide();
}

void frmqdFindItem::closeEvent(QCloseEvent *event)
{
    m_cancelled = true;
    event->ignore();
    hide();
}
