#include "common/core/Settings.h"

#include "common/core/AppPaths.h"
#include "common/core/NumberRounding.h"
#include "hbQDSupport/records/GeneralUtilities.h"

#include <QUrl>

template <>
QString SettingValue<QString>::fromText(const QString &text)
{
    return text;
}

template <>
QString SettingValue<QString>::toText(const QString &value)
{
    return value;
}

template <>
double SettingValue<double>::fromText(const QString &text)
{
    return GeneralUtilities::leadingNumber(text);
}

// Whole numbers without decimals ("10"), others with "." whatever the locale ("10.5").
template <>
QString SettingValue<double>::toText(const double &value)
{
    return QString::number(value, 'g', 15);
}

template <>
int SettingValue<int>::fromText(const QString &text)
{
    return static_cast<int>(roundHalfEven(GeneralUtilities::leadingNumber(text)));
}

template <>
QString SettingValue<int>::toText(const int &value)
{
    return QString::number(value);
}

template <>
bool SettingValue<bool>::fromText(const QString &text)
{
    return text.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

template <>
QString SettingValue<bool>::toText(const bool &value)
{
    return value ? QStringLiteral("Y") : QStringLiteral("N");
}

namespace Settings {

qint64 positiveWholeNumber(const SettingValue<QString> &setting)
{
    bool ok = false;
    const qint64 value = setting.text().trimmed().toLongLong(&ok);
    return ok && value > 0 ? value : setting.defaultValue().toLongLong();
}

QString defaultDatabasePath()
{
    return AppPaths::dataFolder() + QStringLiteral("/qdcompanion.mdb");
}

QString defaultEditorFolder()
{
    return AppPaths::programFolder();
}

QString defaultHelpUrl()
{
    return QUrl::fromLocalFile(AppPaths::resourcesFolder() + QStringLiteral("/help/")).toString();
}

QString defaultHomePage()
{
    return QUrl::fromLocalFile(AppPaths::resourcesFolder() + QStringLiteral("/pages/start.html")).toString();
}

} // namespace Settings
