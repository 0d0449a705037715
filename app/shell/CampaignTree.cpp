#include "app/shell/CampaignTree.h"

#include "app/shell/CampaignTreeQuery.h"
#include "app/shell/MemberList.h"
#include "app/shell/TreeNodeKeys.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/HbqdError.h"
#include "common/ui/AppPictures.h"
#include "common/ui/DialogHelpers.h"
#include "hbQDSupport/records/CampaignList.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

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

CampaignTree::CampaignTree(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // A selection made with the keys is a node click; one made with the
    // mouse waits for the click, so the press has finished before the
    // handling may select another node.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (!m_mousePress)
            nodeClick(current);
    });
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { nodeClick(node); });
}

void CampaignTree::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        // The right button leaves the selection alone; the popup belongs to
        // the selected node.
        emit popupRequested(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    m_mousePress = event->button() == Qt::LeftButton;
    QTreeWidget::mousePressEvent(event);
}

void CampaignTree::mouseReleaseEvent(QMouseEvent *event)
{
    m_mousePress = false; // the click follows
    QTreeWidget::mouseReleaseEvent(event);
}

void CampaignTree::keyPressEvent(QKeyEvent *event)
{
    if (m_keysBlocked) {
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CampaignTree::LoadMarketingCampaigns()
{
    const QSignalBlocker quiet(this);
    clear();
    QTreeWidgetItem *root = makeNode(RootNodeKey, QStringLiteral("Email Campaigns"));
    addTopLevelItem(root);
    root->setExpanded(true);
    root->addChild(makeNode(MasterListKey, QStringLiteral("Master List")));
    try {
        for (const std::shared_ptr<qdmrktcmp> &campaign : CampaignList::read(m_connection)) {
            QString name = campaign->CampaignName;
            if (campaign->Disabled == 1)
                name += QStringLiteral(" (Inactive)");
            root->addChild(makeNode(campaign->RecID, name));
        }
    } catch (const HbqdError &e) {
        ShowNormalPointer();
        ShowErrorMessage(QStringLiteral("Error Loading Campaigns.  ") + e.message());
    }
}

void CampaignTree::checkMasterListSize()
{
    try {
        m_masterListIsLarge = CampaignTreeQuery::masterListIsLarge(m_connection);
    } catch (const HbqdError &) {
        // An unreadable database was reported by the tree a moment ago.
        m_masterListIsLarge = false;
    }
}

QTreeWidgetItem *CampaignTree::rootNode() const
{
    return topLevelItem(0);
}

QTreeWidgetItem *CampaignTree::nodeByKey(const QString &key) const
{
    QTreeWidgetItem *root = rootNode();
    if (!root || sameKey(keyOf(root), key))
        return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (sameKey(keyOf(root->child(i)), key))
            return root->child(i);
    return nullptr;
}

void CampaignTree::selectNodeQuietly(QTreeWidgetItem *node)
{
    const QSignalBlocker quiet(this);
    setCurrentItem(node);
}

QString CampaignTree::selectedKey() const
{
    return keyOf(currentItem());
}

bool CampaignTree::IsMasterListSelected() const
{
    return sameKey(selectedKey(), MasterListKey);
}

bool CampaignTree::IsRootNodeSelected() const
{
    return sameKey(selectedKey(), RootNodeKey);
}

void CampaignTree::SetRootNodeAsCurrent()
{
    selectNodeQuietly(rootNode());
    nodeClick(currentItem());
}

void CampaignTree::SetCurrentNodeByKey(const QString &key)
{
    // Another copy of the program may have deleted the campaign meanwhile.
    QTreeWidgetItem *node = nodeByKey(key);
    selectNodeQuietly(node ? node : rootNode());
    nodeClick(currentItem());
}

void CampaignTree::nodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    if (!isEnabled()) {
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
        emit rootChosen();
        return;
    }
    setEnabled(false);
    emit listChosen(node);
    setEnabled(true);
}

namespace {

bool carriesMembers(const QDropEvent *event)
{
    return event->mimeData() && event->mimeData()->hasFormat(MemberList::MemberDragFormat);
}

} // namespace

void CampaignTree::dragEnterEvent(QDragEnterEvent *event)
{
    if (carriesMembers(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CampaignTree::dragMoveEvent(QDragMoveEvent *event)
{
    if (carriesMembers(event) && itemAt(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CampaignTree::dropEvent(QDropEvent *event)
{
    QTreeWidgetItem *target = itemAt(event->position().toPoint());
    if (!carriesMembers(event) || !target) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit membersDropped(target, event->mimeData());
}
