#include "hbQDSupport/core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <memory>

namespace {

// A fresh object for every call: another program may have written the file
// since, and a long-lived QSettings would not see it.
std::unique_ptr<QSettings> openKey(const QString &key)
{
    const QStringList names = key.split(u'\\', Qt::SkipEmptyParts);
    if (names.size() < 2)
        return nullptr;
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       names.at(names.size() - 2), names.last());
}

// QSettings treats "/" and "\" in a name as group separators; a value name
// is one flat name, so those characters are escaped.
QString settingsName(const QString &valueName)
{
    QString n = valueName;
    n.replace(u'%', QStringLiteral("%25"));
    n.replace(u'/', QStringLiteral("%2F"));
    n.replace(u'\\', QStringLiteral("%5C"));
    return n;
}

// The file holds passwords among its values, so it is owner-only from the
// moment it exists: QSettings would make it readable by everyone, and a
// later chmod would leave a moment when it was. QSettings keeps the
// permissions of the file it replaces.
void createPrivately(const QString &fileName)
{
    if (QFileInfo::exists(fileName))
        return;
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QStringList namesMatching(const QSettings &settings, const QString &name)
{
    QStringList found;
    const QStringList keys = settings.childKeys();
    for (const QString &k : keys)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            found << k;
    return found;
}

} // namespace

namespace SettingsStore {

QString readProblem(const QString &key)
{
    const auto settings = openKey(key);
    if (!settings)
        return {};
    switch (settings->status()) {
    case QSettings::FormatError:
        return QStringLiteral("it is not in the settings format");
    case QSettings::AccessError:
        return QStringLiteral("it cannot be read");
    case QSettings::NoError:
        break;
    }
    return {};
}

QString fileForKey(const QString &key)
{
    const auto settings = openKey(key);
    return settings ? settings->fileName() : QString();
}

} // namespace SettingsStore

QString ReadRegistryString(const QString &valueName, const QString &key)
{
    const auto settings = openKey(key);
    if (!settings)
        return QString();
    const QStringList names = namesMatching(*settings, settingsName(valueName));
    if (names.isEmpty())
        return QString();
    const QVariant value = settings->value(names.first());
    // A hand-edited line such as "name=a,b" comes back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

bool WriteRegistryString(const QString &valueName, const QString &key, const QString &value)
{
    const auto settings = openKey(key);
    if (!settings || !settings->isWritable())
        return false;
    createPrivately(settings->fileName());
    const QString name = settingsName(valueName);
    for (const QString &old : namesMatching(*settings, name))
        settings->remove(old);
    settings->setValue(name, value.trimmed().isEmpty() ? QString() : value);
    settings->sync();
    return settings->status() == QSettings::NoError;
}
