#pragma once

class frmQDMain;

// Gives the list tools' entries of the Tools menu and the campaign popup
// their handlers: each opens its tool on the list selected in the campaign
// tree; the Tools entries first refuse the root and the master list. The
// removals tool (Tools and its toolbar button) opens from any node.
void ConnectListCommands(frmQDMain &window);
