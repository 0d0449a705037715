#include "common/GeneralModule.h"
#include "tests/editor/EditorFixture.h"

#include <QTest>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class EditorFiles : public EditorFixture
{
protected:
    frmDocument *newDocument(const QString &subject = QStringLiteral("Hello"))
    {
        if (!frame)
            newFrame();
        run(QStringLiteral("mnuFile_New"));
        frmDocument *d = frame->activeDocument();
        QTest::keyClicks(d->txtSubject, subject);
        return d;
    }
    // Saves the active document to a new file through the Save dialog.
    void saveAs(const QString &path)
    {
        DialogScript script;
        script.file(path);
        run(QStringLiteral("mnuFile_Save"));
    }
};

// While it lives, files in a folder cannot be made or replaced: the folder
// is read-only, and a test running as root works as an ordinary user.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &folder) : m_folder(folder)
    {
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                            | QFile::ReadOther | QFile::ExeOther);
        if (geteuid() == 0) {
            const passwd *nobody = getpwnam("nobody");
            m_droppedRoot = nobody && seteuid(nobody->pw_uid) == 0;
        }
    }
    ~ReadOnlyFolder()
    {
        if (m_droppedRoot) {
            EXPECT_EQ(seteuid(0), 0);
        }
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private:
    QString m_folder;
    bool m_droppedRoot = false;
};

TEST_F(EditorFiles, ANewDocumentSavesItsHeaderAndBodyAsTheFileAndIsListedFirst)
{
    frmDocument *d = newDocument();
    DialogScript script;
    script.file(filePath(QStringLiteral("hello.txt")));
    run(QStringLiteral("mnuFile_Save"));
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].title, QStringLiteral("Save Message"));
    EXPECT_TRUE(script.asked()[0].value.endsWith(QLatin1String("/New Message 1")));
    EXPECT_EQ(script.asked()[0].selectedFilter, QStringLiteral("Text Files (*.txt)"));
    EXPECT_EQ(read(filePath(QStringLiteral("hello.txt"))),
              QByteArray("[HEADER]\r\nContent-Type: text/plain;\r\nSubject: Hello\r\n[/HEADER]\r\n"));
    EXPECT_EQ(d->caption(), filePath(QStringLiteral("hello.txt")));
    EXPECT_FALSE(d->Changed());
    EXPECT_EQ(mruSettings(), (QStringList{filePath(QStringLiteral("hello.txt")), "", "", ""}));
    EXPECT_EQ(frame->commands().action(QStringLiteral("mnuFile_mru1"))->text(), QStringLiteral("hello.txt"));

    // Saved again, no dialog: the file is written where it is.
    d->rtfText->insertPlainText(QStringLiteral("Grüße €"));
    run(QStringLiteral("mnuFile_Save"));
    EXPECT_TRUE(read(filePath(QStringLiteral("hello.txt"))).endsWith(QString(QStringLiteral("[/HEADER]\r\nGrüße €")).toUtf8()));
}

TEST_F(EditorFiles, AFileOpenedAndSavedAgainKeepsEveryByte)
{
    const QByteArray bytes("[HEADER]\r\nMailAccount: shop@x.com\r\nContent-Type: text/html;\r\n"
                           "Subject: Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\r\nFriendly: The Shop\r\nReply-To: r@x.com\r\n"
                           "Sensitivity: Private\r\nX-Priority: 3\r\nDisposition-Notification-To: b@x.com\r\n"
                           "X-Campaign: Spring: 2024\r\nAttach: /m/a b.pdf\r\nInline: /m/c.png,c1\r\n"
                           "Replace: FIRST\r\n[/HEADER]\r\n<p>Dear <!--FIRST--></p>\r\n\r\n<p>\xE2\x82\xAC 5</p>");
    const QString path = write(QStringLiteral("offer.htm"), bytes);
    newFrame();
    frmDocument *d = frame->OpenDocumentFile(path);
    EXPECT_EQ(d->Subject(), QStringLiteral("Grüße €"));
    d->rtfText->insertPlainText(QStringLiteral("x"));
    d->rtfText->textCursor().deletePreviousChar();
    EXPECT_TRUE(d->Changed());
    run(QStringLiteral("mnuFile_Save"));
    EXPECT_EQ(read(path), bytes);
}

