#include "app/sources/frmArchiveOutlookMaint.h"

#include "app/shell/hbQDModule.h"
#include "app/sources/ArchiveList.h"
#include "app/sources/ArchiveQueries.h"
#include "app/sources/MailStoreOpener.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/core/HbqdError.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/ReportList.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/Recordset.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

frmArchiveOutlookMaint::frmArchiveOutlookMaint(QWidget *parent)
    : DialogFrame(QStringLiteral("frmArchiveOutlookMaint"), parent)
{
    setHeaderPicture(QStringLiteral("frmqdimportgeneral"));
    setWindowTitle(QStringLiteral("Mail Message Archive Maintenance"));
    setSizeGripEnabled(true);
    setHeaderTexts(QStringLiteral("Mail Message Archive Maintenance"),
                   QStringLiteral("This feature maintains your message archive.  You can delete older messages as "
                                  "necessary to keep your ")
                       + QStringLiteral("database at optimum size.  To Delete entries, select the Entries and then "
                                        "click Delete. "),
                   QStringLiteral("lblScreenTitle"), QStringLiteral("lblScreenInstructions"));

    auto dateBox = [this](const char *name) {
        auto *box = new QDateEdit(this);
        box->setObjectName(QLatin1String(name));
        box->setCalendarPopup(true);
        box->setDisplayFormat(DateValues::shortDateFormat());
        return box;
    };
    dtBegin = dateBox("dtBegin");
    dtEnd = dateBox("dtEnd");
    dtEnd->setDate(QDate::currentDate());
    dtBegin->setDate(QDate::currentDate().addDays(-90));
    CommandRefresh = new QPushButton(QStringLiteral("Refresh"), this);
    CommandRefresh->setObjectName(QStringLiteral("CommandRefresh"));
    CommandRefresh->setAutoDefault(false);
    auto *range = new QHBoxLayout;
    range->addStretch(1);
    range->addWidget(new QLabel(QStringLiteral("Begin:"), this));
    range->addWidget(dtBegin);
    range->addWidget(new QLabel(QStringLiteral("End:"), this));
    range->addWidget(dtEnd);
    range->addWidget(CommandRefresh);
    body()->addLayout(range);

    ListView1 = ArchiveList::create(this, true);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    body()->addWidget(ListView1, 1);
    ProgressBar1 = makeProgressBar();
    body()->addWidget(ProgressBar1);

    CommandHelp = addHelpButton();
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("E&xit"));
    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("&Delete"));
    connect(CommandRefresh, &QPushButton::clicked, this, [this] {
        ShowWaitPointer();
        LoadData();
        ShowNormalPointer();
    });
    connect(CommandSave, &QPushButton::clicked, this, &frmArchiveOutlookMaint::deleteSelected);
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::close);

    resize(770, 570);
    finishLoad(CommandSave, CommandCancel, CommandHelp);
    setWindowState(windowState() | Qt::WindowMaximized);
}

bool frmArchiveOutlookMaint::LoadData()
{
    const std::unique_ptr<MailStore::Store> store = MailStoreOpener::open(this);
    if (!store)
        return false;
    // Every row of the last day counts, whatever its time: up to the next
    // day's midnight, that midnight left out.
    const QDateTime from = dtBegin->date().startOfDay();
    const QDateTime to = dtEnd->date().addDays(1).startOfDay();
    ListView1->clear();
    try {
        db::Recordset rs;
        rs.Open(ArchiveQueries::RowsInRangeSql, m_connection, {from, to}, db::adOpenForwardOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString entryId = rs.Fields(1).toString();
            const std::optional<MailStore::MailHeaders> item = store->headersOf(entryId);
            ArchiveList::addRow(ListView1, rs.Fields(0).toString(), entryId, rs.Fields(2).toInt() != 0,
                                item ? &*item : nullptr);
        }
    } catch (const HbqdError &e) {
        ListView1->clear();
        ShowNormalPointer();
        ShowErrorMessage(QStringLiteral("Error Loading The Message Archive.  ") + e.message());
    }
    ListView1->sortAgain();
    return true;
}

void frmArchiveOutlookMaint::deleteSelected()
{
    if (!AskYesNo(QStringLiteral("This Will Delete The Cross Reference Entries (Not The Actual Messages) For The "
                                 "Selected Items. ")
                  + QStringLiteral("Do You Wish To Continue?")))
        return;
    ShowWaitPointer();
    QList<QTreeWidgetItem *> rows;
    const int n = ListView1->topLevelItemCount();
    for (int i = n - 1; i >= 0; --i)
        if (ListView1->topLevelItem(i)->isSelected())
            rows << ListView1->topLevelItem(i);
    try {
        db::Transaction transaction(*m_connection);
        int done = 0;
        for (QTreeWidgetItem *row : std::as_const(rows)) {
            SetProgressPercent(ProgressBar1, rows.size() - done++, rows.size());
            m_connection->Execute(ArchiveQueries::DeleteRowSql, {ReportList::keyOf(row)});
        }
        transaction.commit();
        qDeleteAll(rows);
    } catch (const HbqdError &e) {
        ShowNormalPointer();
        ProgressBar1->hide();
        ShowErrorMessage(QStringLiteral("Error Deleting The Cross Reference Entries.  Nothing Has Been Deleted.  ")
                         + e.message());
        return;
    }
    ShowNormalPointer();
    ProgressBar1->hide();
}
