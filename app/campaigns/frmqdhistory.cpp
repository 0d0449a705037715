#include "frmqdhistory.h"

#include "AppPictures.h"
#include "Connection.h"
#include "DateValues.h"
#include "DialogHelpers.h"
#include "GeneralModule.h"
#include "HbqdError.h"
#include "Recordset.h"
#include "hbQDModule.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int RunKeyRole = Qt::UserRole;

// A run's row sorts by the texts shown, without regard to case.
class RunItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

QDateTime dateOrZero(const QVariant &value)
{
    const QDateTime date = DateValues::toDateTime(value);
    return date.isValid() ? date : DateValues::zeroDate();
}

} // namespace

frmqdhistory::frmqdhistory(QWidget *parent)
    : DialogFrame(QStringLiteral("frmqdhistory"), parent), m_connection(std::make_shared<db::Connection>())
{
    setWindowTitle(QStringLiteral("Process Run History"));
    setSizeGripEnabled(true);
    setHeaderTexts(QStringLiteral("Process Run History"), QStringLiteral("This feature displays all histories"),
                   QStringLiteral("lblTitle"), QStringLiteral("lblInstructions"));

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setHeaderLabels({QStringLiteral("Run - Date/Time"), QStringLiteral("Campaign Name"),
                                QStringLiteral("Campaign Type"), QStringLiteral("Effective")});
    for (const auto &[column, width] : {std::pair{0, 170}, std::pair{1, 240}, std::pair{2, 230}, std::pair{3, 100}})
        ListView1->setColumnWidth(column, width);
    ListView1->header()->setSectionsClickable(true);
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, &frmqdhistory::sortByColumn);
    body()->addWidget(ListView1, 1);

    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("&Delete"));
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("E&xit"));
    CommandHelp = addHelpButton();
    connect(CommandSave, &QPushButton::clicked, this, &frmqdhistory::deleteSelected);
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::close);

    resize(770, 420);
    finishLoad(CommandSave, CommandCancel, CommandHelp);
}

void frmqdhistory::LoadData()
{
    ListView1->clear();
    QString sql = QStringLiteral(
        "SELECT h.RecID, h.RunDate, h.EffectiveDate, c.CampaignName, c.CampaignType "
        "FROM qdmrktcmphistory AS h LEFT JOIN qdmrktcmp AS c ON c.RecID = h.CampaignRecID ");
    QVariantList params;
    if (!CampaignRecID.trimmed().isEmpty()) {
        sql += QStringLiteral("WHERE h.CampaignRecID = ? ");
        params << CampaignRecID;
    }
    sql += QStringLiteral("ORDER BY h.RunDate, h.rowid;");

    const QIcon process = AppPictures::listPicture(QStringLiteral("process"));
    const QLocale c = QLocale::c(); // "AM" and "PM" whatever the user's language
    QList<QTreeWidgetItem *> rows;
    try {
        db::Recordset rs;
        rs.Open(sql, m_connection, params, db::adOpenForwardOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            auto *row = new RunItem;
            row->setData(0, RunKeyRole, rs.Fields(0).toString());
            row->setIcon(0, process);
            row->setText(0, c.toString(dateOrZero(rs.Fields(1)), QStringLiteral("yyyy-MM-dd hh:mm AP")));
            row->setText(1, rs.Fields(3).toString());
            row->setText(2, CampaignTypeDescription(rs.Fields(4).toInt()));
            row->setText(3, c.toString(dateOrZero(rs.Fields(2)), QStringLiteral("yyyy-MM-dd")));
            rows << row;
        }
    } catch (const HbqdError &e) {
        qDeleteAll(rows);
        ShowNormalPointer();
        ShowErrorMessage(QStringLiteral("Error Loading Campaign Histories.  ") + e.message());
        return;
    }
    ListView1->addTopLevelItems(rows);
    if (m_sortColumn >= 0)
        ListView1->sortItems(m_sortColumn, Qt::AscendingOrder);
}

void frmqdhistory::deleteSelected()
{
    if (!AskYesNo(QStringLiteral("Confirm Deleting The Selected Campaign Histories?")))
        return;
    ShowWaitPointer();
    QStringList runs;
    const int count = ListView1->topLevelItemCount();
    for (int i = 0; i < count; ++i)
        if (ListView1->topLevelItem(i)->isSelected())
            runs << ListView1->topLevelItem(i)->data(0, RunKeyRole).toString();
    try {
        db::Transaction transaction(*m_connection);
        // A run's sent items go before the run itself.
        for (const QString &run : runs) {
            m_connection->Execute(QStringLiteral("DELETE FROM qdsentitems WHERE HistoryRecID = ?;"), {run});
            m_connection->Execute(QStringLiteral("DELETE FROM qdmrktcmphistory WHERE RecID = ?;"), {run});
        }
        transaction.commit();
    } catch (const HbqdError &e) {
        ShowNormalPointer();
        ShowErrorMessage(QStringLiteral("Error Deleting Campaign Histories.  Nothing Has Been Deleted.  ")
                         + e.message());
    }
    LoadData();
    ShowNormalPointer();
}

void frmqdhistory::sortByColumn(int column)
{
    // Always ascending, as often as the column is clicked.
    m_sortColumn = column;
    ListView1->sortItems(column, Qt::AscendingOrder);
}
