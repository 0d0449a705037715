#pragma once

class frmQDMain;
class QMimeData;
class QTreeWidgetItem;

// The member popup's Copy, Cut and Paste: the selected members' addresses
// through the clipboard as the member-list document (MemberClipboard); and
// the drops: members dragged onto a node of the campaign tree, text from
// another program dropped onto the member list. With the root selected
// there is no list to cut from or paste into: the shell disables Cut and
// Paste then (frmQDMain::followShownList).
void ConnectMemberClipboardCommands(frmQDMain &window);

// The commands themselves, for the tests.
void copyMembers(frmQDMain &window);
void cutMembers(frmQDMain &window);
void pasteMembers(frmQDMain &window);
// The selected members join the campaign of the node (a drag that started
// in this window's member list; anything else adds nothing).
void dropMembersOnNode(frmQDMain &window, QTreeWidgetItem *target, const QMimeData *data);
// The addresses in dropped text join the list shown, contacts made first.
void dropTextOnMemberList(frmQDMain &window, const QMimeData *data);
