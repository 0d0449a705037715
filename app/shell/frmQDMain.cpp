#include "app/shell/frmQDMain.h"

#include "app/shell/MainContext.h"
#include "common/ui/AppPictures.h"
#include "common/ApplicationContext.h"
#include "hbQDSupport/db/Connection.h"
#include "common/ui/DialogHelpers.h"
#include "common/GeneralModule.h"
#include "app/shell/CampaignTree.h"
#include "common/ui/CommandTable.h"
#include "app/shell/MainMenus.h"
#include "app/shell/MemberList.h"
#include "app/shell/MemberListModel.h"
#include "app/shell/PictureBox.h"
#include "common/core/Settings.h"
#include "app/shell/TreeNodeKeys.h"
#include "app/shell/WebPane.h"
#include "app/shell/hbQDModule.h"
#include "hbQDSupport/records/qdmrktcmp.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>

namespace {

constexpr int SplitterWidth = 5;
constexpr int TitleStripHeight = 30;
constexpr int SplitterLeftLimit = 30;
constexpr int SplitterRightLimit = 100;

void colourBar(QFrame *bar, QPalette::ColorRole role)
{
    QPalette p = bar->palette();
    p.setColor(QPalette::Window, QApplication::palette().color(role));
    bar->setPalette(p);
}

} // namespace

frmQDMain::frmQDMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmQDMain"));
    setWindowIcon(AppPictures::programIcon());
    m_commands = new CommandTable(this);
    buildMenus();
    buildToolbar();
    buildPanes();
    buildStatusBar();
    connectParts();
    followShownList();

    resize(770, 570);
    wb1->navigate(QStringLiteral("about:blank"));
    setWindowTitle(ApplicationContext::AppTitle + QStringLiteral(" [")
                   + Settings::Data.text() + u']');
    m_commands->action(QStringLiteral("mnuHelp_About"))->setText(QStringLiteral("About ") + ApplicationContext::AppTitle);

    applyFonts();
    CenterForm(this);

    const int headerHeight = QFontMetrics(lblLeftPanel->font()).height() + 8;
    lblLeftPanel->setFixedHeight(headerHeight);
    lblRightPanel->setFixedHeight(lblLeftPanel->height());
    Toolbar1->setFixedHeight(60);
    picTitle->setFixedHeight(TitleStripHeight);
    writePictureBox(lblLeftPanel, QStringLiteral("Campaigns"));
    writePictureBox(lblRightPanel, QStringLiteral("Members"));
    m_splitterX = 200;
    ctlDiv1->raise();

    // The panes are laid out for the size they get at the first size; below
    // it the window clips them instead of shrinking them.
    layout()->activate();
    m_minimumLayout = m_panes->size();
    layoutPanes();
}

void frmQDMain::applyFonts()
{
    ApplyUserFont(this);
    // The pane headers keep their small size in the user's font.
    for (PictureBox *strip : {lblLeftPanel, lblRightPanel}) {
        QFont f = strip->font();
        f.setPointSizeF(8);
        strip->setFont(f);
    }
}

void frmQDMain::userFontChanged()
{
    applyFonts();
    writePictureBox(lblLeftPanel, QStringLiteral("Campaigns"));
    QTreeWidgetItem *node = TreeView1->currentItem();
    if (!node || IsRootNodeSelected()) {
        lblRightPanel->Cls();
        return;
    }
    writePictureBox(lblRightPanel, QStringLiteral("Members Of ") + node->text(0));
    WriteTitle(node);
}

void frmQDMain::buildMenus()
{
    const QList<QMenu *> menus = MainMenus::buildMenuBar(menuBar(), *m_commands);
    mnuFile = menus.at(0);
    mnuEdit = menus.at(1);
    mnuTools = menus.at(2);
    mnuSetup = menus.at(3);
    mnuHelp = menus.at(4);
    mnuListOps = MainMenus::buildPopup(this, MainMenus::ListPopup, *m_commands);
    mnuListMemberOps = MainMenus::buildPopup(this, MainMenus::MemberPopup, *m_commands);
    // Alt+Q reaches the member popup's preset send from anywhere in the
    // window, exactly Alt: Alt+Shift+Q and Ctrl+Alt+Q are other keys.
    QAction *sendPreset = m_commands->action(QStringLiteral("mnuListMemberOps_SendPreset"));
    sendPreset->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Q));
    sendPreset->setShortcutContext(Qt::WindowShortcut);
    addAction(sendPreset);
}

