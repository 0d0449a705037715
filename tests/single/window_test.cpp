#include "single/frmDialog.h"
#include "single/frmqdFindItem.h"
#include "tests/single/SingleFixture.h"
#include "tests/support/WindowFit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QToolButton>

namespace {

using SingleWindow = SingleFixture;

// Centred on its screen at the size it loaded with (the frame the platform
// adds on showing is not counted).
bool centred(const QWidget &w)
{
    const QRect screen = w.screen()->geometry();
    return w.frameGeometry().topLeft()
           == QPoint(screen.x() + (screen.width() - w.width()) / 2, screen.y() + (screen.height() - w.height()) / 2);
}

} // namespace

TEST_F(SingleWindow, TheFirstRunOpensCentredOnTheFirstPageWithTheDefaultAccountAndEveryOptionTicked)
{
    addAccount(QStringLiteral("a@x.com"));
    addAccount(QStringLiteral("c@x.com"), QString(), 1);
    addAccount(QStringLiteral("b@x.com"));
    frmSingle1 &w = open();
    EXPECT_TRUE(centred(w));
    EXPECT_EQ(w.width(), 500); // 7500 twips
    EXPECT_EQ(w.currentPage(), 0);
    EXPECT_EQ(w.Frame1->currentIndex(), 0);
    EXPECT_EQ(w.cmbMailAccounts->count(), 3);
    EXPECT_EQ(w.cmbMailAccounts->currentText(), QStringLiteral("c@x.com"));
    EXPECT_FALSE(w.CommandBack->isEnabled());
    EXPECT_FALSE(w.CommandFinish->isEnabled());
    EXPECT_FALSE(w.CommandFinish->toolTip().isEmpty()); // it says why
    EXPECT_TRUE(w.CommandForward->isEnabled());
    EXPECT_TRUE(w.chkSend->isChecked() && w.chkSave->isChecked() && w.chkLog->isChecked());
    EXPECT_TRUE(w.txtEmail->text().isEmpty());
    EXPECT_TRUE(w.txtFileName->text().isEmpty());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Harborlyn Tessaline"));
    EXPECT_EQ(w.property("HelpCode").toString(), QStringLiteral("frmsingle1"));
}

TEST_F(SingleWindow, TheAccountLastSentFromIsPreselectedWhateverItsCaseElseTheDefaultElseNone)
{
    struct Case {
        const char *name;
        QString last;
        bool withAccounts;
        QString expected;
    };
    const Case cases[] = {
        {"last sent, any case", "B@X.COM", true, "b@x.com"},
        {"last sent no longer there", "gone@x.com", true, "c@x.com"},
        {"no accounts", "b@x.com", false, ""},
    };
    for (const Case &c : cases) {
        connection()->Execute(QStringLiteral("DELETE FROM qdsmtpaccounts"));
        if (c.withAccounts) {
            addAccount(QStringLiteral("a@x.com"));
            addAccount(QStringLiteral("b@x.com"));
            addAccount(QStringLiteral("c@x.com"), QString(), 1);
        }
        Settings::LastAccountSent.setValue(c.last);
        frmSingle1 &w = open();
        EXPECT_EQ(w.cmbMailAccounts->currentText(), c.expected) << c.name;
        EXPECT_EQ(w.cmbMailAccounts->currentIndex() == -1, c.expected.isEmpty()) << c.name;
    }
}

TEST_F(SingleWindow, ClosingStoresThePlacementAndTheNextStartRestoresItsLeftAndTop)
{
    frmSingle1 &w = open();
    const QRect screen = w.screen()->geometry();
    w.move(screen.x() + 40, screen.y() + 30);
    w.resize(w.width() + 60, w.height());
    const QRect closed = w.frameGeometry();
    ASSERT_TRUE(w.close());
    EXPECT_EQ(Settings::SingleSendStart.text(), QStringLiteral("%1,%2,%3,%4")
                                                    .arg(closed.x() * 15)
                                                    .arg(closed.y() * 15)
                                                    .arg(closed.width() * 15)
                                                    .arg(closed.height() * 15));

    frmSingle1 &again = open();
    EXPECT_EQ(again.frameGeometry().topLeft(), closed.topLeft());
    EXPECT_EQ(again.width(), 500); // the size is not restored

    // A placement off the screen leaves the window centred.
    Settings::SingleSendStart.setValue(QStringLiteral("%1,3000,7500,6600").arg((screen.right() - 100) * 15));
    frmSingle1 &centredWindow = open();
    EXPECT_TRUE(centred(centredWindow));
}

