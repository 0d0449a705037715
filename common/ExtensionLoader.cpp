/*
 * Loads the extension library from a fixed file name inside a given folder and asks its factory
 * for a new hbqdcustom object. The folder defaults to "plugins" under the program folder. Each
 * step that fails returns nullptr and places its reason in *error.
 */
#include "common/ExtensionLoader.h"

#include "hbQDSupport/core/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

QString extensionFolder()
{
    return QDir(AppPaths::programFolder()).absoluteFilePath(QStringLiteral("plugins"));
}

QString extensionFile(const QString &folder)
{
    return QDir(folder).absoluteFilePath(QStringLiteral("libhbqdcust.so"));
}

std::unique_ptr<hbqdcustom> createExtension(QString *error, const QString &folder)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::unique_ptr<hbqdcustom>();
    };
    const QString path = extensionFile(folder);
    const QFileInfo file(path);
    // If the folder is relative, the path is relative too and is refused here, so QPluginLoader is
    // only ever given an absolute path to an existing file.
    if (!file.isAbsolute() || !file.isFile())
        return fail(QStringLiteral("The extension library is not installed: ") + path);
    QPluginLoader loader(path);
    // instance() loads the library and creates its root object. It returns null when the library
    // cannot be loaded, and errorString() then gives Qt's reason.
    QObject *root = loader.instance();
    if (!root)
        return fail(loader.errorString());
    // qobject_cast to an interface checks the interface identifier the plug-in declared, so a
    // valid Qt plug-in of another kind gives null.
    auto *factory = qobject_cast<hbqdcustFactory *>(root);
    if (!factory)
        return fail(QStringLiteral("Not an extension library: ") + path);
    // The loader is destroyed here, but QPluginLoader's destructor does not unload the library, so
    // the returned object's code stays loaded.
    return factory->create();
}
