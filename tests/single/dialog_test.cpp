#include "tests/single/SingleFixture.h"

#include "hbQDSupport/core/AppPaths.h"
#include "single/SingleModule.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QScreen>

namespace {

QString iconOf(const frmDialog &dialog)
{
    return dialog.Image1->property("iconKey").toString();
}

using Module = SingleFixture;

} // namespace

TEST(ConfirmDialog, AQuestionHasYesAndNoANoticeOneOkAndTheWidthFollowsTheMessage)
{
    frmDialog question;
    EXPECT_EQ(question.Response(), frmDialog::ResponseNo);
    EXPECT_EQ(iconOf(question), QStringLiteral("question"));
    EXPECT_EQ(question.cmdYes->text(), QStringLiteral("&Yes"));
    EXPECT_EQ(question.cmdNo->text(), QStringLiteral("&No"));
    const QSize loaded = question.size();
    question.setMessage(QStringLiteral("Short"));
    const QSize shortSize = question.size();
    question.setMessage(QString(300, u'W'));
    EXPECT_GT(question.width(), shortSize.width());
    EXPECT_EQ(question.height(), loaded.height()); // the height never changes
    const QSize sized = question.size();
    question.setTitle(QStringLiteral("Confirm Action"));
    EXPECT_EQ(question.size(), sized);
    EXPECT_EQ(question.windowTitle(), QStringLiteral("Confirm Action"));
    // The pair of buttons is centred along the bottom.
    const int pairCentre = (question.cmdYes->geometry().left() + question.cmdNo->geometry().right()) / 2;
    EXPECT_LE(std::abs(pairCentre - question.width() / 2), 3);

    frmDialog notice;
    notice.setMode(1);
    notice.setMessage(QStringLiteral("Data Has Been Saved."));
    EXPECT_EQ(iconOf(notice), QStringLiteral("information"));
    EXPECT_EQ(notice.cmdYes->text(), QStringLiteral("OK"));
    EXPECT_TRUE(notice.cmdNo->isHidden());
}

TEST(ConfirmDialog, OnlyYesAnswersYesNoAndTheFrameLeaveNo)
{
    struct Case {
        const char *name;
        std::function<void(frmDialog &)> act;
        int expected;
    };
    const Case cases[] = {
        {"yes", [](frmDialog &d) { QTest::mouseClick(d.cmdYes, Qt::LeftButton); }, frmDialog::ResponseYes},
        {"no", [](frmDialog &d) { QTest::mouseClick(d.cmdNo, Qt::LeftButton); }, frmDialog::ResponseNo},
        {"the frame", [](frmDialog &d) { d.close(); }, frmDialog::ResponseNo},
        {"escape", [](frmDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); }, frmDialog::ResponseNo},
    };
    for (const Case &c : cases) {
        frmDialog dialog;
        dialog.setMessage(QStringLiteral("Sure?"));
        dialog.show();
        c.act(dialog);
        EXPECT_FALSE(dialog.isVisible()) << c.name;
        EXPECT_EQ(dialog.Response(), c.expected) << c.name;
    }
}

TEST(ConfirmDialog, ADialogThatWouldNotFitOverItsAnchorStaysCentredOnTheScreen)
{
    QWidget anchor;
    anchor.resize(500, 440);
    anchor.show();
    const QRect screen = anchor.screen()->geometry();
    anchor.move(screen.x() - 300, screen.y() + 100); // over the left edge
    QRect at;
    DialogScript script;
    script.window([&at](QDialog *d) {
        at = QRect(d->frameGeometry().topLeft(), d->size());
        QTest::mouseClick(static_cast<frmDialog *>(d)->cmdYes, Qt::LeftButton);
    });
    EXPECT_TRUE(SingleModule::ConfirmAction(QStringLiteral("Sure?"), &anchor));
    // Centred for its design size, where loading put it.
    EXPECT_EQ(at.top(), screen.y() + (screen.height() - at.height()) / 2);
}

TEST_F(Module, AMissingDatabaseIsNeverMadeTheUserIsToldAndNoWindowOpens)
{
    ApplicationContext::DbConnection()->Close();
    struct Case {
        const char *name;
        QString data;
        QString missing;
    };
    const QString defaultFile = AppPaths::dataFolder() + QStringLiteral("/qdcompanion.mdb");
    QFile::remove(defaultFile);
    const Case cases[] = {
        {"a named file", files.filePath(QStringLiteral("gone.mdb")), files.filePath(QStringLiteral("gone.mdb"))},
        {"the default file", QString(), defaultFile},
    };
    for (const Case &c : cases) {
        Settings::Data.setValue(c.data);
        DialogScript script;
        script.ok();
        EXPECT_FALSE(SingleModule::Main()) << c.name;
        EXPECT_EQ(script.prompts(),
                  QStringList{"Error Opening Database .  Please Start The Main Tessaline Campaign Application And "
                              "Set It There."})
            << c.name;
        EXPECT_EQ(script.asked().value(0).kind, DialogSeam::Kind::Error) << c.name;
        EXPECT_FALSE(QFile::exists(c.missing)) << c.name;
        for (QWidget *w : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<frmSingle1 *>(w)) << c.name;
    }
}

TEST_F(Module, TheProgramOpensTheMainProgramsDatabaseAndShowsItsWindow)
{
    addAccount(QStringLiteral("shop@x.com"), QString(), 1);
    ApplicationContext::DbConnection()->Close();
    Settings::Data.setValue(db.path());
    ASSERT_TRUE(SingleModule::Main());
    frmSingle1 *shown = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *single = qobject_cast<frmSingle1 *>(w); single && single->isVisible())
            shown = single;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->cmbMailAccounts->currentText(), QStringLiteral("shop@x.com"));
    EXPECT_TRUE(ApplicationContext::AppTitle.startsWith(QStringLiteral("Harborlyn Tessaline v")));
    EXPECT_TRUE(ApplicationContext::UserFontName.isEmpty());
    QPointer<frmSingle1> closing(shown);
    shown->close(); // the window goes with its closing
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
}
