#pragma once

class frmMDI;

// Connects every command folder's handlers to the frame's commands: the
// frame builds the entries and knows none of the commands.
void connectEditorCommands(frmMDI &frame);
