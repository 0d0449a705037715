#include "app/campaigns/frmqdhistory.h"

#include "app/campaigns/RunHistoryQuery.h"
#include "common/ui/AppPictures.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/core/DateValues.h"
#include "common/ui/DialogHelpers.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/db/Recordset.h"
#include "common/ui/ReportList.h"
#include "app/shell/hbQDModule.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QDateTime dateOrZero(const QVariant &value)
{
    const QDateTime date = DateValues::toDateTime(value);
    return date.isValid() ? date : DateValues::zeroDate();
}

} // namespace

frmqdhistory::frmqdhistory(QWidget *parent)
    : DialogFrame(QStringLiteral("frmqdhistory"), parent)
{
    setWindowTitle(QStringLiteral("Process Run History"));
    setSizeGripEnabled(true);
    setHeaderTexts(QStringLiteral("Process Run History"), QStringLiteral("This feature displays all histories"),
                   QStringLiteral("lblTitle"), QStringLiteral("lblInstructions"));

    ListView1 = new ReportList(QStringLiteral("ListView1"),
                               {QStringLiteral("Run - Date/Time"), QStringLiteral("Campaign Name"),
                                QStringLiteral("Campaign Type"), QStringLiteral("Effective")},
                               this);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const auto &[column, width] : {std::pair{0, 170}, std::pair{1, 240}, std::pair{2, 230}, std::pair{3, 100}})
        ListView1->setColumnWidth(column, width);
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
    const bool oneCampaign = !CampaignRecID.trimmed().isEmpty();
    const QString &sql = oneCampaign ? RunHistoryQuery::CampaignRunsSql : RunHistoryQuery::AllRunsSql;
    const QVariantList params = oneCampaign ? QVariantList{CampaignRecID} : QVariantList{};

    const QIcon process = AppPictures::listPicture(QStringLiteral("process"));
    const QLocale c = QLocale::c(); // "AM" and "PM" whatever the user's language
    try {
        db::Recordset rs;
        rs.Open(sql, m_connection, params, db::adOpenForwardOnly);
        for (; !rs.Eof(); rs.MoveNext())
            ListView1->addRow({c.toString(dateOrZero(rs.Fields(1)), QStringLiteral("yyyy-MM-dd hh:mm AP")),
                               rs.Fields(3).toString(), CampaignTypeDescription(rs.Fields(4).toInt()),
                               c.toString(dateOrZero(rs.Fields(2)), QStringLiteral("yyyy-MM-dd"))},
                              rs.Fields(0).toString(), process);
    } catch (const HbqdError &e) {
        ListView1->clear();
        ShowNormalPointer();
        ShowErrorMessage(QStringLiteral("Error Loading Campaign Histories.  ") + e.message());
        return;
    }
    ListView1->sortAgain();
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
            runs << ReportList::keyOf(ListView1->topLevelItem(i)).toString();
    try {
        db::Transaction transaction(*m_connection);
        // A run's sent items go before the run itself.
        for (const QString &run : runs) {
            m_connection->Execute(RunHistoryQuery::DeleteSentItemsSql, {run});
            m_connection->Execute(RunHistoryQuery::DeleteRunSql, {run});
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
