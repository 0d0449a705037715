#include "common/EditorProgram.h"

#include "common/GeneralModule.h"
#include "common/core/AppPaths.h"
#include "common/core/Settings.h"

#include <QProcess>

QString GetEditorPath()
{
    return Settings::EditorPath.value() + QStringLiteral("/hbqdedit");
}

bool StartEditor(const QString &messageFile)
{
    // An argument list, never a command line: the path reaches the editor
    // as it is, whatever blanks or shell characters it holds.
    const QStringList arguments = messageFile.isEmpty() ? QStringList() : QStringList{messageFile};
    return QProcess::startDetached(GetEditorPath(), arguments, AppPaths::programFolder());
}

void startEditorOrSay(const QString &messageFile)
{
    if (!StartEditor(messageFile))
        ShowErrorMessage(QStringLiteral("Cannot Open File.  The Message Editor Could Not Be Started (") + GetEditorPath()
                         + QStringLiteral(")."));
}

void openFileBoxInEditor(const QString &fileBoxText)
{
    if (fileBoxText.trimmed().isEmpty()) {
        ShowErrorMessage(QStringLiteral("Cannot Open File.  No File Name Specified."));
        return;
    }
    startEditorOrSay(fileBoxText);
}
