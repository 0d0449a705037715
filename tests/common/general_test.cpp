/*
 * Tests GeneralModule helpers under CommonFixture: path splitting, variant null helpers and
 * locale-dependent short dates. It also covers the overwrite prompt and message boxes, whose
 * questions DialogScript answers in order and records, plus centering and text selection on shown
 * widgets.
 */
#include "tests/support/DialogScript.h"
#include "common/GeneralModule.h"
#include "tests/support/CommonFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

using General = CommonFixture;

TEST_F(General, PathPartsSplitAtSlashOnly)
{
    struct Case {
        // Only a forward slash splits. A backslash path, a file directly under the root and a bare
        // name all give an empty folder and an empty name, and a trailing slash gives an empty
        // name.
        const char *path, *folder, *name;
    } cases[] = {
        {"/data/list.txt", "/data", "list.txt"},
        {"/home/ann/a:b/c.txt", "/home/ann/a:b", "c.txt"},
        {"C:\\data\\list.txt", "", ""},
        {"/list.txt", "", ""},
        {"list.txt", "", ""},
        {"data/", "data", ""},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GetFolderPart(QString::fromUtf8(c.path)), QString::fromUtf8(c.folder)) << c.path;
        EXPECT_EQ(GetFileNamePart(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
    }
    // The extension is the text after the last dot, and a name with no dot comes back whole.
    EXPECT_EQ(GetFileExtension(QStringLiteral("report.final.htm")), QStringLiteral("htm"));
    EXPECT_EQ(GetFileExtension(QStringLiteral("README")), QStringLiteral("README"));
    EXPECT_EQ(GetFileExtension(QStringLiteral(".htm")), QStringLiteral("htm"));
    EXPECT_EQ(GetFileExtension(QString()), QString());
}

TEST_F(General, NullHelpers)
{
    // NullToZero keeps a numeric string as it is but turns non-numeric text or a null value into
    // 0.
    EXPECT_EQ(NullToZero(QStringLiteral("12")), QVariant(QStringLiteral("12")));
    EXPECT_EQ(NullToZero(QStringLiteral("12a")), QVariant(0));
    EXPECT_EQ(NullToZero(QVariant()), QVariant(0));
    EXPECT_EQ(NullToZero(3.5), QVariant(3.5));

    const QDateTime d(QDate(2004, 3, 5), QTime(10, 0));
    EXPECT_EQ(NullToEmptyDate(d), QVariant(d));
    EXPECT_FALSE(NullToEmptyDate(QStringLiteral("no date")).isValid());
    EXPECT_EQ(FormatDateOrBlank(d, QStringLiteral("yyyy-MM-dd")), QStringLiteral("2004-03-05"));
    EXPECT_EQ(FormatDateOrBlank(QVariant(), QStringLiteral("yyyy-MM-dd")), QString());
    EXPECT_EQ(FormatDateOrBlank(42, QStringLiteral("yyyy-MM-dd")), QString());
    EXPECT_EQ(ToOdbcDateLiteral(d), QStringLiteral("{d '2004-03-05'}"));
    // A value that is not a date still yields the literal form, with an empty date inside.
    EXPECT_EQ(ToOdbcDateLiteral(QStringLiteral("no date")), QStringLiteral("{d ''}"));
    EXPECT_TRUE(ToBooleanVariant(-1));
    EXPECT_FALSE(ToBooleanVariant(0));
}

TEST_F(General, ShortDatesHaveFourDigitYears)
{
    // Reset happens at the end; every check here is an EXPECT, so it runs even when a check fails.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(FormatShortDate(QDate(2004, 3, 5)), QStringLiteral("3/5/2004"));
    EXPECT_EQ(NextDayShortDate(QDateTime(QDate(2004, 12, 31), QTime(23, 0))), QStringLiteral("1/1/2005"));
    // A null value gives today's date, not tomorrow's.
    EXPECT_EQ(NextDayShortDate(QVariant()), FormatShortDate(QDate::currentDate()));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatShortDate(QDate(2004, 3, 5)), QStringLiteral("05.03.2004"));
    QLocale::setDefault(saved);
}

TEST_F(General, ConfirmOverwriteAsksOnlyForAnExistingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.txt"));
    EXPECT_TRUE(ConfirmOverwriteFile(path)); // no file: no question

    // Opening the file for writing is enough to create it, and an empty file still triggers the
    // question.
    QFile(path).open(QIODevice::WriteOnly); // exists, length 0
    DialogScript script;
    // Answers are used in order: the first call gets No and returns false, and the second gets Yes
    // and returns true.
    script.no().yes();
    EXPECT_FALSE(ConfirmOverwriteFile(path));
    EXPECT_TRUE(ConfirmOverwriteFile(path));
    ASSERT_EQ(script.asked().size(), 2);
    EXPECT_EQ(script.asked()[0].text,
              QStringLiteral("A File With The Same Name Already Exists.  Do You Wish To Overwrite?"));
    EXPECT_EQ(script.asked()[0].title, QStringLiteral("Harborlyn Tessaline v1.0"));
}

TEST_F(General, MessageBoxesCarryTheApplicationTitle)
{
    DialogScript script;
    script.ok().ok();
    ShowErrorMessage(QStringLiteral("bad"));
    ShowInfoMessage(QStringLiteral("fine"));
    ASSERT_EQ(script.asked().size(), 2);
    EXPECT_EQ(script.asked()[0].kind, DialogSeam::Kind::Error);
    EXPECT_EQ(script.asked()[1].kind, DialogSeam::Kind::Information);
    for (const auto &r : script.asked())
        EXPECT_EQ(r.title, ApplicationContext::AppTitle);
}

TEST_F(General, CenterFormAndSelectActiveControlText)
{
    QWidget window;
    window.resize(300, 200);
    CenterForm(&window);
    const QRect screen = window.screen()->geometry();
    // Centers are compared in tens of pixels so that small window-frame offsets do not fail the
    // check.
    EXPECT_EQ(window.frameGeometry().center().x() / 10, screen.center().x() / 10);
    EXPECT_EQ(window.frameGeometry().center().y() / 10, screen.center().y() / 10);

    auto *edit = new QLineEdit(QString(2000, u'x'), &window);
    window.show();
    edit->setFocus();
    // The edit only counts as the focus widget once its window is active, which the ASSERT checks
    // before selecting.
    QApplication::setActiveWindow(&window);
    ASSERT_EQ(QApplication::focusWidget(), edit);
    SelectActiveControlText();
    EXPECT_EQ(edit->selectedText().size(), 2000); // all of it, not the first 1024
}
