#include "tests/support/DialogScript.h"
#include "tests/app/shell/MainWindowFixture.h"
#include "app/shell/MemberListModel.h"
#include "app/shell/TreeNodeKeys.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTreeView>

namespace {

using F = MemberListRow::Field;

// One member's row made by the rules, from raw values (a null view is Null).
struct RuleCase {
    const char *company, *last, *first, *email, *contactDate;
    const char *client, *website, *contactOn;
};

QByteArrayView view(const char *text)
{
    return text ? QByteArrayView(text) : QByteArrayView();
}

} // namespace

TEST(MemberListRow, RowRules)
{
    const RuleCase cases[] = {
        {"Acme", "Smith", "Ann", "ann@acme.example", "2024-03-05 14:30:00", "Acme", "acme.example", "2024-03-05"},
        {"  ", "Smith", "Ann", "ann@x", nullptr, "Smith, Ann", "x", "None"},
        {nullptr, nullptr, "Ann", "ann@x", "1899-12-30 00:00:00", ", Ann", "x", "None"},
        {"", "Smith", "", "o'hara@x.example", "2023-12-31 00:00:00", "Smith", "x.example", "2023-12-31"},
        {"", " ", "", "nobody", "not a date", "nobody", "", "None"},
        {nullptr, nullptr, nullptr, "a@b@c", "", "a@b@c", "b@c", "None"},
        {nullptr, nullptr, nullptr, nullptr, nullptr, "", "", "None"},
    };
    MemberRows rows;
    for (const RuleCase &c : cases) {
        MemberListRow::Source s;
        s.company = view(c.company);
        s.last = view(c.last);
        s.first = view(c.first);
        s.middle = "Middle";
        s.email = view(c.email);
        s.contactDate = view(c.contactDate);
        rows.append(s);
    }
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].text(F::Client), QString::fromUtf8(cases[i].client));
        EXPECT_EQ(rows[i].text(F::Website), QString::fromUtf8(cases[i].website));
        EXPECT_EQ(rows[i].text(F::ContactOn), QString::fromUtf8(cases[i].contactOn));
        EXPECT_EQ(rows[i].text(F::Email), QString::fromUtf8(cases[i].email));
    }

    // The effective date: the master list's Null is the zero date, a campaign's stays empty.
    for (const auto &[master, stored, shown] :
         {std::tuple{true, "2024-01-02 00:00:00", "2024-01-02"}, std::tuple{true, (const char *)nullptr, "1899-12-30"},
          std::tuple{false, (const char *)nullptr, ""}}) {
        MemberListRow::Source s;
        s.effectiveDate = view(stored);
        s.nullEffectiveIsZeroDate = master;
        s.account = "ACC";
        s.key = "KEY";
        MemberRows one;
        one.append(s);
        EXPECT_EQ(one[0].text(F::Effective), QString::fromUtf8(shown));
        EXPECT_EQ(one[0].text(F::Account), QStringLiteral("ACC"));
        EXPECT_EQ(one[0].text(F::Key), QStringLiteral("KEY"));
    }
}

class MemberListWindow : public MainWindowFixture
{
protected:
    MemberListModel *list() const { return window->memberList(); }
    QString cell(int row, F field) const { return list()->row(row).text(field); }
    QStringList column(F field) const
    {
        QStringList texts;
        for (int i = 0; i < list()->rowCount(); ++i)
            texts << cell(i, field);
        return texts;
    }
    QString caption(int column) const { return list()->headerData(column, Qt::Horizontal).toString(); }
    void clickHeader(int column)
    {
        QHeaderView *header = window->ListView1->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    }
    // The popup's entries that are enabled after a right click on the list.
    QStringList enabledMemberEntries()
    {
        QTest::mouseClick(window->ListView1->viewport(), Qt::RightButton, {}, QPoint(20, 5));
        EXPECT_TRUE(window->mnuListMemberOps->isVisible());
        window->mnuListMemberOps->hide();
        QStringList names;
        for (QAction *a : window->mnuListMemberOps->actions())
            if (!a->isSeparator() && a->isEnabled())
                names << a->objectName();
        return names;
    }
    static void setNull(const char *table, const char *column, const QString &key)
    {
        ApplicationContext::DbConnection()->Execute(
            QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %3 = ?")
                .arg(QLatin1String(table), QLatin1String(column),
                     QLatin1String(QByteArrayView(table) == "qdclients" ? "Account" : "RecID")),
            {key});
    }
};

