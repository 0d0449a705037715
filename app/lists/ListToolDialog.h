#pragma once

#include "app/lists/ListBuild.h"
#include "common/ui/DialogFrame.h"

#include <functional>

class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;

// The tree node a list tool fills: its key (a campaign's RecID) and its
// name as the tree shows it.
struct ListNode {
    QString Key;
    QString Text;
};

// What the four list tools share: the target list (the node selected in
// the campaign tree when the tool was opened) shown by name, a grid of
// labelled choices, the progress bar, the Process / Build, Exit and Help
// buttons, and the frame of a run: the wait pointer, the buttons disabled
// and closing refused while it runs, a failure reported with nothing
// changed, the main window's member list reloaded, the completion message.
// A tool stays open after a run with its choices as they were.
class ListToolDialog : public DialogFrame
{
    Q_OBJECT

public:
    ListNode CurrentNode;

    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

    bool isRunning() const { return m_running; }

protected:
    // saveCaption: "&Build" or "&Process"; targetLabelName: the name of the
    // label that shows the target's name.
    ListToolDialog(const QString &windowName, const QString &saveCaption, const QString &targetLabelName,
                   QWidget *parent);

    // A row of the choices: a caption label (named labelName) and its control.
    QLabel *addChoiceRow(const QString &labelName, const QString &caption, QWidget *control);
    QLabel *targetLabel() const { return m_target; }
    // Shows the target node's name.
    void showTarget();

    // Runs work (which returns the rows it read and reports each one) inside
    // the frame of a run; on success reloads the target list and shows
    // completion + count + " Records Processed.".
    void runTool(const std::function<int(const ListProgress &)> &work, const QString &completion,
                 bool letEventsRun);

    void closeEvent(QCloseEvent *event) override;
    void reject() override;

    // Called once the derived dialog has added its rows.
    void finishToolLoad();

private:
    QGridLayout *m_grid = nullptr;
    QLabel *m_target = nullptr;
    bool m_running = false;
};
