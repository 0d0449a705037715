// The main window's member list: the fills of the master list and of one
// campaign, the status count, the progress, the column sort.
#include "app/shell/frmQDMain.h"

#include "common/ui/DialogHelpers.h"
#include "common/GeneralModule.h"
#include "common/ui/GridColumn.h"
#include "common/core/HbqdError.h"
#include "app/shell/MemberListModel.h"
#include "app/shell/MemberListQuery.h"
#include "app/shell/hbQDModule.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTreeView>

namespace {

// Design widths of the columns in inches; the last column is hidden.
constexpr double ColumnInches[MemberListRow::ColumnCount] = {2, 1, 1, 1, 1, 1, 0.5, 0.5, 0.5, 1, 1, 1, 1, 1, 0};
constexpr int TwipsPerInch = 1440;

} // namespace

void frmQDMain::connectMemberList()
{
    ListView1->setModel(m_members);
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows of one height let the view scroll a list of any length at once.
    ListView1->setUniformRowHeights(true);
    QHeaderView *header = ListView1->header();
    header->setStretchLastSection(false);
    header->setSectionsClickable(true);
    for (int c = 0; c < MemberListRow::ColumnCount; ++c)
        header->resizeSection(c, twipsToPixels(int(ColumnInches[c] * TwipsPerInch)));
    ListView1->setColumnHidden(MemberListRow::Account, true);
    connect(header, &QHeaderView::sectionClicked, this, [this, header](int column) {
        header->setSortIndicatorShown(true);
        header->setSortIndicator(column, Qt::AscendingOrder);
        m_members->sort(column);
    });
    connect(ListView1, &QTreeView::doubleClicked, this, [this] { mnuListMemberOps_Properties->trigger(); });
    ListView1->viewport()->installEventFilter(this);
}

void frmQDMain::memberListEvent(QObject *watched, QEvent *event)
{
    // The right button's release opens the member popup.
    if (ListView1 && watched == ListView1->viewport() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
        showMemberPopup(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
}

void frmQDMain::LoadMasterList(const QVariant &account)
{
    fillMemberList(QStringLiteral("Since"), [this](MemberRows &rows, const MemberListQuery::Progress &progress) {
        MemberListQuery::masterList(m_connection, rows, progress);
    }, account);
}

void frmQDMain::LoadList(const QString &campaignKey, const QVariant &account)
{
    fillMemberList(QStringLiteral("Effective"),
                   [this, campaignKey](MemberRows &rows, const MemberListQuery::Progress &progress) {
                       MemberListQuery::campaignList(m_connection, campaignKey, rows, progress);
                   },
                   account);
}

void frmQDMain::fillMemberList(const QString &effectiveCaption, const MemberRowsReader &read,
                               const QVariant &account)
{
    m_memberListLoading = true;
    m_members->setEffectiveCaption(effectiveCaption);
    MemberRows rows = m_members->takeRows();
    QCoreApplication::processEvents();
    // The progress bar stands in the status bar's place while the rows come.
    setStatusText(QString());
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
                SetProgressPercent(pbar1, done, total);
            }
        });
    } catch (const HbqdError &e) {
        rows.clear();
        pbar1->hide();
        ShowNormalPointer();
        ShowErrorMessage(QStringLiteral("Error Loading Members.  ") + e.message());
    }
    const int count = rows.size();
    m_members->setRows(std::move(rows));
    if (account.isValid())
        selectAccountRow(account.toString());
    pbar1->hide();
    setStatusText(QStringLiteral("Count: ") + QString::number(count));
    m_memberListLoading = false;
}

void frmQDMain::selectAccountRow(const QString &account)
{
    const int row = m_members->findAccount(account);
    if (row < 0)
        return;
    const QModelIndex index = m_members->index(row, 0);
    ListView1->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ListView1->scrollTo(index);
}