TEST_F(MemberListWindow, ACampaignListShowsItsMembersKeyedByMembership)
{
    const QString spring = addCampaign(QStringLiteral("Spring"));
    const QString empty = addCampaign(QStringLiteral("Empty"));
    const QString cy = addContact(QStringLiteral("cy@x.example"), [](qdclients &c) {
        c.Company = QStringLiteral("Cy Co");
        c.city = QStringLiteral("Tessaline");
        c.HomePhone = QStringLiteral("1");
        c.WorkPhone = QStringLiteral("2");
        c.CellPhone = QStringLiteral("3");
        c.FaxPhone = QStringLiteral("4");
        c.Address = QStringLiteral("1 Quay");
        c.state = QStringLiteral("TS");
        c.Country = QStringLiteral("HL");
        c.zip = QStringLiteral("99");
        c.ContactDate = QDateTime(QDate(2024, 2, 29), QTime(9, 0));
    });
    const QString ann = addContact(QStringLiteral("o'hara@x.example"), [](qdclients &c) {
        c.First = QStringLiteral("Ann");
        c.Last = QStringLiteral("Hara");
    });
    const QString bob = addContact(QStringLiteral("bob@x.example"));
    addContact(QStringLiteral("notamember@x.example"));
    const QString cyMember = addMember(cy, spring);
    const QString annMember = addMember(ann, spring);
    const QString bobMember = addMember(bob, spring);
    setNull("qdclients", "ContactDate", bob);
    setNull("qdclientsmrktcmp", "EffectiveDate", bobMember);

    QSignalSpy progress(window->pbar1, &QProgressBar::valueChanged);
    window->LoadList(spring);
    ASSERT_EQ(list()->rowCount(), 3);
    EXPECT_EQ(window->statusText(), QStringLiteral("Count: 3"));
    EXPECT_FALSE(progress.isEmpty()); // shown while the rows came
    EXPECT_TRUE(window->pbar1->isHidden());
    EXPECT_EQ(caption(MemberListRow::Effective), QStringLiteral("Effective"));
    EXPECT_EQ(column(F::Email), (QStringList{QStringLiteral("bob@x.example"), QStringLiteral("cy@x.example"),
                                             QStringLiteral("o'hara@x.example")}));
    EXPECT_EQ(column(F::Key), (QStringList{bobMember, cyMember, annMember}));
    EXPECT_EQ(column(F::Account), (QStringList{bob, cy, ann}));
    EXPECT_EQ(column(F::Client), (QStringList{QStringLiteral("bob@x.example"), QStringLiteral("Cy Co"),
                                              QStringLiteral("Hara, Ann")}));
    EXPECT_EQ(column(F::ContactOn),
              (QStringList{QStringLiteral("None"), QStringLiteral("2024-02-29"), QStringLiteral("None")}));
    EXPECT_EQ(column(F::Effective), (QStringList{QString(), QStringLiteral("2024-05-06"), QStringLiteral("2024-05-06")}));
    QStringList cyShown;
    for (int c = 0; c < MemberListRow::ColumnCount; ++c)
        cyShown << list()->data(list()->index(1, c)).toString();
    EXPECT_EQ(cyShown, (QStringList{QStringLiteral("cy@x.example"), QStringLiteral("x.example"),
                                    QStringLiteral("2024-02-29"), QStringLiteral("Cy Co"), QStringLiteral("1 Quay"),
                                    QStringLiteral("Tessaline"), QStringLiteral("TS"), QStringLiteral("HL"),
                                    QStringLiteral("99"), QStringLiteral("2024-05-06"), QStringLiteral("1"),
                                    QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), cy}));
    EXPECT_TRUE(window->ListView1->isColumnHidden(MemberListRow::Account));
    EXPECT_FALSE(list()->data(list()->index(0, 0), Qt::DecorationRole).value<QIcon>().isNull());

    for (const QString &key : {empty, QStringLiteral("x' OR '1'='1"), RootNodeKey}) {
        window->LoadList(key);
        EXPECT_EQ(list()->rowCount(), 0);
        EXPECT_EQ(window->statusText(), QStringLiteral("Count: 0"));
    }
}

TEST_F(MemberListWindow, TheMasterListShowsEveryContactKeyedByAccountSinceItWasAdded)
{
    const QString ann = addContact(QStringLiteral("ann@x.example"), [](qdclients &c) {
        c.RecordAddedDate = QDateTime(QDate(2023, 7, 1), QTime(10, 0));
    });
    const QString bob = addContact(QStringLiteral("bob@x.example"));
    setNull("qdclients", "RecordAddedDate", bob);
    window->LoadMasterList();
    EXPECT_EQ(caption(MemberListRow::Effective), QStringLiteral("Since"));
    EXPECT_EQ(column(F::Key), (QStringList{ann, bob}));
    EXPECT_EQ(column(F::Effective), (QStringList{QStringLiteral("2023-07-01"), QStringLiteral("1899-12-30")}));
    EXPECT_EQ(window->statusText(), QStringLiteral("Count: 2"));

    // The account asked for is selected, whatever its case.
    window->LoadMasterList(bob.toLower());
    const QModelIndexList selected = window->ListView1->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(cell(selected.first().row(), F::Account), bob);
}