TEST_F(EditorFiles, ASaveNeedsASubjectAndAsksBeforeReplacingAFile)
{
    frmDocument *d = newDocument(QStringLiteral("   "));
    {
        DialogScript script;
        script.ok();
        run(QStringLiteral("mnuFile_Save"));
        EXPECT_EQ(script.prompts(), QStringList{QStringLiteral("Cannot Save Document.  A Subject Must Be Specified.")});
    }
    d->setSubject(QStringLiteral("Hello"));
    run(QStringLiteral("mnuMessage_FormatHTML"));
    const QString existing = write(QStringLiteral("old.htm"), "old text");
    {
        DialogScript script;
        script.file(existing).no();
        run(QStringLiteral("mnuFile_Save"));
        EXPECT_EQ(script.asked()[0].selectedFilter, QStringLiteral("HTML Files (*.htm)"));
        EXPECT_EQ(script.prompts(), QStringList{QStringLiteral("File Already Exists.  Do You Wish To Overwrite?")});
        EXPECT_EQ(read(existing), QByteArray("old text"));
        EXPECT_TRUE(d->FileName.isEmpty());
    }
    DialogScript script;
    script.file(existing).yes();
    run(QStringLiteral("mnuFile_Save"));
    EXPECT_TRUE(read(existing).startsWith("[HEADER]\r\nContent-Type: text/html;\r\n"));
}

TEST_F(EditorFiles, AFailedSaveLeavesTheOldFileAndTheDocumentAsTheyWere)
{
    QDir(files.path()).mkdir(QStringLiteral("locked"));
    const QString path = filePath(QStringLiteral("locked/offer.txt"));
    write(QStringLiteral("locked/offer.txt"), "[HEADER]\r\nSubject: Old\r\n[/HEADER]\r\nold body");
    newFrame();
    frmDocument *d = frame->OpenDocumentFile(path);
    QTest::keyClicks(d->rtfText, QStringLiteral("new "));
    QFile::setPermissions(files.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther);
    {
        ReadOnlyFolder locked(QFileInfo(path).path());
        DialogScript script;
        script.ok();
        run(QStringLiteral("mnuFile_Save"));
        ASSERT_EQ(script.prompts().size(), 1);
        EXPECT_TRUE(script.prompts()[0].startsWith(QStringLiteral("Error Saving Document ") + path));
    }
    EXPECT_EQ(read(path), QByteArray("[HEADER]\r\nSubject: Old\r\n[/HEADER]\r\nold body"));
    EXPECT_TRUE(d->Changed());
    EXPECT_EQ(mruSettings(), (QStringList{"", "", "", ""}));
    // Closing asks, the save fails again, and the window stays.
    {
        ReadOnlyFolder locked(QFileInfo(path).path());
        DialogScript script;
        script.yes().ok();
        EXPECT_FALSE(frame->mdiArea->currentSubWindow()->close());
    }
    EXPECT_EQ(frame->documents().size(), 1);
}

TEST_F(EditorFiles, SaveAsAsksOnlyForAnotherFileThatExistsAndLetterCaseCounts)
{
    const QString lower = write(QStringLiteral("offer.txt"), "lower");
    newDocument();
    saveAs(filePath(QStringLiteral("mine.txt")));
    struct Case {
        const char *name;
        QString chosen;
        bool asked;
    };
    const Case cases[] = {
        {"its own name", filePath(QStringLiteral("mine.txt")), false},
        {"a new name", filePath(QStringLiteral("Offer.txt")), false},
        {"another file", lower, true},
    };
    for (const Case &c : cases) {
        DialogScript script;
        script.file(c.chosen);
        if (c.asked)
            script.no();
        run(QStringLiteral("mnuFile_SaveAs"));
        EXPECT_EQ(script.asked()[0].selectedFilter, QStringLiteral("All Files (*)")) << c.name;
        EXPECT_EQ(script.prompts().size(), c.asked ? 1 : 0) << c.name;
    }
    EXPECT_EQ(read(lower), QByteArray("lower"));
    EXPECT_EQ(frame->activeDocument()->FileName, filePath(QStringLiteral("Offer.txt")));
    EXPECT_EQ(mruSettings(), (QStringList{filePath(QStringLiteral("Offer.txt")), filePath(QStringLiteral("mine.txt")), "", ""}));
}

TEST_F(EditorFiles, TheRecentFilesKeepTheFourNewestAndAResaveMovesToTheTop)
{
    newFrame();
    for (int i = 1; i <= 5; ++i) {
        newDocument(QStringLiteral("Message %1").arg(i));
        saveAs(filePath(QStringLiteral("m%1.txt").arg(i)));
    }
    const auto f = [this](int i) { return filePath(QStringLiteral("m%1.txt").arg(i)); };
    EXPECT_EQ(mruSettings(), (QStringList{f(5), f(4), f(3), f(2)}));
    // The third newest saved again moves to the top.
    frame->OpenDocumentFile(f(3));
    run(QStringLiteral("mnuFile_Save"));
    EXPECT_EQ(mruSettings(), (QStringList{f(3), f(5), f(4), f(2)}));

    // The next start lists them; choosing one opens it, and only a save moves it.
    newFrame();
    QStringList shown;
    for (int row = 1; row <= 4; ++row)
        shown << frame->commands().action(QStringLiteral("mnuFile_mru%1").arg(row))->text();
    EXPECT_EQ(shown, (QStringList{"m3.txt", "m5.txt", "m4.txt", "m2.txt"}));
    EXPECT_EQ(frame->dialogFileName, f(3));
    run(QStringLiteral("mnuFile_mru3"));
    EXPECT_EQ(frame->activeDocument()->FileName, f(4));
    EXPECT_EQ(mruSettings(), (QStringList{f(3), f(5), f(4), f(2)}));
}

