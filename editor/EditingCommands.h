#pragma once

class frmMDI;

// The editor's commands on the active document's text and lists: the Edit
// menu and the body's popup, the browser preview, View Source and the test
// send, File Properties, the Insert menu (attachments, inline items, merge
// fields and their keys, a text file, the HTML aids) and the Search menu
// (Find, Find Next, Replace, Go To).
namespace EditingCommands {

void Connect(frmMDI &frame);

} // namespace EditingCommands
