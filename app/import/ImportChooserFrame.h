#pragma once

#include "common/ui/DialogFrame.h"

class QProgressBar;
class QPushButton;

// The frame of the import choosers (the import's own and the Quickbooks
// import): the subclass fills the body, then finishChooser adds the foot
// the choosers share, the progress bar (hidden until a read) left of Help,
// "E&xit", which closes the window, and "&Continue", which runs
// continueCommand.
class ImportChooserFrame : public DialogFrame
{
    Q_OBJECT

public:
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

protected:
    using DialogFrame::DialogFrame;

    // Adds the foot after the body's controls (they come first in the tab
    // order), sizes the window and ends the load.
    void finishChooser(int width, int height);
    virtual void continueCommand() = 0;
};
