#pragma once

class frmQDMain;

// The program's start. The shell builds the main window and knows no feature
// folder; this is the one place that knows them all and connects each one's
// commands to the window. A new feature folder adds its Connect*Commands call
// here and touches nothing in app/shell.

// Connects every feature folder's commands to the main window.
void connectFeatureCommands(frmQDMain &window);

// hbQDModule::Main with every feature's commands connected; false when the
// program must end at once.
bool startProgram();