TEST_F(MemberListWindow, AClickedColumnSortsAsTextWithoutRegardToCaseAndStaysForLaterFills)
{
    const QString spring = addCampaign(QStringLiteral("Spring"));
    for (const auto &[email, city] : {std::pair{"a@x", "beta"}, std::pair{"b@x", "Alpha"}, std::pair{"c@x", "gamma"},
                                      std::pair{"d@x", "alpha"}})
        addMember(addContact(QLatin1String(email), [c = QLatin1String(city)](qdclients &r) { r.city = c; }), spring);
    window->LoadMarketingCampaigns();
    window->SetCurrentNodeByKey(spring);
    window->ListView1->selectionModel()->select(list()->index(0, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);

    clickHeader(MemberListRow::City);
    EXPECT_EQ(column(F::City), (QStringList{QStringLiteral("Alpha"), QStringLiteral("alpha"), QStringLiteral("beta"),
                                            QStringLiteral("gamma")}));
    // The selected row moved with its row.
    const QModelIndexList selected = window->ListView1->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(cell(selected.first().row(), F::Email), QStringLiteral("a@x"));

    clickHeader(MemberListRow::City); // never descending
    window->LoadList(spring);
    EXPECT_EQ(column(F::Email),
              (QStringList{QStringLiteral("b@x"), QStringLiteral("d@x"), QStringLiteral("a@x"), QStringLiteral("c@x")}));
}

TEST_F(MemberListWindow, ThePopupEnablesByRowsAndList)
{
    const QStringList alwaysEnabled = {
        QStringLiteral("mnuListMemberOps_NewContact"),    QStringLiteral("mnuListMemberOps_SendPreset"),
        QStringLiteral("mnuListMemberOps_SendBulk"),      QStringLiteral("mnuListMemberOps_SendQuickText"),
        QStringLiteral("mnuListMemberOps_SendByOutlook"), QStringLiteral("mnuListMemberOps_SendByDefault"),
        QStringLiteral("mnuListMemberOps_Import")};
    const auto without = [](QStringList all, const QStringList &gone) {
        for (const QString &g : gone)
            all.removeAll(g);
        return all;
    };
    makeEveryCommandAvailable();
    QStringList every;
    for (QAction *a : window->mnuListMemberOps->actions())
        if (!a->isSeparator())
            every << a->objectName();

    const QString spring = addCampaign(QStringLiteral("Spring"));
    window->LoadMarketingCampaigns();
    window->SetCurrentNodeByKey(spring);
    QStringList expected = alwaysEnabled;
    expected.insert(6, QStringLiteral("mnuListMemberOps_Paste"));
    EXPECT_EQ(enabledMemberEntries(), expected);

    addMember(addContact(QStringLiteral("ann@x.example")), spring);
    window->SetCurrentNodeByKey(spring);
    EXPECT_EQ(enabledMemberEntries(), every);

    window->SetCurrentNodeByKey(MasterListKey);
    ASSERT_EQ(list()->rowCount(), 1);
    EXPECT_EQ(enabledMemberEntries(),
              without(every, {QStringLiteral("mnuListMemberOps_Cut"), QStringLiteral("mnuListMemberOps_Paste"),
                              QStringLiteral("mnuListMemberOps_CampaignSpecific")}));
}

TEST_F(MemberListWindow, ADoubleClickRunsMemberProperties)
{
    addContact(QStringLiteral("ann@x.example"));
    window->SetCurrentNodeByKey(MasterListKey);
    makeEveryCommandAvailable();
    QCoreApplication::processEvents(); // the view lays its rows out
    const QRect rowRect = window->ListView1->visualRect(list()->index(0, 0));
    // A hand's double click: a click, then the second press that makes it double.
    QTest::mouseClick(window->ListView1->viewport(), Qt::LeftButton, {}, rowRect.center());
    QTest::mouseDClick(window->ListView1->viewport(), Qt::LeftButton, {}, rowRect.center());
    EXPECT_EQ(runs.value(QStringLiteral("mnuListMemberOps_Properties")), 1);
}
