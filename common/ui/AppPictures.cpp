#include "common/ui/AppPictures.h"

#include <QFile>

// The pictures live in a resource file linked from a static library, so the
// library registers it itself before the first use.
static void ensureResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(hbqd);
        return true;
    }();
    (void)done;
}

namespace AppPictures {

QIcon programIcon()
{
    ensureResources();
    QIcon icon;
    icon.addFile(QStringLiteral(":/hbqd/icons/hbqd-32.png"));
    icon.addFile(QStringLiteral(":/hbqd/icons/hbqd-64.png"));
    return icon;
}

QPixmap headerPicture()
{
    ensureResources();
    return QPixmap(QStringLiteral(":/hbqd/icons/hbqd-32.png"));
}

QIcon toolbarPicture(const QString &key)
{
    ensureResources();
    return QIcon(QStringLiteral(":/hbqd/icons/%1.png").arg(key));
}

QIcon listPicture(const QString &key)
{
    ensureResources();
    return QIcon(QStringLiteral(":/hbqd/icons/small-%1.png").arg(key));
}

QString offlinePage()
{
    ensureResources();
    QFile file(QStringLiteral(":/hbqd/pages/offline.html"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace AppPictures
