#include "tests/editor/EditorFixture.h"
#include "tests/support/CommandWalk.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenuBar>
#include <QTest>
#include <QTextCursor>
#include <QToolBar>

namespace {

class EditorCommandWalk : public EditorFixture
{
protected:
    // The frame on show with no message open; the frame's tool windows closed.
    void noMessage()
    {
        frame->show();
        for (QMdiSubWindow *window : frame->mdiArea->subWindowList())
            window->close(); // a changed message asks first; the walk answers No
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top != frame.get() && top->parentWidget() == frame.get())
                top->hide();
        QCoreApplication::processEvents();
    }
    // Two messages: the first minimized in the top corner, the second active
    // in a window of its own size, with typing to undo, the first "world"
    // selected in its body (and found again further on) and text on the
    // clipboard to paste.
    void twoMessages()
    {
        noMessage();
        run(QStringLiteral("mnuFile_New"));
        run(QStringLiteral("mnuFile_New"));
        const QList<QMdiSubWindow *> windows = frame->mdiArea->subWindowList();
        windows[1]->showNormal();
        windows[1]->setGeometry(30, 30, 420, 320);
        frame->mdiArea->setActiveSubWindow(windows[1]);
        windows[0]->showMinimized();
        windows[0]->move(0, 0);
        frmDocument *document = frame->activeDocument();
        document->txtSubject->setText(QStringLiteral("Offer"));
        QTest::keyClicks(document->rtfText, QStringLiteral("Hello world, world"));
        document->rtfText->setFocus();
        QTextCursor cursor = document->rtfText->textCursor();
        cursor.setPosition(6);
        cursor.setPosition(11, QTextCursor::KeepAnchor);
        document->rtfText->setTextCursor(cursor);
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    }
    std::function<QList<QAction *>()> entries(bool popup)
    {
        return [this, popup] {
            QList<QAction *> all;
            for (QAction *menu : frame->menuBar()->actions())
                if (menu->isVisible() && menu->menu())
                    all << CommandWalk::entriesOf(menu->menu());
            if (popup)
                all << CommandWalk::entriesOf(frame->mnuPop);
            return all << frame->Toolbar1->actions();
        };
    }
    // What the frame shows: whether it is open, and each message window's
    // place, state and message, its body's selection and its marks.
    QString look() const
    {
        QStringList shown{frame->isVisible() ? QStringLiteral("open") : QStringLiteral("closed")};
        for (QMdiSubWindow *window : frame->mdiArea->subWindowList()) {
            auto *document = qobject_cast<frmDocument *>(window->widget());
            const QRect at = window->geometry();
            const QTextCursor cursor = document->rtfText->textCursor();
            shown << QStringLiteral("%1 %2,%3 %4x%5 %6 %7-%8 %9 %10 %11")
                         .arg(window->windowTitle())
                         .arg(at.x())
                         .arg(at.y())
                         .arg(at.width())
                         .arg(at.height())
                         .arg(int(window->windowState()))
                         .arg(cursor.selectionStart())
                         .arg(cursor.selectionEnd())
                         .arg(document->WordWrap())
                         .arg(window == frame->mdiArea->activeSubWindow())
                         .arg(document->CreateMessage());
        }
        return shown.join(u'\n');
    }
};

// Every entry of the editor's menus, popup and toolbar, with no message open
// and with messages open, either does something or is disabled and says
// why; and each does something somewhere.
TEST_F(EditorCommandWalk, EveryEntryActsOrIsDisabledWithItsReason)
{
    // A recent file, so its entry shows.
    const QString recent = write(QStringLiteral("recent.txt"), "Subject: Recent\r\n\r\nBody\r\n");
    Settings::EditorMRU[0].setValue(recent);
    newFrame();
    frame->LoadMRUFilesFromRegistry();
    frame->DisplayMRUFiles();
    {
        CommandWalk walk([this] { return look(); });
        walk.walk("no message", [this] { noMessage(); }, entries(false));
        walk.walk("two messages", [this] { twoMessages(); }, entries(true));
        for (QAction *entry : entries(true)())
            if (!entry->menu())
                EXPECT_TRUE(walk.acted().contains(entry->objectName()))
                    << entry->objectName().toStdString() << " acts in no state";
        noMessage();
    }
}

} // namespace
