#pragma once

class frmQDMain;

// The main window's commands that belong to the shell itself: File > Exit,
// Select All and Select None of the member list (Edit menu, member popup,
// toolbar), Setup > Test Mode Setup, and the Help menu's pages. Like every
// feature folder's commands they are connected by the program's start.
void ConnectShellCommands(frmQDMain &window);
