#include "tests/editor/EditorFixture.h"

#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QTest>

namespace {

class EditorDocument : public EditorFixture
{
protected:
    frmDocument *newDocument()
    {
        if (!frame)
            newFrame();
        run(QStringLiteral("mnuFile_New"));
        return frame->activeDocument();
    }
    static QStringList entries(const QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
};

TEST_F(EditorDocument, ANewDocumentIsEmptyAndUnchanged)
{
    frmDocument *d = newDocument();
    EXPECT_TRUE(d->FileName.isEmpty());
    EXPECT_FALSE(d->Changed());
    EXPECT_FALSE(d->WordWrap());
    for (qint16 code : {d->ContentType, d->ContentPriority, d->ContentSensitivity, d->ContentReadReceipt})
        EXPECT_EQ(code, 0);
    for (const auto *list : {&d->Attachments(), &d->InlineAttachments(), &d->ReplacementFields(),
                             &d->MessageParameters(), &d->HeaderParameters(), &d->UserDefinedHeaders()})
        EXPECT_TRUE(list->isEmpty());
    EXPECT_EQ(entries(d->cmbMailAccounts), QStringList{QStringLiteral("Default (Recommended)")});
    EXPECT_EQ(d->property("Tag").toString(), QStringLiteral("document"));
}

TEST_F(EditorDocument, TypingChangesTheDocumentAndSettingsDoNot)
{
    struct Case {
        const char *name;
        std::function<void(frmDocument *)> act;
        bool changed;
    };
    const Case cases[] = {
        {"subject", [](frmDocument *d) { QTest::keyClicks(d->txtSubject, QStringLiteral("H")); }, true},
        {"friendly", [](frmDocument *d) { QTest::keyClicks(d->txtFrom, QStringLiteral("S")); }, true},
        {"reply to", [](frmDocument *d) { QTest::keyClicks(d->txtReplyTo, QStringLiteral("r")); }, true},
        {"body", [](frmDocument *d) { QTest::keyClicks(d->rtfText, QStringLiteral("x")); }, true},
        {"priority", [this](frmDocument *) { run(QStringLiteral("mnuMessage_PriorityHigh")); }, false},
        {"format", [this](frmDocument *) { run(QStringLiteral("mnuMessage_FormatHTML")); }, false},
        {"a list", [](frmDocument *d) { d->AddAttachment(QStringLiteral("/a.pdf")); }, false},
    };
    for (const Case &c : cases) {
        frmDocument *d = newDocument();
        c.act(d);
        EXPECT_EQ(d->Changed(), c.changed) << c.name;
    }
}

TEST_F(EditorDocument, TheAccountChosenIsTheOneTheFileNames)
{
    addAccount(QStringLiteral("zed@x.com"));
    addAccount(QStringLiteral("ann@x.com"));
    frmDocument *d = newDocument();
    EXPECT_EQ(entries(d->cmbMailAccounts), (QStringList{"Default (Recommended)", "ann@x.com", "zed@x.com"}));
    d->setSubject(QStringLiteral("Hi"));
    d->cmbMailAccounts->setCurrentIndex(2);
    emit d->cmbMailAccounts->activated(2);
    EXPECT_EQ(d->MailAccount, QStringLiteral("zed@x.com"));
    EXPECT_TRUE(d->CreateMessage().contains(QLatin1String("\r\nMailAccount: zed@x.com\r\n")));
    emit d->cmbMailAccounts->activated(0);
    EXPECT_FALSE(d->CreateMessage().contains(QLatin1String("MailAccount")));

    // A file's account is selected; one the database lacks is listed, and kept.
    for (const char *account : {"ann@x.com", "gone@x.com"}) {
        const QString path = write(QStringLiteral("a.txt"), QByteArray("[HEADER]\r\nMailAccount: ") + account
                                                               + "\r\nSubject: Hi\r\n[/HEADER]\r\n");
        frmDocument *opened = frame->OpenDocumentFile(path);
        EXPECT_EQ(opened->cmbMailAccounts->currentText(), QLatin1String(account));
        EXPECT_TRUE(opened->CreateMessage().contains(QLatin1String("MailAccount: ") + QLatin1String(account)));
        frame->mdiArea->currentSubWindow()->close();
    }
}

TEST_F(EditorDocument, AChangedDocumentAsksOnceAndStaysOpenWhenItsSaveDoesNotHappen)
{
    frmDocument *d = newDocument();
    QTest::keyClicks(d->txtSubject, QStringLiteral("Hello"));
    {
        // Yes, then the save dialog cancelled: the window stays with the text.
        DialogScript script;
        script.yes().cancel();
        EXPECT_FALSE(frame->mdiArea->currentSubWindow()->close());
        EXPECT_EQ(frame->documents().size(), 1);
        EXPECT_TRUE(d->Changed());
    }
    {
        DialogScript script;
        script.yes().file(filePath(QStringLiteral("hello.txt")));
        EXPECT_TRUE(frame->mdiArea->currentSubWindow()->close());
        EXPECT_EQ(script.prompts(), QStringList{QStringLiteral("Data Has Changed.  Do You Wish To Save?")});
        EXPECT_TRUE(frame->documents().isEmpty());
        EXPECT_TRUE(read(filePath(QStringLiteral("hello.txt"))).contains("Subject: Hello\r\n"));
    }
    // No saves nothing; an unchanged document asks nothing.
    d = newDocument();
    QTest::keyClicks(d->rtfText, QStringLiteral("draft"));
    DialogScript script;
    script.no();
    EXPECT_TRUE(frame->mdiArea->currentSubWindow()->close());
    newDocument();
    EXPECT_TRUE(frame->mdiArea->currentSubWindow()->close());
    EXPECT_EQ(frame->OpenDocumentWindows(), 0);
}

TEST_F(EditorDocument, OpeningAFileLeavesItUnchangedWithItsPathAsCaption)
{
    const QString path = write(QStringLiteral("spring.txt"),
                               "[HEADER]\r\nContent-Type: text/html;\r\nSubject: Spring\r\nFriendly: Shop\r\n"
                               "Reply-To: r@x.com\r\nX-Priority: 1\r\n[/HEADER]\r\n<p>one</p>\r\n<p>two</p>");
    newFrame();
    frmDocument *d = frame->OpenDocumentFile(path);
    EXPECT_FALSE(d->Changed());
    EXPECT_EQ(d->caption(), path);
    EXPECT_EQ(d->Subject(), QStringLiteral("Spring"));
    EXPECT_EQ(d->Friendly(), QStringLiteral("Shop"));
    EXPECT_EQ(d->ReplyTo(), QStringLiteral("r@x.com"));
    EXPECT_EQ(d->rtfText->toPlainText(), QStringLiteral("<p>one</p>\n<p>two</p>"));
    EXPECT_TRUE(frame->commands().action(QStringLiteral("mnuMessage_FormatHTML"))->isChecked());
    EXPECT_TRUE(frame->commands().action(QStringLiteral("mnuMessage_PriorityHigh"))->isChecked());
    // A file that is gone opens as an empty message bearing its name.
    d->rtfText->setPlainText(QStringLiteral("in use"));
    frmDocument *gone = frame->OpenDocumentFile(filePath(QStringLiteral("gone.txt")));
    EXPECT_NE(gone, d);
    EXPECT_EQ(gone->caption(), filePath(QStringLiteral("gone.txt")));
    EXPECT_TRUE(gone->Subject().isEmpty());
}

TEST_F(EditorDocument, ARightClickInTheBodyOpensTheFramesPopup)
{
    frmDocument *d = newDocument();
    bool shown = false;
    QObject::connect(frame->mnuPop, &QMenu::aboutToShow, [&] {
        shown = true;
        QTimer::singleShot(0, frame->mnuPop, &QMenu::close);
    });
    emit d->rtfText->customContextMenuRequested(QPoint(12, 7));
    EXPECT_TRUE(shown);
    EXPECT_EQ(d->CurrentMouseX, 12.0f);
    EXPECT_EQ(d->CurrentMouseY, 7.0f);
    EXPECT_FALSE(frame->menuBar()->actions().contains(frame->mnuPop->menuAction()));
}

} // namespace
