#include "common/ProgramFolders.h"

#include "common/GeneralModule.h"
#include "common/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace ProgramFolders {

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString resourcesFolder()
{
    return QDir::cleanPath(programFolder() + QStringLiteral("/../share/hbqd"));
}

} // namespace ProgramFolders

QString GetEditorPath()
{
    return Settings::EditorPath.value() + QStringLiteral("/hbqdedit");
}

bool StartEditor(const QString &messageFile)
{
    // An argument list, never a command line: the path reaches the editor
    // as it is, whatever blanks or shell characters it holds.
    const QStringList arguments = messageFile.isEmpty() ? QStringList() : QStringList{messageFile};
    return QProcess::startDetached(GetEditorPath(), arguments, ProgramFolders::programFolder());
}

bool openInEditor(const QString &messageFile)
{
    if (StartEditor(messageFile))
        return true;
    ShowErrorMessage(QStringLiteral("Cannot Open File.  The Message Editor Could Not Be Started (") + GetEditorPath()
                     + QStringLiteral(")."));
    return false;
}

void openFileBoxInEditor(const QString &fileBoxText)
{
    if (fileBoxText.trimmed().isEmpty()) {
        ShowErrorMessage(QStringLiteral("Cannot Open File.  No File Name Specified."));
        return;
    }
    openInEditor(fileBoxText);
}
