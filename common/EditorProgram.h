#pragma once

#include <QString>

// The message editor program: the "EditorPath" setting (the folder the editor
// records at every start) or, when blank, the running program's folder,
// followed by "/hbqdedit".
QString GetEditorPath();

// Starts the message editor program on its own, without waiting for it: with
// the message file as its one argument, or with none for a new message. The
// program folder is its working folder. False when it could not be started.
bool StartEditor(const QString &messageFile = QString());

// Starts the editor as StartEditor does; when it cannot be started, says so
// in the error box after failureLead: "The Message Editor Could Not Be
// Started (" and the editor's path ")." False then.
bool startEditorOrSay(const QString &messageFile, const QString &failureLead);

// "Create New Message": the editor started without a file.
void openNewMessageInEditor();
// A message file opened in the editor (a catalog entry, a campaign's message).
void openMessageFileInEditor(const QString &path);
// A window's message file box opened in the editor: a blank box, or an
// editor that cannot be started, is said in the error box instead.
void openFileBoxInEditor(const QString &fileBoxText);
