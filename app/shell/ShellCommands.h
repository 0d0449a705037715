#pragma once

class frmQDMain;

// The main window's commands that belong to the shell itself: File > Exit
// and Print Setup, Select All and Select None of the member list (Edit menu,
// member popup, toolbar), the Setup menu's font, database maintenance and
// test mode, the Help menu's pages and About box, and the bulk send of the
// Tools menu (F2, toolbar), which selects every member for the member
// popup's bulk send. Like every feature folder's commands they are connected by the
// program's start.
void ConnectShellCommands(frmQDMain &window);

// Send Bulk Email: refuses the root; otherwise selects every member and runs
// the member popup's bulk send.
void ToolbarSendBulk(frmQDMain &window);
// Setup > Font Name, Size: the font dialog, then the user font taken,
// applied and the pane headers repainted. Cancel changes nothing.
void changeUserFont(frmQDMain &window);
// File > Print Setup: the printer set-up dialog, preset to the printer last
// chosen in this run. The choice is only remembered: the program prints
// nothing itself and cannot make it the desktop's default printer.
void printSetup(frmQDMain &window);
