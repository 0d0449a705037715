#pragma once

#include <QString>
#include <QStringList>

class frmMDI;

// The message editor's start-up and the helpers its frame, documents and
// dialogs share.
namespace EditorModule {

// The start contract: another program starts the editor with no argument or
// with one argument, the message file's path. The editor takes everything
// after its own name as that one path, joined with single blanks and kept
// as it is (quotes and blanks included); blank text means a new message.
QString commandLineText(const QStringList &arguments);

// Fills the editor's context, records the editor's folder in "EditorPath",
// opens the contact database the main program's settings name (never
// making one), and hands the frame its first document. nullptr when the
// database could not be opened: the user has been told and the program ends.
frmMDI *Main(const QStringList &arguments);

// The frame's window state from the "EditorWindowState" text: 0 normal,
// 1 minimised, 2 maximised (blank gives 2; anything else normal).
int startupWindowState();

// The most lines a message body may hold in the editor ("EditorLineLimit").
qint64 lineLimit();

// Whether two paths name the same file: compared exactly once made absolute
// and clean, since file names here tell upper from lower case.
bool samePath(const QString &a, const QString &b);

} // namespace EditorModule

// Appends one entry to "ErrorLog.log" in the data folder: the error's
// description and number, the source given and the time, each on its own
// line, between a line of one blank and a rule of 28 minus signs. Nothing
// is written for error number 0.
void LogErrorToFile(const QString &source, const QString &description, int number);
// The error log's full path.
QString errorLogPath();

// The temporary folder (no trailing separator).
QString GetTempFolder();
// A new, empty file in the folder, named "msg" and six random characters
// with ".tmp", created for this user alone; "" when none could be made.
QString GetTempMessageFileName(const QString &folder);
// True when a file (or anything else) of that name exists.
bool FileExists(const QString &path);
// Opens the editor's help page for a code: the help address, "?code=edt"
// and the code exactly as given.
void ShowHelp(const QString &code);
