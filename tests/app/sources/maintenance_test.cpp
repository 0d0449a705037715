/*
 * Drives the archive cross-reference maintenance window against a fixture database and a
 * one-message maildir store. Each test adds cross-reference rows through the fixture and builds a
 * window with listed(). listed() sets the connection, ID generator and date range before LoadData,
 * and keys() reads the listed rows back. The tests cover the date-range edges under two locales,
 * rows whose message is shared or missing, scripted deletion and the opening range.
 */
#include "app/sources/frmArchiveOutlookMaint.h"
#include "app/sources/mailstore/MailStore.h"
#include "common/ui/ReportList.h"
#include "tests/app/sources/MailFixture.h"
#include "tests/support/DialogScript.h"

#include <QDateEdit>
#include <QLocale>
#include <QPushButton>

using TestMailStore::Layout;
using TestMailStore::Message;

namespace {

class Maintenance : public MailFixture
{
protected:
    void SetUp() override
    {
        MailFixture::SetUp();
        TestMailStore::Writer writer(storeRoot(), Layout::NestedMaildir);
        Message m;
        m.from = "Ann Lee <ann@x.com>";
        m.subject = "Kept";
        m.date = "Sun, 10 Mar 2024 09:00:00 +0000";
        writer.add("Inbox", m);
        const std::unique_ptr<MailStore::Store> store = MailStore::Store::open(storeRoot());
        // Only one message was written, so the first folder's first header is that message. Rows
        // must carry its entry ID to resolve to its sender and subject.
        itemId = store->Folders().front()->headers(0)->EntryID;
    }
    std::unique_ptr<frmArchiveOutlookMaint> listed(const QDate &begin, const QDate &end)
    {
        auto window = std::make_unique<frmArchiveOutlookMaint>();
        window->setConnection(connection());
        window->setIDGenerator(ids);
        window->dtBegin->setDate(begin);
        window->dtEnd->setDate(end);
        EXPECT_TRUE(window->LoadData());
        return window;
    }
    static QStringList keys(const ReportList *list)
    {
        QStringList out;
        // Collects each row's key in list order, so the tests can compare order as well as
        // content.
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << ReportList::keyOf(list->topLevelItem(i)).toString();
        return out;
    }
    QString itemId;
};

QDateTime at(const char *text)
{
    // A fixed parse format keeps the test timestamps independent of the default locale that the
    // tests switch.
    return QDateTime::fromString(QLatin1String(text), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace

TEST_F(Maintenance, ListsTheWholeLastDayAndNothingAfterInAnyLocale)
{
    const QString ann = addContact(QStringLiteral("ann@x.com"));
    // These rows sit one second either side of March. The range must include all of 31 March up to
    // 23:59:59 and exclude the adjoining days, with the expected keys in date order.
    addRow(ann, itemId, 0, at("2024-02-29 23:59:59"));
    const QString first = addRow(ann, itemId + "x", 0, at("2024-03-01 00:00:00"));
    const QString last = addRow(ann, itemId + "y", 1, at("2024-03-31 23:59:59"));
    addRow(ann, itemId + "z", 0, at("2024-04-01 00:00:00"));
    const QLocale before;
    // German and UK date formats differ, yet the listed range must come out the same in both, and
    // a begin date after the end must list nothing. The default locale is restored afterwards.
    for (const QLocale &locale : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedKingdom)}) {
        QLocale::setDefault(locale);
        const auto window = listed(QDate(2024, 3, 1), QDate(2024, 3, 31));
        EXPECT_EQ(keys(window->ListView1), (QStringList{first, last})) << locale.name().toStdString();
        EXPECT_TRUE(keys(listed(QDate(2024, 4, 2), QDate(2024, 3, 1))->ListView1).isEmpty()) << "begin after end";
    }
    QLocale::setDefault(before);
}

TEST_F(Maintenance, OneItemOfTwoContactsListsTwiceAndAGoneItemListsBlank)
{
    const QString ann = addContact(QStringLiteral("ann@x.com"));
    const QString bob = addContact(QStringLiteral("bob@x.com"));
    const QString a = addRow(ann, itemId, 0, at("2024-03-10 09:00:00"));
    const QString b = addRow(bob, itemId, 0, at("2024-03-10 09:00:00"));
    // This entry ID matches no stored message. Its row, added with 1, is expected to list with a
    // blank sender, "Sent" and the ID itself.
    const QString gone = addRow(bob, QStringLiteral("maildir:Inbox:1.M9P9.gone"), 1, at("2024-03-11 09:00:00"));
    const auto window = listed(QDate(2024, 3, 1), QDate(2024, 3, 31));
    ASSERT_EQ(window->ListView1->topLevelItemCount(), 3);
    // The two rows of the shared message have the same date, so their order is not fixed; both
    // lists are sorted before comparing.
    QStringList both = keys(window->ListView1).mid(0, 2);
    both.sort();
    QStringList expected{a, b};
    expected.sort();
    EXPECT_EQ(both, expected);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(window->ListView1->topLevelItem(i)->text(0), "Ann Lee");
        EXPECT_EQ(window->ListView1->topLevelItem(i)->text(1), "Kept");
    }
    const QTreeWidgetItem *blank = window->ListView1->topLevelItem(2);
    EXPECT_EQ(ReportList::keyOf(blank).toString(), gone);
    EXPECT_EQ(blank->text(0), "");
    EXPECT_EQ(blank->text(3), "Sent");
    EXPECT_EQ(blank->text(5), gone);
}

TEST_F(Maintenance, DeleteRemovesExactlyTheSelectedRows)
{
    const QString ann = addContact(QStringLiteral("ann@x.com"));
    QStringList recIds;
    for (int day = 1; day <= 5; ++day)
        recIds << addRow(ann, itemId + QString::number(day), 0, QDateTime(QDate(2024, 3, day), QTime(12, 0)));
    const auto window = listed(QDate(2024, 3, 1), QDate(2024, 3, 31));
    // Rows are dated 1 to 5 March, so row order follows date order.
    for (int row : {0, 2, 4})
        window->ListView1->topLevelItem(row)->setSelected(true);

    DialogScript script;
    // The first confirmation is answered no and must leave all five rows. The second is answered
    // yes and removes rows 0, 2 and 4 from both the list and the table.
    script.no().yes();
    window->CommandSave->click();
    EXPECT_EQ(keys(window->ListView1).size(), 5) << "No deletes nothing";
    window->CommandSave->click();
    EXPECT_EQ(keys(window->ListView1), (QStringList{recIds[1], recIds[3]}));
    EXPECT_EQ(queryRows(connection(), QStringLiteral("SELECT RecID FROM qdolxref ORDER BY SentReceivedDate")),
              (QStringList{recIds[1], recIds[3]}));
    EXPECT_EQ(script.prompts().first(),
              "This Will Delete The Cross Reference Entries (Not The Actual Messages) For The Selected Items. "
              "Do You Wish To Continue?");
}

TEST_F(Maintenance, OpensOnTheLastNinetyDays)
{
    frmArchiveOutlookMaint window;
    EXPECT_EQ(window.dtEnd->date(), QDate::currentDate());
    // The default range ends today and starts 90 days earlier, displayed with a four-digit year.
    EXPECT_EQ(window.dtBegin->date(), QDate::currentDate().addDays(-90));
    EXPECT_EQ(window.dtEnd->displayFormat().count(u'y'), 4);
}
