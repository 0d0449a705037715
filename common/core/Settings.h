#pragma once

#include "common/core/SettingsStore.h"

#include <QString>
#include <QStringView>

// The catalogue of the programs' settings: each one declared once, with the
// value name it has in the settings file, its type and its default, and read
// and written through the settings store. Nothing else in the programs spells
// a setting's name.
//
// Every setting's default applies when the value is missing and when it is
// blank. A value is kept as text; the type says how the text reads:
//   QString  as stored;
//   double   the number the text begins with (0 when there is none);
//   int      that number rounded to a whole number, halves to even;
//   bool     true when the text is "Y" in any letter case; written "Y" or "N".
//
// Adding a setting is one line in the list below.
template <typename T>
class SettingValue
{
public:
    // A default known only at run time (a folder of this installation).
    using DefaultFunction = QString (*)();

    constexpr SettingValue(QStringView name, QStringView defaultText, const QString *key = &HarborlynSettingsKey)
        : m_name(name), m_defaultText(defaultText), m_key(key)
    {
    }
    constexpr SettingValue(QStringView name, DefaultFunction defaultText, const QString *key = &HarborlynSettingsKey)
        : m_name(name), m_defaultFunction(defaultText), m_key(key)
    {
    }

    QString name() const { return m_name.toString(); }
    const QString &key() const { return *m_key; }

    // The text as stored; empty when the value is missing or blank.
    QString text() const { return ReadRegistryString(name(), *m_key); }
    bool isBlank() const { return text().trimmed().isEmpty(); }
    // The stored value, or the default when the stored text is blank.
    T value() const
    {
        const QString stored = text();
        return stored.trimmed().isEmpty() ? defaultValue() : fromText(stored);
    }
    T defaultValue() const { return fromText(defaultText()); }
    // False when the store could not write the value.
    bool setValue(const T &value) const { return WriteRegistryString(name(), *m_key, toText(value)); }

private:
    QString defaultText() const { return m_defaultFunction ? m_defaultFunction() : m_defaultText.toString(); }
    static T fromText(const QString &text);
    static QString toText(const T &value);

    QStringView m_name;
    QStringView m_defaultText;
    DefaultFunction m_defaultFunction = nullptr;
    const QString *m_key;
};

template <>
QString SettingValue<QString>::fromText(const QString &text);
template <>
QString SettingValue<QString>::toText(const QString &value);

template <>
double SettingValue<double>::fromText(const QString &text);
template <>
QString SettingValue<double>::toText(const double &value);

template <>
int SettingValue<int>::fromText(const QString &text);
template <>
QString SettingValue<int>::toText(const int &value);

template <>
bool SettingValue<bool>::fromText(const QString &text);
template <>
QString SettingValue<bool>::toText(const bool &value);

