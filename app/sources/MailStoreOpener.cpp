#include "app/sources/MailStoreOpener.h"

#include "hbQDSupport/core/Settings.h"
#include "common/ui/DialogSeam.h"

#include <QDir>
#include <QFileInfo>

namespace MailStoreOpener {

QStringList usualFolders()
{
    const QString home = QDir::homePath();
    QStringList candidates;
    // Thunderbird's profiles, wherever its package put them.
    for (const QString &profiles :
         {home + QStringLiteral("/.thunderbird"), home + QStringLiteral("/.mozilla-thunderbird"),
          home + QStringLiteral("/snap/thunderbird/common/.thunderbird"),
          home + QStringLiteral("/.var/app/org.mozilla.Thunderbird/.thunderbird")}) {
        for (const QString &profile : QDir(profiles).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            candidates << profiles + u'/' + profile + QStringLiteral("/Mail/Local Folders")
                       << profiles + u'/' + profile + QStringLiteral("/ImapMail");
        }
    }
    candidates << home + QStringLiteral("/Maildir") << home + QStringLiteral("/.local/share/evolution/mail/local");
    QStringList found;
    for (const QString &candidate : candidates)
        if (QFileInfo(candidate).isDir())
            found << candidate;
    return found;
}

std::unique_ptr<MailStore::Store> open(QWidget *owner)
{
    if (std::unique_ptr<MailStore::Store> store = MailStore::Store::open(Settings::MailStorePath.value()))
        return store;
    const QStringList places = usualFolders();
    const std::optional<QString> chosen =
        DialogSeam::chooseFolder(owner, QStringLiteral("Choose The Folder Of Your Mail Program's Messages"),
                                 places.isEmpty() ? QDir::homePath() : places.first(), places);
    if (!chosen)
        return nullptr;
    std::unique_ptr<MailStore::Store> store = MailStore::Store::open(*chosen);
    if (store)
        Settings::MailStorePath.setValue(store->path());
    return store;
}

} // namespace MailStoreOpener