TEST_F(SingleWindow, NextBuildsTheCheckListOnlyWhenTheAddressOrTheFileChanged)
{
    const QString news = addCampaign(QStringLiteral("News"), 0);
    addCampaign(QStringLiteral("Alpha"), 0);
    addRule(QStringLiteral("/m/offer.txt"), news);
    Settings::LastFileSent.setValue(QStringLiteral("/m/offer.txt"));
    frmSingle1 &w = open();
    EXPECT_EQ(w.txtFileName->text(), QStringLiteral("/m/offer.txt")); // the remembered file

    // A remembered file builds the list without an address.
    next();
    EXPECT_EQ(w.currentPage(), 1);
    EXPECT_TRUE(w.CommandBack->isEnabled());
    EXPECT_FALSE(w.CommandFinish->isEnabled());
    EXPECT_EQ(checkList(), (QStringList{"News [x]", "Alpha [ ]"}));
    next();
    EXPECT_EQ(w.currentPage(), 2);
    EXPECT_FALSE(w.CommandForward->isEnabled());
    EXPECT_TRUE(w.CommandFinish->isEnabled());
    EXPECT_EQ(w.CommandFinish->toolTip(), QStringLiteral("Send The Message"));

    // Back on page 0 without changes: the user's ticks stay.
    tick(QStringLiteral("Alpha"));
    QTest::mouseClick(w.CommandBack, Qt::LeftButton);
    QTest::mouseClick(w.CommandBack, Qt::LeftButton);
    EXPECT_FALSE(w.CommandBack->isEnabled());
    next();
    EXPECT_EQ(checkList(), (QStringList{"News [x]", "Alpha [x]"}));

    // A changed address loads its contact and builds the list again.
    qdclients contact;
    contact.Email = QStringLiteral("ann@x.com");
    contact.Company = QStringLiteral("Ann's");
    save(contact);
    QTest::mouseClick(w.CommandBack, Qt::LeftButton);
    w.txtEmail->setText(QStringLiteral("ann@x.com"));
    next();
    EXPECT_EQ(w.txt[0]->text(), QStringLiteral("Ann's"));
    EXPECT_EQ(checkList(), (QStringList{"Alpha [ ]", "News [ ]"})); // a known contact: no configured campaigns
}

TEST_F(SingleWindow, AnAddressWithBlanksAroundItLoadsItsContact)
{
    const QString news = addCampaign(QStringLiteral("News"), 0);
    qdclients contact;
    contact.Email = QStringLiteral("Bob@X.com");
    contact.Last = QStringLiteral("Stone");
    save(contact);
    qdclientsmrktcmp member;
    member.Account = contact.Account;
    member.CampaignRecID = news;
    save(member);

    frmSingle1 &w = open();
    w.txtEmail->setText(QStringLiteral("bob@x.com "));
    next();
    EXPECT_EQ(w.txt[3]->text(), QStringLiteral("Stone"));
    EXPECT_EQ(checkList(), QStringList{"News [x]"});
}

TEST_F(SingleWindow, AddressesDroppedOnTheRecipientBoxGiveTheFirstOne)
{
    frmSingle1 &w = open();
    // The box's events come to the window's filter (the application would
    // deliver a drop only where a platform drag had entered).
    QObject *filter = &w;
    QMimeData data;
    data.setText(QStringLiteral("from Ann <ann@x.com>, cc bob@x.com"));
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(filter->eventFilter(w.txtEmail, &drop));
    EXPECT_EQ(w.txtEmail->text(), QStringLiteral("ann@x.com"));

    // Text without an address is told by the extractor; the box keeps its text.
    DialogScript script;
    script.ok();
    data.setText(QStringLiteral("nothing here"));
    QDropEvent empty(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    filter->eventFilter(w.txtEmail, &empty);
    EXPECT_EQ(w.txtEmail->text(), QStringLiteral("ann@x.com"));
}

TEST_F(SingleWindow, TheWindowItsContactPickerAndItsQuestionBoxFitA1024By700Screen)
{
    expectFitsSmallScreen(open(), "frmSingle1");
    frmqdFindItem picker;
    picker.show();
    expectFitsSmallScreen(picker, "frmqdFindItem");
    frmDialog question;
    question.setMessage(QStringLiteral("Confirm Sending Message To someone.with.a.long.name@example.com"));
    question.show();
    expectFitsSmallScreen(question, "frmDialog");
}
