#include "tests/single/SingleFixture.h"
#include "tests/support/CommandWalk.h"

#include <QStackedWidget>
#include <QToolButton>

namespace {

class SingleCommandWalk : public SingleFixture
{
protected:
    // The window as the program opens it, moved on to the page, a message
    // file named.
    std::function<void()> onPage(int page)
    {
        return [this, page] {
            open().txtFileName->setText(offerFile);
            for (int p = 0; p < page; ++p)
                next();
        };
    }
    // The send menu's entries.
    std::function<QList<QAction *>()> sendMenu()
    {
        return [this] { return CommandWalk::entriesOf(window->mnuSend); };
    }
    // The window's command buttons, on every page.
    std::function<QList<QAbstractButton *>()> buttons()
    {
        return [this] {
            return QList<QAbstractButton *>{window->CommandEmailDirectory, window->CommandSendMenu,
                                            window->CommandHelp,           window->CommandCancel,
                                            window->CommandBack,           window->CommandForward,
                                            window->CommandFinish};
        };
    }
    // What the window shows: whether it is open, its page and its boxes.
    QString look() const
    {
        QStringList shown{QString::number(window->isVisible()), QString::number(window->Frame1->currentIndex()),
                          window->txtEmail->text(), window->txtFileName->text()};
        shown << checkList();
        return shown.join(u'|');
    }

    QString offerFile;
};

// Every entry of the send menu and every command button, on each of the
// three pages, either does something or is disabled and says why; and each
// does something somewhere.
TEST_F(SingleCommandWalk, EveryEntryActsOrIsDisabledWithItsReason)
{
    offerFile = messageFile(QStringLiteral("offer.txt"), QStringLiteral("Offer"));
    // No real editor is started: its folder holds none.
    Settings::EditorPath.setValue(files.filePath(QStringLiteral("no editor here")));
    CommandWalk walk([this] { return look(); });
    for (int page = 0; page < 3; ++page) {
        const std::string state = "page " + std::to_string(page);
        walk.walk(state.c_str(), onPage(page), sendMenu());
        walk.walkButtons(state.c_str(), onPage(page), buttons());
    }
    for (QAction *entry : sendMenu()())
        EXPECT_TRUE(walk.acted().contains(entry->objectName())) << entry->objectName().toStdString();
    for (QAbstractButton *button : buttons()())
        EXPECT_TRUE(walk.acted().contains(button->objectName())) << button->objectName().toStdString();
    Settings::EditorPath.setValue(QString());
}

} // namespace
