#pragma once

#include <QString>

class frmDocument;
class frmMDI;

// The editor's File menu: New, Open, Open From Catalog, Close, Save, Save
// As, Save To Catalog, Save Text Only, the recent files and Exit. The file
// dialogs share the frame's dialog state; a save writes the file whole or
// leaves the old one as it was.
namespace FileCommands {

// Gives the File menu's commands their handlers.
void Connect(frmMDI &frame);

// A new document "New Message <n>": maximised when no document is open,
// else in the active one's state and size.
frmDocument *New(frmMDI &frame);
// Opens a file as the frame's OpenDocumentFile does; a file that cannot be
// read is said in the error box.
void openFile(frmMDI &frame, const QString &path);
// Save: the subject rule, the "Save Message" dialog and the overwrite
// question for a document without a file, the write, the recent files.
// True when the document was written.
bool SaveActiveDocument(frmMDI &frame, frmDocument &document);

} // namespace FileCommands
