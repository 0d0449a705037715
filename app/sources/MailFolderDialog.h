#pragma once

#include "app/sources/mailstore/MailStore.h"
#include "common/ui/DialogFrame.h"

#include <QPushButton>
#include <memory>

class QProgressBar;

// The frame of the windows that run over chosen folders of the mail store
// (the folder import, the archive): the store they opened, the progress bar
// of a run, and Continue, Exit and Help.
class MailFolderDialog : public DialogFrame
{
    Q_OBJECT

public:
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

protected:
    explicit MailFolderDialog(const QString &windowName, QWidget *parent = nullptr);
    ~MailFolderDialog() override;

    // Adds the progress bar below the body's controls and the buttons, and
    // finishes the load; Continue runs the given slot.
    template <class Window>
    void addRunControls(void (Window::*run)())
    {
        addRunControls();
        connect(CommandSave, &QPushButton::clicked, static_cast<Window *>(this), run);
    }
    // Opens the store (asking once for its folder); false when none opened.
    bool openStore();
    // The bar at done of total, painted as a run goes; nothing the user does
    // runs meanwhile.
    void showRunProgress(int done, int total);

    std::unique_ptr<MailStore::Store> m_store;

private:
    void addRunControls();
};
