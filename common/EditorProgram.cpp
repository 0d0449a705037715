/*
 * Starts the external message editor as a separate process, and shows an error box when it cannot
 * be started. The open functions for a new message, a file, or a window's file box all end up in
 * StartEditor, with a lead text that fits the action.
 */
#include "common/EditorProgram.h"

#include "common/GeneralModule.h"
#include "hbQDSupport/core/AppPaths.h"
#include "hbQDSupport/core/Settings.h"

#include <QProcess>

QString GetEditorPath()
{
    // The setting's value is used as it is, with the program name appended after a "/".
    return Settings::EditorPath.value() + QStringLiteral("/hbqdedit");
}

bool StartEditor(const QString &messageFile)
{
    // An argument list, never a command line: the path reaches the editor
    // as it is, whatever blanks or shell characters it holds.
    const QStringList arguments = messageFile.isEmpty() ? QStringList() : QStringList{messageFile};
    // startDetached returns without waiting. False means the process could not be launched; the
    // editor's own later exit status is never seen here.
    return QProcess::startDetached(GetEditorPath(), arguments, AppPaths::programFolder());
}

bool startEditorOrSay(const QString &messageFile, const QString &failureLead)
{
    if (StartEditor(messageFile))
        return true;
    // For example, "Cannot Open File.  " followed by "The Message Editor Could Not Be Started ("
    // and the path, then ")." Both parts hold two spaces after each full stop.
    ShowErrorMessage(failureLead + QStringLiteral("The Message Editor Could Not Be Started (") + GetEditorPath()
                     + QStringLiteral(")."));
    return false;
}

void openNewMessageInEditor()
{
    startEditorOrSay(QString(), QStringLiteral("Cannot Create A New Message.  "));
}

void openMessageFileInEditor(const QString &path)
{
    startEditorOrSay(path, QStringLiteral("Cannot Open File.  "));
}

void openFileBoxInEditor(const QString &fileBoxText)
{
    // Only the blank check uses the trimmed text. A non-blank box is passed to the editor as
    // typed, including any spaces around it.
    if (fileBoxText.trimmed().isEmpty()) {
        ShowErrorMessage(QStringLiteral("Cannot Open File.  No File Name Specified."));
        return;
    }
    openMessageFileInEditor(fileBoxText);
}