void frmQDMain::buildToolbar()
{
    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setIconSize(QSize(32, 32));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    MainMenus::buildToolbar(Toolbar1, *m_commands);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(AppPictures::headerPicture());
    Image1->hide();
}

void frmQDMain::buildPanes()
{
    m_panes = new QWidget(this);
    m_panes->setObjectName(QStringLiteral("panes"));
    setCentralWidget(m_panes);
    m_panes->installEventFilter(this);

    lblLeftPanel = new PictureBox(m_panes);
    lblLeftPanel->setObjectName(QStringLiteral("lblLeftPanel"));
    lblRightPanel = new PictureBox(m_panes);
    lblRightPanel->setObjectName(QStringLiteral("lblRightPanel"));
    for (PictureBox *strip : {lblLeftPanel, lblRightPanel}) {
        strip->setBackground(ApplicationContext::HeaderColor);
        strip->setTextColour(Qt::white);
    }

    TreeView1 = new CampaignTree(m_panes);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));

    ctlDiv1 = new QFrame(m_panes);
    ctlDiv1->setObjectName(QStringLiteral("ctlDiv1"));
    ctlDiv2 = new QFrame(m_panes);
    ctlDiv2->setObjectName(QStringLiteral("ctlDiv2"));
    for (QFrame *bar : {ctlDiv1, ctlDiv2}) {
        bar->setAutoFillBackground(true);
        bar->setCursor(Qt::SplitHCursor);
        bar->installEventFilter(this);
        colourBar(bar, QPalette::Button);
    }

    picTitle = new PictureBox(m_panes);
    picTitle->setObjectName(QStringLiteral("picTitle"));
    picTitle->setBackground(QColor(238, 244, 250));
    picTitle->setTextColour(QColor(20, 40, 70));
    connect(picTitle, &PictureBox::mouseReleased, this, [this](int x) {
        if (m_linkStart >= 0 && x >= m_linkStart && x <= m_linkEnd)
            emit titleLinkClicked();
    });

    ListView1 = new MemberList(m_panes);
    ListView1->setObjectName(QStringLiteral("ListView1"));

    wb1 = new WebPane(m_panes);
    wb1->setObjectName(QStringLiteral("wb1"));
}

void frmQDMain::connectParts()
{
    connect(TreeView1, &CampaignTree::rootChosen, this, &frmQDMain::showRootPane);
    connect(TreeView1, &CampaignTree::listChosen, this, &frmQDMain::showList);
    connect(TreeView1, &CampaignTree::popupRequested, this, &frmQDMain::showListPopup);
    ListView1->setProgressBar(pbar1);
    connect(ListView1, &MemberList::loadingChanged, TreeView1, &CampaignTree::setKeysBlocked);
    // The Edit entries that act on rows follow the rows the list was filled with.
    connect(ListView1, &MemberList::loadingChanged, this, [this](bool loading) {
        if (!loading)
            followShownList();
    });
    connect(ListView1, &MemberList::statusTextChanged, this, &frmQDMain::setStatusText);
    connect(ListView1, &MemberList::popupRequested, this, &frmQDMain::showMemberPopup);
    // A double click on a row is Member Properties; while that has no
    // handler the list says so in its tooltip.
    const QString properties = QStringLiteral("mnuListMemberOps_Properties");
    connect(ListView1, &MemberList::rowDoubleClicked, this, [this, properties] { m_commands->run(properties); });
    const auto showDoubleClick = [this, properties] {
        ListView1->viewport()->setToolTip(m_commands->isAvailable(properties)
                                              ? QString()
                                              : QStringLiteral("Member Properties (double click): ")
                                                    + CommandTable::NotAvailableYet);
    };
    connect(m_commands, &CommandTable::availabilityChanged, this, showDoubleClick);
    showDoubleClick();
}

void frmQDMain::setConnection(const std::shared_ptr<db::Connection> &connection)
{
    m_connection = connection;
    TreeView1->setConnection(connection);
    ListView1->setConnection(connection);
}

void frmQDMain::LoadMarketingCampaigns()
{
    TreeView1->LoadMarketingCampaigns();
}

void frmQDMain::SetRootNodeAsCurrent()
{
    TreeView1->SetRootNodeAsCurrent();
}

void frmQDMain::SetCurrentNodeByKey(const QString &key)
{
    TreeView1->SetCurrentNodeByKey(key);
}

bool frmQDMain::IsMasterListSelected() const
{
    return TreeView1->IsMasterListSelected();
}

bool frmQDMain::IsRootNodeSelected() const
{
    return TreeView1->IsRootNodeSelected();
}

