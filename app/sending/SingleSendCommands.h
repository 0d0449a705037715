#pragma once

class frmQDMain;

// Gives the main window's single-send commands their handlers: the member
// popup's "Send Single Message (Preset)" (also Alt+Q), which opens the
// single send on the selected member's address, and Setup's "Single Message
// Send Configuration".
void ConnectSingleSendCommands(frmQDMain &window);
