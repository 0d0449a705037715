#pragma once

#include <QString>
#include <functional>

class QProgressBar;
class frmQDMain;

// The main program's start-up and the helpers only the main program uses.
namespace hbQDModule {

// Builds the application context, opens the contact database and shows the
// main window, after connectCommands has connected the feature folders'
// commands to it (the shell knows none of them). False when the database
// could not be opened: the user has been told and offered the database
// location, and the program must end.
bool Main(const std::function<void(frmQDMain &)> &connectCommands = {});

// Ends the program. Other windows still open are closed first, so a window
// in the middle of work (a send) finishes its current step in its own close
// handler instead of being cut off; then the event loop ends.
void EndProcess();
// True once EndProcess has run (the end of a program that has no event loop
// running, as in a test).
bool ProcessEnded();
// The main window Main made, while it exists; nullptr otherwise.
frmQDMain *MainWindow();

} // namespace hbQDModule

// The text of a campaign type code; "" for a code outside the table.
QString CampaignTypeDescription(qint32 code);

// Test mode: the "testmodeenabled" setting is "Y" (any case); the test address.
bool IsTestModeEnabled();
QString GetTestModeEmail();
// True without asking when test mode is off; otherwise asks whether to go on.
bool ConfirmTestMode();

// Shows a progress bar at done / total percent (0 when total is 0), worked
// out in single precision, rounded half to even (or down, as the import
// chooser and the import commit show it) and at most the bar's maximum.
enum class ProgressRounding { HalfToEven, Down };
void SetProgressPercent(QProgressBar *bar, qint64 done, qint64 total,
                        ProgressRounding rounding = ProgressRounding::HalfToEven);
