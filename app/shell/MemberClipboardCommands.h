#pragma once

class frmQDMain;

// The member popup's Copy, Cut and Paste: the selected members' addresses
// through the clipboard as the member-list document (MemberClipboard).
void ConnectMemberClipboardCommands(frmQDMain &window);

// The commands themselves, for the tests.
void copyMembers(frmQDMain &window);
void cutMembers(frmQDMain &window);
void pasteMembers(frmQDMain &window);
