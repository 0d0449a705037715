// The main window's campaign tree: the root, the master list and one node
// per campaign; a node click shows the web pane or fills the member list.
#include "app/shell/frmQDMain.h"

#include "common/ui/AppPictures.h"
#include "common/ApplicationContext.h"
#include "common/ui/DialogHelpers.h"
#include "common/GeneralModule.h"
#include "common/core/HbqdError.h"
#include "app/shell/PictureBox.h"
#include "hbQDSupport/db/Recordset.h"
#include "app/shell/TreeNodeKeys.h"
#include "app/shell/WebPane.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

QString keyOf(const QTreeWidgetItem *node)
{
    return node ? node->data(0, NodeKeyRole).toString() : QString();
}

bool sameKey(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QTreeWidgetItem *makeNode(const QString &key, const QString &text)
{
    auto *node = new QTreeWidgetItem;
    node->setData(0, NodeKeyRole, key);
    node->setText(0, text);
    node->setIcon(0, AppPictures::listPicture(QStringLiteral("campaign")));
    return node;
}

} // namespace

void frmQDMain::connectTree()
{
    TreeView1->installEventFilter(this);
    TreeView1->viewport()->installEventFilter(this);
    // A selection made with the keys is a node click; one made with the
    // mouse waits for the click, so the press has finished before the
    // handling may select another node.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (!m_treeMousePress)
            nodeClick(current);
    });
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { nodeClick(node); });
}

bool frmQDMain::treeEvent(QObject *watched, QEvent *event)
{
    if (watched == TreeView1 && event->type() == QEvent::KeyPress)
        return m_memberListLoading; // keys typed while a list loads are dropped
    if (!TreeView1 || watched != TreeView1->viewport())
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            // The right button leaves the selection alone and opens the
            // popup of the selected node.
            showListPopup(mouse->globalPosition().toPoint());
            return true;
        }
        m_treeMousePress = mouse->button() == Qt::LeftButton;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m_treeMousePress = false; // the click follows
    }
    return false;
}

void frmQDMain::LoadMarketingCampaigns()
{
    const QSignalBlocker quiet(TreeView1);
    TreeView1->clear();
    QTreeWidgetItem *root = makeNode(RootNodeKey, QStringLiteral("Email Campaigns"));
    TreeView1->addTopLevelItem(root);
    root->setExpanded(true);
    root->addChild(makeNode(MasterListKey, QStringLiteral("Master List")));
    try {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT RecID, CampaignName, Disabled FROM qdmrktcmp ORDER BY CampaignName;"),
                m_connection, db::adOpenForwardOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            QString name = rs.Fields(1).toString();
            if (rs.Fields(2).toInt() == 1)
                name += QStringLiteral(" (Inactive)");
            root->addChild(makeNode(rs.Fields(0).toString(), name));
        }
    } catch (const HbqdError &e) {
        ShowNormalPointer();
        ShowErrorMessage(QStringLiteral("Error Loading Campaigns.  ") + e.message());
    }
}

bool frmQDMain::IsMasterListLarge()
{
    // At most 2000 accounts are read, never the whole table.
    try {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT Account FROM qdclients LIMIT 2000;"), m_connection, db::adOpenStatic);
        return rs.RecordCount() >= 2000;
    } catch (const HbqdError &) {
        // An unreadable database was reported by the tree a moment ago.
        return false;
    }
}

QTreeWidgetItem *frmQDMain::rootNode() const
{
    return TreeView1->topLevelItem(0);
}

QTreeWidgetItem *frmQDMain::nodeByKey(const QString &key) const
{
    QTreeWidgetItem *root = rootNode();
    if (!root || sameKey(keyOf(root), key))
        return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (sameKey(keyOf(root->child(i)), key))
            return root->child(i);
    return nullptr;
}

void frmQDMain::selectNodeQuietly(QTreeWidgetItem *node)
{
    const QSignalBlocker quiet(TreeView1);
    TreeView1->setCurrentItem(node);
}

bool frmQDMain::IsMasterListSelected() const
{
    return sameKey(keyOf(TreeView1->currentItem()), MasterListKey);
}

QString frmQDMain::selectedKey() const
{
    return keyOf(TreeView1->currentItem());
}

bool frmQDMain::IsRootNodeSelected() const
{
    return sameKey(keyOf(TreeView1->currentItem()), RootNodeKey);
}

void frmQDMain::SetRootNodeAsCurrent()
{
    selectNodeQuietly(rootNode());
    nodeClick(TreeView1->currentItem());
}

void frmQDMain::SetCurrentNodeByKey(const QString &key)
{
    // Another copy of the program may have deleted the campaign meanwhile.
    QTreeWidgetItem *node = nodeByKey(key);
    selectNodeQuietly(node ? node : rootNode());
    nodeClick(TreeView1->currentItem());
}

void frmQDMain::nodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    if (!TreeView1->isEnabled()) {
        // A list is loading.
        QCoreApplication::processEvents();
        return;
    }
    QString key = keyOf(node);
    if (sameKey(key, MasterListKey) && m_masterListIsLarge
        && !AskYesNo(QStringLiteral("Loading This List Could Take A While; Especially If You Have A Large List Of "
                                    "Names. ")
                     + QStringLiteral("Do You Wish To Continue?"))) {
        node = rootNode();
        selectNodeQuietly(node);
        key = RootNodeKey;
    }
    if (sameKey(key, RootNodeKey)) {
        showRootPane();
        return;
    }

    ShowWaitPointer();
    writePictureBox(lblRightPanel, QStringLiteral("Members Of ") + node->text(0));
    wb1->hide();
    picTitle->show();
    ListView1->show();
    layoutPanes();
    TreeView1->setEnabled(false);
    WriteTitle(node);
    if (sameKey(key, MasterListKey))
        LoadMasterList();
    else
        LoadList(key);
    TreeView1->setEnabled(true);
    ShowNormalPointer();
}

void frmQDMain::showRootPane()
{
    // The member list keeps its rows; it is only hidden.
    lblRightPanel->Cls();
    wb1->show();
    picTitle->hide();
    ListView1->hide();
    layoutPanes();
    // Where the user has browsed the pane to stays as it is.
    if (wb1->address().toString().compare(QLatin1String("about:blank"), Qt::CaseInsensitive) == 0)
        wb1->navigate(ApplicationContext::HomePageUrl);
}

void frmQDMain::ShowCurrentCampaign()
{
    const QString key = keyOf(TreeView1->currentItem());
    if (!key.isEmpty() && !sameKey(key, RootNodeKey) && !sameKey(key, MasterListKey)) {
        emit campaignDefinitionRequested(key);
        return;
    }
    ShowNormalPointer();
    ShowErrorMessage(QStringLiteral("Cannot Show Campaign Properties.  Selected Item Is Not An Email Campaign."));
}
