/*
 * Builds the programs' built-in icons, header picture and offline page from Qt resource paths
 * under :/hbqd.
 */
#include "common/ui/AppPictures.h"

#include <QFile>

namespace AppPictures {

QIcon programIcon()
{
    QIcon icon;
    // Both sizes go into one icon, so Qt can draw the closer size wherever the icon appears.
    icon.addFile(QStringLiteral(":/hbqd/icons/hbqd-32.png"));
    icon.addFile(QStringLiteral(":/hbqd/icons/hbqd-64.png"));
    return icon;
}

QPixmap headerPicture()
{
    return QPixmap(QStringLiteral(":/hbqd/icons/hbqd-32.png"));
}

QIcon toolbarPicture(const QString &key)
{
    return QIcon(QStringLiteral(":/hbqd/icons/%1.png").arg(key));
}

QIcon listPicture(const QString &key)
{
    return QIcon(QStringLiteral(":/hbqd/icons/small-%1.png").arg(key));
}

QString offlinePage()
{
    QFile file(QStringLiteral(":/hbqd/pages/offline.html"));
    // Gives an empty string when the resource cannot be opened; otherwise the page is read as
    // UTF-8.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace AppPictures