TEST_F(EditorFiles, AnEmptyListHidesItsRuleAndAnAmpersandIsShown)
{
    newFrame();
    QAction *rule = frame->findChild<QAction *>(QStringLiteral("mnuFile_mru0"));
    EXPECT_FALSE(rule->isVisible());
    EXPECT_FALSE(frame->commands().action(QStringLiteral("mnuFile_mru1"))->isVisible());
    frame->AddMRUFile(filePath(QStringLiteral("Smith & Sons.txt")));
    frame->DisplayMRUFiles();
    EXPECT_TRUE(rule->isVisible());
    EXPECT_EQ(frame->commands().action(QStringLiteral("mnuFile_mru1"))->text(), QStringLiteral("Smith && Sons.txt"));
    EXPECT_FALSE(frame->commands().action(QStringLiteral("mnuFile_mru2"))->isVisible());
}

TEST_F(EditorFiles, SaveTextOnlyWritesTheBodyAloneAndLeavesTheDocument)
{
    frmDocument *d = newDocument();
    saveAs(filePath(QStringLiteral("full.txt")));
    d->rtfText->setPlainText(QStringLiteral("one\ntwo"));
    DialogScript script;
    script.file(filePath(QStringLiteral("full.txt"))).yes();
    run(QStringLiteral("mnuFile_SaveTextOnly"));
    EXPECT_EQ(script.asked()[0].title, QStringLiteral("Save As Text Only File"));
    EXPECT_EQ(script.prompts(), QStringList{QStringLiteral("File Already Exists.  Do You Wish To Overwrite?")});
    EXPECT_EQ(read(filePath(QStringLiteral("full.txt"))), QByteArray("one\r\ntwo"));
    EXPECT_EQ(d->FileName, filePath(QStringLiteral("full.txt")));
    EXPECT_TRUE(d->Changed());
}

// A no-break space is text like any other: the saved file, the text-only
// copy and the message a test send takes keep it, whether the opened file
// held it or the user typed it.
TEST_F(EditorFiles, NoBreakSpacesAreKeptInWhatIsSavedAndSent)
{
    const QByteArray head("[HEADER]\r\nContent-Type: text/plain;\r\nSubject: Hello\r\n[/HEADER]\r\n");
    struct Case {
        const char *name;
        QByteArray body; // as the file holds it, CR LF line ends and UTF-8
        std::function<frmDocument *(const QString &path, const QByteArray &file)> make;
    };
    const Case cases[] = {
        {"opened", "Price:\xC2\xA0" "5\xC2\xA0\xE2\x82\xAC\r\n\r\n\xC2\xA0indented\r\nend\xC2\xA0",
         [this](const QString &, const QByteArray &file) {
             frmDocument *d = frame->OpenDocumentFile(write(QStringLiteral("opened.txt"), file));
             d->rtfText->insertPlainText(QStringLiteral("x"));
             d->rtfText->textCursor().deletePreviousChar();
             return d;
         }},
        // Longer than the pieces a save writes, a character of two UTF-16
        // units standing across a piece's end.
        {"long", QByteArray(65535, 'x') + "\xF0\x9F\x98\x80\xC2\xA0\r\nend",
         [this](const QString &, const QByteArray &file) {
             frmDocument *d = frame->OpenDocumentFile(write(QStringLiteral("long.txt"), file));
             d->rtfText->insertPlainText(QStringLiteral("x"));
             d->rtfText->textCursor().deletePreviousChar();
             return d;
         }},
        {"typed", "a\xC2\xA0" "b\r\n\xC2\xA0 c\xC2\xA0",
         [this](const QString &path, const QByteArray &) {
             frmDocument *d = newDocument();
             QTest::keyClicks(d->rtfText, QStringLiteral("a\u00A0b"));
             QTest::keyClick(d->rtfText, Qt::Key_Return);
             QTest::keyClicks(d->rtfText, QStringLiteral("\u00A0 c"));
             saveAs(path);
             QTest::keyClicks(d->rtfText, QStringLiteral("\u00A0"));
             return d;
         }},
    };
    newFrame();
    for (const Case &c : cases) {
        const QString path = filePath(QLatin1String(c.name) + QStringLiteral(".txt"));
        frmDocument *d = c.make(path, head + c.body);
        ASSERT_TRUE(d->Changed()) << c.name;
        run(QStringLiteral("mnuFile_Save"));
        EXPECT_EQ(read(path), head + c.body) << c.name;
        EXPECT_EQ(d->CreateMessage().toUtf8(), head + c.body) << c.name;
        const QString textOnly = filePath(QLatin1String(c.name) + QStringLiteral("-body.txt"));
        DialogScript script;
        script.file(textOnly);
        run(QStringLiteral("mnuFile_SaveTextOnly"));
        EXPECT_EQ(read(textOnly), c.body) << c.name;
    }
}