QString frmQDMain::selectedKey() const
{
    return TreeView1->selectedKey();
}

bool frmQDMain::MasterListIsLarge() const
{
    return TreeView1->MasterListIsLarge();
}

void frmQDMain::LoadMasterList(const QVariant &account)
{
    ListView1->LoadMasterList(account);
}

void frmQDMain::LoadList(const QString &campaignKey, const QVariant &account)
{
    ListView1->LoadList(campaignKey, account);
}

MemberListModel *frmQDMain::memberList() const
{
    return ListView1->rows();
}

bool frmQDMain::MemberListLoading() const
{
    return ListView1->isLoading();
}

void frmQDMain::showList(QTreeWidgetItem *node)
{
    ShowWaitPointer();
    writePictureBox(lblRightPanel, QStringLiteral("Members Of ") + node->text(0));
    wb1->hide();
    picTitle->show();
    ListView1->show();
    followShownList();
    layoutPanes();
    WriteTitle(node);
    if (node->data(0, NodeKeyRole).toString().compare(MasterListKey, Qt::CaseInsensitive) == 0)
        LoadMasterList();
    else
        LoadList(node->data(0, NodeKeyRole).toString());
    ShowNormalPointer();
}

void frmQDMain::showRootPane()
{
    // The member list keeps its rows; it is only hidden.
    lblRightPanel->Cls();
    wb1->show();
    picTitle->hide();
    ListView1->hide();
    followShownList();
    layoutPanes();
    // Where the user has browsed the pane to stays as it is.
    if (wb1->address().toString().compare(QLatin1String("about:blank"), Qt::CaseInsensitive) == 0)
        wb1->navigate(MainContext::HomePageUrl);
}

void frmQDMain::ShowCurrentCampaign()
{
    const QString key = selectedKey();
    if (!key.isEmpty() && !IsRootNodeSelected() && !IsMasterListSelected()) {
        emit campaignDefinitionRequested(key);
        return;
    }
    ShowNormalPointer();
    ShowErrorMessage(QStringLiteral("Cannot Show Campaign Properties.  Selected Item Is Not An Email Campaign."));
}

void frmQDMain::buildStatusBar()
{
    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    m_statusPanel = new QLabel(StatusBar1);
    m_statusPanel->setObjectName(QStringLiteral("StatusBar1Panel1"));
    StatusBar1->addWidget(m_statusPanel, 1);
    m_statusPanel->installEventFilter(this);
    pbar1 = new QProgressBar(m_statusPanel);
    pbar1->setObjectName(QStringLiteral("pbar1"));
    pbar1->setRange(0, 100);
    pbar1->hide();
}

void frmQDMain::LoadURL(const QString &address)
{
    wb1->navigate(address, QByteArrayLiteral("Referer: HBTSL"));
}

void frmQDMain::Init()
{
    LoadMarketingCampaigns();
    TreeView1->checkMasterListSize();
    writePictureBox(lblLeftPanel, QStringLiteral("Campaigns"));
    writePictureBox(lblRightPanel, QStringLiteral("Members"));
    SetRootNodeAsCurrent();
}

void frmQDMain::writePictureBox(PictureBox *box, const QString &text)
{
    box->Cls();
    box->CurrentY = (box->height() - QFontMetrics(box->font()).height()) / 2;
    box->CurrentX = 3;
    box->Print(text);
}

void frmQDMain::WriteTitle(const QTreeWidgetItem *node)
{
    if (!node)
        return;
    const bool masterList =
        node->data(0, NodeKeyRole).toString().compare(MasterListKey, Qt::CaseInsensitive) == 0;
    QString link;
    if (!masterList) {
        qdmrktcmp campaign;
        campaign.setConnection(m_connection);
        campaign.RecID = node->data(0, NodeKeyRole).toString();
        campaign.LoadData();
        link = u'(' + CampaignTypeDescription(campaign.CampaignType) + u')';
    }

    const QFont remembered = picTitle->font();
    QFont large = remembered;
    large.setPointSizeF(remembered.pointSizeF() + 2);
    picTitle->Cls();
    picTitle->CurrentY = (picTitle->height() - QFontMetrics(large).height()) / 2;
    picTitle->CurrentX = 5;
    picTitle->setFont(large);
    picTitle->Print(node->text(0) + (masterList ? QStringLiteral(" - All Contacts   ") : QStringLiteral("   ")));
    if (link.isEmpty()) {
        m_linkStart = m_linkEnd = -1;
        picTitle->setFont(remembered);
        return;
    }
    QFont linkFont = remembered;
    linkFont.setBold(false);
    linkFont.setUnderline(true);
    // The link sits on the same baseline as the larger name before it.
    picTitle->CurrentY += QFontMetrics(large).ascent() - QFontMetrics(linkFont).ascent();
    m_linkStart = picTitle->CurrentX;
    picTitle->setFont(linkFont);
    picTitle->Print(link);
    m_linkEnd = picTitle->CurrentX;
    picTitle->setFont(remembered);
}