namespace Settings {

// A bound's value: the whole number the setting holds, or its default when
// the text is no positive whole number.
qint64 positiveWholeNumber(const SettingValue<QString> &setting);

// Defaults that depend on where the programs and their data are.
QString defaultDatabasePath();
QString defaultEditorFolder();
// The help pages and the start page installed with the programs.
QString defaultHelpUrl();
QString defaultHomePage();

// The contact database file. The opener writes the default back on first start.
inline constexpr SettingValue<QString> Data{u"Data", &defaultDatabasePath};
inline constexpr SettingValue<QString> FontName{u"FontName", u"Arial"};
inline constexpr SettingValue<double> FontSize{u"FontSize", u"9"};
// Where help pages are: a web address that takes "?code=vrn" and the page's
// code, or a folder of pages named by their code (the installed pages).
inline constexpr SettingValue<QString> HelpURL{u"HelpURL", &defaultHelpUrl};
// The home address of the main window's web pane.
inline constexpr SettingValue<QString> OtherUrl{u"otherurl", &defaultHomePage};
// The main window's state when it was last closed: 0 normal, 1 minimised, 2 maximised.
inline constexpr SettingValue<int> StartupWindowState{u"startupwindowstate", u"2"};
inline constexpr SettingValue<bool> TestModeEnabled{u"testmodeenabled", u"N"};
inline constexpr SettingValue<QString> TestModeEmail{u"testmodeemail", u""};
// The folder of the message editor program, which the editor writes at every start.
inline constexpr SettingValue<QString> EditorPath{u"EditorPath", &defaultEditorFolder};
// The editor's frame when it was last closed: 0 normal, 1 minimised, 2 maximised.
inline constexpr SettingValue<int> EditorWindowState{u"EditorWindowState", u"2"};
// The program the editor's View Source opens a message file with (a command
// line; the file is added as its last argument); blank: the desktop's
// program for plain text.
inline constexpr SettingValue<QString> ExternalEditor{u"ExternalEditor", u""};
// The editor's four most recently saved message files, the newest first.
inline constexpr SettingValue<QString> EditorMRU[] = {
    {u"EditorMRU1", u""}, {u"EditorMRU2", u""}, {u"EditorMRU3", u""}, {u"EditorMRU4", u""}};

// The full path of the last copy Backup made; Restore proposes it.
inline constexpr SettingValue<QString> LastBackup{u"LastBackup", u""};
// "Y" once the first-run sample messages are installed.
inline constexpr SettingValue<QString> RunOnce{u"runonce", u""};

// The single send's memory of its last send: the message file (the bulk
// send proposes it too), whether the recipient was saved ("Y" or "N") and
// the sending account's address.
inline constexpr SettingValue<QString> LastFileSent{u"LastFileSent", u""};
inline constexpr SettingValue<bool> LastFileSentSaved{u"LastFileSentSaved", u"N"};
inline constexpr SettingValue<QString> LastAccountSent{u"LastAccountSent", u""};
// Where the single-send program's window stood when it last closed: its
// left, top, width and height in twips, joined by commas.
inline constexpr SettingValue<QString> SingleSendStart{u"vrnsinglestart", u""};
// The single-send log's full path; blank until the first line is written
// (then "singlesend.log" beside the database).
inline constexpr SettingValue<QString> SingleSendLog{u"singlesendlog", u""};

// The folder of the mail store the mail archive, the message history and
// the mail folder import read (a Maildir, a Thunderbird mail folder);
// blank until the user has chosen one.
inline constexpr SettingValue<QString> MailStorePath{u"MailStorePath", u""};

// What the mail transport and the message reader accept from outside
// (MailSettings reads them at the moment they are needed):
// host names, separated by commas or semicolons, to which the client may
// send AUTH over a connection that is not encrypted (an old server on a
// private network; loopback addresses need no entry);
inline constexpr SettingValue<QString> ClearTextLoginServers{u"ClearTextLoginServers", u""};
// the megabytes a file attached to a message (or sent inline) may hold, and
// a message file; a value that is no positive whole number means the default.
inline constexpr SettingValue<QString> AttachmentSizeLimitMB{u"AttachmentSizeLimitMB", u"25"};
inline constexpr SettingValue<QString> MessageFileSizeLimitMB{u"MessageFileSizeLimitMB", u"10"};
// The lines a message body may hold in the editor: its text box takes about
// half a kilobyte and some microseconds a line, so a file within the size
// limit may still hold more lines than a window can carry. A value that is
// no positive whole number means the default.
inline constexpr SettingValue<QString> EditorLineLimit{u"EditorLineLimit", u"1000000"};
// the megabytes a document an import reads whole may hold: an XML document,
// a QuickBooks list file, a workbook or one part of it unpacked.
inline constexpr SettingValue<QString> ImportDocumentSizeLimitMB{u"ImportDocumentSizeLimitMB", u"100"};
// the kilobytes one value an import reads from a file may hold: a value of a
// comma file, a memo of an Access table.
inline constexpr SettingValue<QString> ImportValueSizeLimitKB{u"ImportValueSizeLimitKB", u"1024"};

// The Harborlyn System's database, which that product records in its own
// settings; set means the product is installed.
inline constexpr SettingValue<QString> HarborlynDataPath{u"Data34", u"", &OtherProductSettingsKey};

// The password the old programs had built in. The first read stores the
// built-in value, so it can be changed without a new build.
inline constexpr SettingValue<QString> DatabasePassword{u"DatabasePassword", u"tsl#qd2004"};

} // namespace Settings