// The body box costs by the line: a message of more lines than
// "EditorLineLimit" is refused as a file over the size limit is, the
// document it would have gone into left as it was; an inserted text file
// counts with the lines already there.
TEST_F(EditorFiles, AMessageOfMoreLinesThanTheLimitIsRefused)
{
    struct Limit {
        Limit() { Settings::EditorLineLimit.setValue(QStringLiteral("3")); }
        ~Limit() { Settings::EditorLineLimit.setValue(QString()); }
    } limit;
    const QByteArray head("[HEADER]\r\nSubject: Lines\r\n[/HEADER]\r\n");
    const QString three = write(QStringLiteral("three.txt"), head + "one\r\ntwo\rthree"); // a CR LF pair is one break
    const QString four = write(QStringLiteral("four.txt"), head + "one\r\ntwo\r\nthree\r\n"); // then an empty line
    frmDocument *d = newDocument(QStringLiteral("Typed"));
    DialogScript script;
    script.file(four).ok();
    run(QStringLiteral("mnuFile_Open"));
    EXPECT_EQ(script.prompts().last(), QStringLiteral("Cannot Open File %1.  Message file too long: %1 (the limit is 3 "
                                                      "lines, setting \"EditorLineLimit\")").arg(four));
    EXPECT_EQ(frame->documents(), QList<frmDocument *>{d});
    EXPECT_EQ(d->Subject(), QStringLiteral("Typed"));
    EXPECT_TRUE(d->FileName.isEmpty());

    script.file(three);
    run(QStringLiteral("mnuFile_Open"));
    EXPECT_EQ(d->FileName, three);
    EXPECT_EQ(d->rtfText->document()->blockCount(), 3);
    const QString part = write(QStringLiteral("part.txt"), "\r\nmore");
    script.file(part).ok();
    run(QStringLiteral("mnuInsert_TextFile"));
    EXPECT_EQ(script.prompts().last(), QStringLiteral("Cannot Insert File %1.  The Message Would Hold More Than 3 Lines, "
                                                      "The Limit Set By EditorLineLimit.").arg(part));
    EXPECT_EQ(d->rtfText->document()->blockCount(), 3);

    // A limit that is no positive whole number is the default.
    Settings::EditorLineLimit.setValue(QStringLiteral("-1"));
    script.file(four);
    run(QStringLiteral("mnuFile_Open"));
    EXPECT_EQ(frame->activeDocument()->FileName, four);
}

TEST_F(EditorFiles, OpenStartsInTheDocumentsFolderThenInTheLastFilesFolder)
{
    const QString path = write(QStringLiteral("offer.txt"), "[HEADER]\r\nSubject: Offer\r\n[/HEADER]\r\n");
    newFrame();
    {
        DialogScript script;
        script.cancel();
        run(QStringLiteral("mnuFile_Open"));
        EXPECT_EQ(script.asked()[0].value, GetMyDocumentsFolder());
        EXPECT_TRUE(frame->documents().isEmpty());
    }
    DialogScript script;
    script.file(path);
    run(QStringLiteral("mnuFile_Open"));
    EXPECT_EQ(frame->activeDocument()->Subject(), QStringLiteral("Offer"));
    run(QStringLiteral("mnuFile_New"));
    script.cancel();
    run(QStringLiteral("mnuFile_Open"));
    EXPECT_EQ(script.asked().last().value, files.path());
    EXPECT_EQ(script.asked().last().title, QStringLiteral("Open"));
}

TEST_F(EditorFiles, ExitClosesEveryDocumentAfterItsQuestion)
{
    newDocument(QStringLiteral("Keep me"));
    DialogScript script;
    script.yes().cancel(); // the save is cancelled: nothing closes
    run(QStringLiteral("mnuFileExit"));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->documents().size(), 1);
    script.no();
    run(QStringLiteral("mnuFileExit"));
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(frame->documents().isEmpty() || !frame->documents().first()->isVisible());
}

} // namespace
