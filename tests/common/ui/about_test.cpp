#include "common/ui/frmAbout.h"
#include "common/ApplicationContext.h"
#include "hbQDSupport/core/AppPaths.h"
#include "common/ProgramVersion.h"
#include "tests/support/DialogScript.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(About, ShowsProductVersionAndCopyrightOpensMaximised)
{
    EXPECT_EQ(frmAbout::productAndVersion(QStringLiteral("Harborlyn Tessaline"), 2, 2, 1000),
              QStringLiteral("Harborlyn Tessaline v.2.2.1000"));
    EXPECT_EQ(frmAbout::productAndVersion(QStringLiteral("P"), 3, 0, 7), QStringLiteral("P v.3.0.7"));

    frmAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(about.lblAppName->text(),
              frmAbout::productAndVersion(ProgramVersion::productName(), ProgramVersion::majorVersion(),
                                          ProgramVersion::minorVersion(), ProgramVersion::revision()));
    EXPECT_EQ(about.lblCopyright->text(), ProgramVersion::legalCopyright());
    EXPECT_EQ(about.Label1->text(), QStringLiteral("Software License:"));
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_TRUE(about.isMaximized());
    // Without an alternate picture the standard header shows: the logo, the
    // product name beside it and the two lines beneath.
    EXPECT_TRUE(about.picShip->isVisible());
    EXPECT_EQ(about.picTitle->text(), ProgramVersion::productName());
    EXPECT_EQ(about.picTitle->x(), about.picShip->width());
    EXPECT_EQ(about.picTitle->x() + about.picTitle->width(), about.width());
    EXPECT_EQ(about.LineTitleGray->y(), about.picTitle->height() + 2);
    EXPECT_EQ(about.LineTitleWhite->y(), about.LineTitleGray->y() + 1);
    EXPECT_FALSE(about.altPic->isVisible());
    EXPECT_EQ(about.CommandOK->x() + about.CommandOK->width(), about.width() - 10);
    EXPECT_EQ(about.CommandOK->y() + about.CommandOK->height(), about.height() - 10);
}

TEST(About, LicenceTextComesFromTheNamedFileAsItIs)
{
    const QDir resources(AppPaths::resourcesFolder());
    struct Case {
        const char *name;
        QString licenseFile;
        QByteArray bytes; // written to the file the box should read, if any
        QString shown;
    };
    const Case cases[] = {
        {"blank means lic.txt", QString(), "general licence\r\nsecond line", "general licence\nsecond line"},
        {"spaces mean lic.txt", QStringLiteral("   "), "general licence", "general licence"},
        {"empty file", QStringLiteral("about-empty.txt"), "", ""},
        {"Windows-1252 bytes", QStringLiteral("about-1252.txt"), "caf\xe9 \x93quoted\x94\r\n", "caf\u00e9 \u201cquoted\u201d\n"},
        {"missing file", QStringLiteral("about-missing.txt"), QByteArray(), QString()},
    };
    for (const Case &c : cases) {
        const QString file = c.licenseFile.trimmed().isEmpty() ? QStringLiteral("lic.txt") : c.licenseFile;
        if (!c.bytes.isNull())
            writeTestFile(resources, file, c.bytes);
        frmAbout about;
        about.LicenseFile = c.licenseFile;
        about.LoadData();
        EXPECT_EQ(about.txtLicense->toPlainText(), c.shown) << c.name;
        QFile::remove(resources.filePath(file));
    }
    frmAbout shipped;
    shipped.LicenseFile = QStringLiteral("tsllic.txt");
    shipped.LoadData();
    EXPECT_TRUE(shipped.txtLicense->toPlainText().startsWith(QStringLiteral("Harborlyn Tessaline - Licence Agreement")));
}

TEST(About, TheKeyboardCannotChangeTheLicence)
{
    frmAbout about;
    about.LicenseFile = QStringLiteral("tsllic.txt");
    about.LoadData();
    const QString text = about.txtLicense->toPlainText();
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    about.txtLicense->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTest::keyClicks(about.txtLicense, QStringLiteral("typed"));
    QTest::keyClick(about.txtLicense, Qt::Key_Delete);
    QTest::keyClick(about.txtLicense, Qt::Key_Backspace);
    QTest::keyClick(about.txtLicense, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(about.txtLicense, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(about.txtLicense->toPlainText(), text);
}

TEST(About, TheOpenerShowsTheHeaderPictureAndTheProgramsLicence)
{
    ApplicationContext::HeaderImagesPath = AppPaths::resourcesFolder() + QStringLiteral("/headerimages/");
    ApplicationContext::HeaderColor = QColor(35, 116, 172);
    DialogScript script;
    script.window([](QDialog *dialog) {
        auto *about = qobject_cast<frmAbout *>(dialog);
        ASSERT_TRUE(about);
        EXPECT_TRUE(about->isMaximized());
        EXPECT_TRUE(about->altPic->isVisible());
        EXPECT_FALSE(about->altPic->pixmap().isNull());
        EXPECT_FALSE(about->picShip->isVisible() || about->picTitle->isVisible());
        EXPECT_EQ(about->altPic->palette().color(QPalette::Window), QColor(35, 116, 172));
        EXPECT_TRUE(about->txtLicense->toPlainText().startsWith(QStringLiteral("Harborlyn Tessaline")));
        QTest::mouseClick(about->CommandOK, Qt::LeftButton);
    });
    openAboutBox(nullptr);

    // A header picture that does not load: only the background colour.
    script.window([](QDialog *dialog) {
        auto *about = qobject_cast<frmAbout *>(dialog);
        EXPECT_TRUE(about->altPic->isVisible());
        EXPECT_TRUE(about->altPic->pixmap().isNull());
        EXPECT_FALSE(about->picShip->isVisible());
        dialog->close();
    });
    openAboutBox(nullptr, QStringLiteral("tsllic.txt"), QStringLiteral("no-such-picture.gif"));
}