int frmQDMain::windowStateCode() const
{
    if (isMinimized())
        return 1;
    return isMaximized() ? 2 : 0;
}

void frmQDMain::setWindowStateCode(int code)
{
    const Qt::WindowStates kept = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (code == 1)
        setWindowState(kept | Qt::WindowMinimized);
    else if (code == 2)
        setWindowState(kept | Qt::WindowMaximized);
    else
        setWindowState(kept);
}

QString frmQDMain::statusText() const
{
    return m_statusPanel->text();
}

void frmQDMain::setStatusText(const QString &text)
{
    m_statusPanel->setText(text);
}

void frmQDMain::layoutPanes()
{
    const int width = std::max(m_panes->width(), m_minimumLayout.width());
    const int height = std::max(m_panes->height(), m_minimumLayout.height());
    const int header = lblLeftPanel->height();
    const int x = m_splitterX;
    const int right = x + SplitterWidth;
    const int rightWidth = std::max(0, width - right);

    lblLeftPanel->setGeometry(0, 0, x, header);
    ctlDiv2->setGeometry(x, 0, SplitterWidth, header);
    lblRightPanel->setGeometry(right, 0, rightWidth, header);
    TreeView1->setGeometry(0, header, x, height - header);
    ctlDiv1->setGeometry(x, header, SplitterWidth, height - header);
    picTitle->setGeometry(right, header, rightWidth, TitleStripHeight);
    const int top = header + (picTitle->isHidden() ? 0 : TitleStripHeight);
    ListView1->setGeometry(right, top, rightWidth, std::max(0, height - top));
    wb1->setGeometry(ListView1->geometry());
    ctlDiv1->raise();
}

void frmQDMain::splitterEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        ctlDiv1->raise();
        colourBar(ctlDiv1, QPalette::Dark);
        break;
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!(mouse->buttons() & Qt::LeftButton))
            break;
        const int candidate = ctlDiv1->x() + qRound(mouse->position().x()) / 2;
        if (candidate >= SplitterLeftLimit && candidate <= m_panes->width() - SplitterRightLimit) {
            m_splitterX = candidate;
            ctlDiv1->move(candidate, ctlDiv1->y());
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        ctlDiv1->raise();
        colourBar(ctlDiv1, QPalette::Button);
        layoutPanes();
        break;
    default:
        break;
    }
}

bool frmQDMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panes && event->type() == QEvent::Resize) {
        layoutPanes();
    } else if (watched == m_statusPanel && event->type() == QEvent::Resize) {
        pbar1->setGeometry(3, 1, std::max(0, m_statusPanel->width() - 6), std::max(0, m_statusPanel->height() - 2));
    } else if (watched == ctlDiv1) {
        splitterEvent(event);
    } else if (watched == ctlDiv2) {
        // The upper bar only hands the splitter the front.
        if (event->type() == QEvent::MouseButtonPress)
            ctlDiv1->raise();
        else if (event->type() == QEvent::MouseButtonRelease) {
            ctlDiv1->raise();
            colourBar(ctlDiv2, QPalette::Highlight);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmQDMain::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ShowNormalPointer();
    QMainWindow::changeEvent(event);
}

void frmQDMain::closeSharedResources()
{
    if (MainContext::FindWindowLoaded) {
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            if (w->objectName() == QLatin1String("frmqdFindItem"))
                delete w;
    }
    ApplicationContext::DbConnection()->Close();
}

static bool confirmExit()
{
    return AskYesNo(QStringLiteral("Confirm Exiting ") + ApplicationContext::AppTitle + u'?');
}

void frmQDMain::closeEvent(QCloseEvent *event)
{
    if (!confirmExit()) {
        event->ignore();
        return;
    }
    closeSharedResources();
    Settings::StartupWindowState.setValue(windowStateCode());
    event->accept();
    hbQDModule::EndProcess();
}

void frmQDMain::exitProgram()
{
    if (!confirmExit())
        return;
    closeSharedResources();
    hbQDModule::EndProcess();
}
