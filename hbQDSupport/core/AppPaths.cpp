#include "hbQDSupport/core/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace AppPaths {

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString resourcesFolder()
{
    return QDir::cleanPath(programFolder() + QStringLiteral("/../share/hbqd"));
}

QString dataFolder()
{
    QString folder = qEnvironmentVariable("HBQD_HOME");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                 + QStringLiteral("/Harborlyn Tessaline");
    folder = QDir::cleanPath(folder);
    if (!QFileInfo::exists(folder)) {
        // Parents get the usual permissions; the folder itself holds the
        // contact database and queues, so only its owner may enter it.
        const QFileInfo info(folder);
        QDir().mkpath(info.absolutePath());
        QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return folder;
}

QString resolvedPath(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return QDir::cleanPath(info.absoluteFilePath());
    return folder + u'/' + info.fileName();
}

} // namespace AppPaths
