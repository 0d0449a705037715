#include "app/shell/MemberList.h"

#include "app/shell/MemberListModel.h"
#include "app/shell/MemberListQuery.h"
#include "app/shell/hbQDModule.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/HbqdError.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/GridColumn.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMouseEvent>
#include <QMimeData>
#include <QProgressBar>
#include <QUuid>
#include <algorithm>

namespace {

// Design widths of the columns in inches; the last column is hidden.
constexpr double ColumnInches[MemberListRow::ColumnCount] = {2, 1, 1, 1, 1, 1, 0.5, 0.5, 0.5, 1, 1, 1, 1, 1, 0};
constexpr int TwipsPerInch = 1440;

// Text from outside is welcome; our own drag of members is for the tree.
bool isForeignText(const QMimeData *data)
{
    return data && data->hasText() && !data->hasFormat(MemberList::MemberDragFormat);
}

} // namespace

const QString MemberList::MemberDragFormat = QStringLiteral("application/x-hbqd-members");

MemberList::MemberList(QWidget *parent)
    : CompactList(QStringLiteral("ListView1"), new MemberListModel, parent),
      m_members(static_cast<MemberListModel *>(CompactList::rows())),
      m_dragMark(QUuid::createUuid().toByteArray(QUuid::WithoutBraces))
{
    m_members->setParent(this);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    for (int c = 0; c < MemberListRow::ColumnCount; ++c)
        setColumnTwips(c, int(ColumnInches[c] * TwipsPerInch));
    connect(this, &QTreeView::doubleClicked, this, &MemberList::rowDoubleClicked);
}

void MemberList::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        emit popupRequested(event->globalPosition().toPoint());
    QTreeView::mouseReleaseEvent(event);
}

QMimeData *MemberList::memberDragData() const
{
    auto *data = new QMimeData;
    data->setData(MemberDragFormat, m_dragMark);
    return data;
}

bool MemberList::isOwnDrag(const QMimeData *data) const
{
    return data && data->data(MemberDragFormat) == m_dragMark;
}

void MemberList::startDrag(Qt::DropActions)
{
    if (!selectionModel()->hasSelection())
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(memberDragData());
    drag->exec(Qt::CopyAction);
}

void MemberList::dragEnterEvent(QDragEnterEvent *event)
{
    if (isForeignText(event->mimeData()) && !m_loading)
        event->acceptProposedAction();
    else
        event->ignore();
}

void MemberList::dragMoveEvent(QDragMoveEvent *event)
{
    if (isForeignText(event->mimeData()) && !m_loading)
        event->acceptProposedAction();
    else
        event->ignore();
}

void MemberList::dropEvent(QDropEvent *event)
{
    if (!isForeignText(event->mimeData()) || m_loading) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit textDropped(event->mimeData());
}

QList<int> MemberList::selectedRowNumbers() const
{
    return isHidden() ? QList<int>() : CompactList::selectedRowNumbers();
}

int MemberList::currentRowNumber() const
{
    const int row = CompactList::currentRowNumber();
    return isHidden() || row >= m_members->rowCount() ? -1 : row;
}

void MemberList::LoadMasterList(const QVariant &account)
{
    fill(QStringLiteral("Since"), [this](MemberRows &rows, const MemberListQuery::Progress &progress) {
        MemberListQuery::masterList(m_connection, rows, progress);
    }, account);
}

void MemberList::LoadList(const QString &campaignKey, const QVariant &account)
{
    fill(QStringLiteral("Effective"),
         [this, campaignKey](MemberRows &rows, const MemberListQuery::Progress &progress) {
             MemberListQuery::campaignList(m_connection, campaignKey, rows, progress);
         },
         account);
}

void MemberList::setLoading(bool loading)
{
    m_loading = loading;
    emit loadingChanged(loading);
}

void MemberList::fill(const QString &effectiveCaption, const Reader &read, const QVariant &account)
{
    setLoading(true);
    m_members->setEffectiveCaption(effectiveCaption);
    MemberRows rows = m_members->takeRows();
    QCoreApplication::processEvents();
    // The progress bar stands in the status bar's place while the rows come.
    emit statusTextChanged(QString());
    // The bar paints at once on every change, so it changes at most every
    // 50 ms: a fill of 100,000 rows would otherwise spend half its time there.
    int shownPercent = -1;
    QElapsedTimer sinceShown;
    try {
        read(rows, [this, &shownPercent, &sinceShown](int done, int total) {
            const int percent = total > 0 ? int(qint64(done) * 100 / total) : 0;
            if (percent != shownPercent && (shownPercent < 0 || sinceShown.elapsed() >= 50)) {
                shownPercent = percent;
                sinceShown.start();
                SetProgressPercent(m_progress, done, total);
            }
        });
    } catch (const HbqdError &e) {
        rows.clear();
        if (m_progress)
            m_progress->hide();
        ShowNormalPointer();
        ShowErrorMessage(QStringLiteral("Error Loading Members.  ") + e.message());
    }
    const int count = rows.size();
    m_members->setRows(std::move(rows));
    if (account.isValid())
        selectAccountRow(account.toString());
    if (m_progress)
        m_progress->hide();
    emit statusTextChanged(QStringLiteral("Count: ") + QString::number(count));
    setLoading(false);
}

void MemberList::selectAccountRow(const QString &account)
{
    const int row = m_members->findAccount(account);
    if (row < 0)
        return;
    const QModelIndex index = m_members->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}
