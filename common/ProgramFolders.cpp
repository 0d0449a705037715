#include "ProgramFolders.h"

#include "SettingsStore.h"

#include <QCoreApplication>
#include <QDir>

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
    QString folder = ReadRegistryString(QStringLiteral("EditorPath"), HarborlynSettingsKey);
    if (folder.trimmed().isEmpty())
        folder = ProgramFolders::programFolder();
    return folder + QStringLiteral("/hbqdedit");
}
