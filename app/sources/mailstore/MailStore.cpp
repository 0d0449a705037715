/*
 * Opens a folder on disk as a mail store and builds its folder tree. If the folder itself is a
 * Maildir, the Walker reads it as Maildir++; otherwise it walks it generically, recognising vCard,
 * calendar, mbox, Maildir, readpst and container folders. A tree holding no mail or contact folder
 * is refused. Every folder below the root is then put into m_byId, which GetFolderFromID and
 * GetItemFromID read. The default-folder lookup matches names at the top level and inside each
 * top-level container.
 */
#include "app/sources/mailstore/MailStore.h"

#include "app/sources/mailstore/MaildirFolder.h"
#include "app/sources/mailstore/MboxFolder.h"
#include "app/sources/mailstore/VCardFolder.h"
#include "hbQDSupport/core/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace MailStore {

namespace {

// Both walk and walkSubfoldersOnly add nothing from a directory deeper than this.
constexpr int MaxDepth = 32;

// Files a mail program keeps beside its folders that are no folders.
bool isHousekeepingFile(const QString &name)
{
    static const QSet<QString> suffixes{QStringLiteral("msf"),  QStringLiteral("dat"),    QStringLiteral("json"),
                                        QStringLiteral("sqlite"), QStringLiteral("mab"), QStringLiteral("html"),
                                        QStringLiteral("htm"),  QStringLiteral("js"),     QStringLiteral("log"),
                                        QStringLiteral("txt"),  QStringLiteral("lock"),   QStringLiteral("bak"),
                                        QStringLiteral("db"),   QStringLiteral("ini"),    QStringLiteral("xml"),
                                        QStringLiteral("cmeta"), QStringLiteral("index"), QStringLiteral("data")};
    // Names with no dot, or whose only dot comes first (".lock"), never count as housekeeping.
    // "Inbox.msf" matches on "msf"; the suffix is compared in lower case.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 && suffixes.contains(name.mid(dot + 1).toLower());
}

bool hasSuffix(const QString &name, const char *suffix)
{
    return name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

QString baseName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // "Contacts.vcf" gives "Contacts", while ".vcf" stays as it is because its dot is at 0.
    return dot > 0 ? name.left(dot) : name;
}

QString joined(const QString &relative, const QString &name)
{
    // Joining "" and "A" gives "A"; joining "A" and "B" gives "A/B".
    return relative.isEmpty() ? name : relative + u'/' + name;
}

QFileInfoList entriesOf(const QString &directory, QDir::Filters filters)
{
    // Dot entries, links and unreadable entries are dropped, and the name sort fixes the order in
    // which folders are added.
    return QDir(directory).entryInfoList(filters | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Readable,
                                         QDir::Name);
}

QStringList vcardFilesIn(const QString &directory)
{
    QStringList files;
    for (const QFileInfo &info : entriesOf(directory, QDir::Files))
        if (hasSuffix(info.fileName(), ".vcf"))
            files.append(info.filePath());
    return files;
}

bool isMaildirPart(const QString &name)
{
    return name == u"cur" || name == u"new" || name == u"tmp";
}

class Walker
{
public:
    // Adds the folders found in directory to parent. Files may be mbox
    // folders except inside a Maildir, whose own files are its bookkeeping.
    void walk(MailFolder *parent, const QString &directory, const QString &relative, int depth, bool mboxFiles)
    {
        if (depth > MaxDepth)
            return;
        // Holds the names of the mbox files found at this level, so the directory loop below does
        // not walk their ".sbd" folder a second time.
        QSet<QString> mboxNames;
        for (const QFileInfo &info : entriesOf(directory, QDir::Files)) {
            const QString name = info.fileName();
            const QString rel = joined(relative, name);
            // A .vcf file is always a contact folder and an .ics file always an "other" folder,
            // even inside a Maildir.
            if (hasSuffix(name, ".vcf")) {
                parent->addFolder(std::make_unique<VCardFolder>(QStringList{info.filePath()}, rel, baseName(name)));
            } else if (hasSuffix(name, ".ics")) {
                parent->addFolder(std::make_unique<PlainFolder>(FolderKind::Other, QStringLiteral("other"), rel,
                                                                baseName(name)));
            } else if (mboxFiles && !isHousekeepingFile(name) && MboxFolder::isMbox(info.filePath())) {
                MailFolder *folder = parent->addFolder(std::make_unique<MboxFolder>(info.filePath(), rel, name));
                mboxNames.insert(name);
                // Thunderbird keeps "Name"'s subfolders in "Name.sbd"; they go under the mbox
                // folder, with ".sbd" kept in their relative path.
                const QString subfolders = info.filePath() + QStringLiteral(".sbd");
                if (QFileInfo(subfolders).isDir() && !QFileInfo(subfolders).isSymLink())
                    walk(folder, subfolders, rel + QStringLiteral(".sbd"), depth + 1, true);
            }
        }
        for (const QFileInfo &info : entriesOf(directory, QDir::Dirs)) {
            const QString name = info.fileName();
            const QString rel = joined(relative, name);
            if (hasSuffix(name, ".sbd")) {
                // chopped(4) strips ".sbd", so "Archive.sbd" gives "Archive". The directory is
                // walked as a container only when no mbox file of that name was found, so a ".sbd"
                // with no mbox beside it still shows its subfolders.
                const QString folderName = name.chopped(4);
                if (mboxFiles && !mboxNames.contains(folderName))
                    addContainer(parent, info.filePath(), rel, folderName, depth, true);
            } else if (!mboxFiles && isMaildirPart(name)) {
                continue;
            } else if (addReadpstFolder(parent, info, rel, depth)) {
                continue;
            } else if (MaildirFolder::isMaildir(info.filePath())) {
                MailFolder *folder = parent->addFolder(std::make_unique<MaildirFolder>(info.filePath(), rel, name));
                walk(folder, info.filePath(), rel, depth + 1, false);
            } else if (!vcardFilesIn(info.filePath()).isEmpty() && entriesOf(info.filePath(), QDir::Dirs).isEmpty()) {
                parent->addFolder(std::make_unique<VCardFolder>(vcardFilesIn(info.filePath()), rel, name));
            } else {
                addContainer(parent, info.filePath(), rel, name, depth, mboxFiles);
            }
        }
    }

    // Maildir++: the root Maildir is the Inbox; ".A.B" is B under A, and
    // ".INBOX.B" is B under the Inbox. Other folders beside them are walked
    // as any folder is.
    void walkMaildirPlusPlus(MailFolder *root, const QString &directory)
    {
        // The root Maildir stands as "Inbox" with an empty relative path.
        MailFolder *inbox =
            root->addFolder(std::make_unique<MaildirFolder>(directory, QString(), QStringLiteral("Inbox")));
        // QDir::Hidden is needed because Maildir++ folder names begin with a dot.
        for (const QFileInfo &info : entriesOf(directory, QDir::Dirs | QDir::Hidden)) {
            const QString name = info.fileName();
            if (!name.startsWith(u'.') || !MaildirFolder::isMaildir(info.filePath()))
                continue;
            // ".A.B" gives ["A","B"]. Empty parts are skipped, so "..A" gives ["A"] and "." gives
            // nothing and is passed over.
            QStringList parts = name.mid(1).split(u'.', Qt::SkipEmptyParts);
            if (parts.isEmpty())
                continue;
            MailFolder *parent = root;
            // ".INBOX.B" puts B under the Inbox. ".INBOX" alone is skipped because the root
            // already is the Inbox.
            if (parts.first().compare(u"INBOX", Qt::CaseInsensitive) == 0) {
                parent = inbox;
                parts.removeFirst();
                if (parts.isEmpty())
                    continue;
            }
            // Every part but the last is found or made with childNamed. For example, ".A.B" with
            // no "A" yet at that level creates a plain folder "A".
            for (qsizetype i = 0; i + 1 < parts.size(); ++i)
                parent = childNamed(parent, parts.at(i), name);
            // If a folder of that name already exists at this level, it is kept and this Maildir
            // is not added.
            MailFolder *existing = findChild(parent, parts.last());
            if (!existing)
                parent->addFolder(std::make_unique<MaildirFolder>(info.filePath(), name, parts.last()));
        }
        // This second pass, without Hidden, walks the visible directories other than cur, new and
        // tmp by the generic rules, starting at depth 1.
        for (const QFileInfo &info : entriesOf(directory, QDir::Dirs)) {
            if (isMaildirPart(info.fileName()))
                continue;
            Walker().walkOne(root, info, 1);
        }
        // At the root only .vcf and .ics files are taken; other files are not tested for mbox.
        for (const QFileInfo &info : entriesOf(directory, QDir::Files))
            if (hasSuffix(info.fileName(), ".vcf") || hasSuffix(info.fileName(), ".ics"))
                walkFile(root, info);
    }

private:
    // The directory's name serves as both its relative path and its folder name; containers made
    // here do not look for mbox files.
    void walkOne(MailFolder *parent, const QFileInfo &info, int depth)
    {
        // The same rules as walk() for one folder, outside of a walk.
        const QString name = info.fileName();
        if (MaildirFolder::isMaildir(info.filePath())) {
            MailFolder *folder = parent->addFolder(std::make_unique<MaildirFolder>(info.filePath(), name, name));
            walk(folder, info.filePath(), name, depth + 1, false);
        } else if (!vcardFilesIn(info.filePath()).isEmpty() && entriesOf(info.filePath(), QDir::Dirs).isEmpty()) {
            parent->addFolder(std::make_unique<VCardFolder>(vcardFilesIn(info.filePath()), name, name));
        } else {
            addContainer(parent, info.filePath(), name, name, depth, false);
        }
    }

    void walkFile(MailFolder *parent, const QFileInfo &info)
    {
        const QString name = info.fileName();
        if (hasSuffix(name, ".vcf"))
            parent->addFolder(std::make_unique<VCardFolder>(QStringList{info.filePath()}, name, baseName(name)));
        else
            parent->addFolder(
                std::make_unique<PlainFolder>(FolderKind::Other, QStringLiteral("other"), name, baseName(name)));
    }

    // readpst's recursive layout: a folder is a directory holding its
    // messages in a file named "mbox" (or its contacts, as vCards, when the
    // PST was converted with -cv) beside its subfolders.
    bool addReadpstFolder(MailFolder *parent, const QFileInfo &info, const QString &relative, int depth)
    {
        // A readpst folder is a directory holding a regular, non-link file named "mbox".
        const QString file = info.filePath() + QStringLiteral("/mbox");
        const QFileInfo items(file);
        if (!items.isFile() || items.isSymLink())
            return false;
        const QString name = info.fileName();
        // If "mbox" holds mail, the folder takes the directory's name and its subdirectories are
        // walked. If it holds vCards, it becomes a contact folder and its subdirectories are not
        // walked.
        if (MboxFolder::isMbox(file)) {
            MailFolder *folder = parent->addFolder(std::make_unique<MboxFolder>(file, relative, name));
            walkSubfoldersOnly(folder, info.filePath(), relative, depth);
            return true;
        }
        if (startsWithVCard(file)) {
            parent->addFolder(std::make_unique<VCardFolder>(QStringList{file}, relative, name));
            return true;
        }
        // If the file is neither, the caller goes on with the other rules for the directory.
        return false;
    }

    void walkSubfoldersOnly(MailFolder *folder, const QString &directory, const QString &relative, int depth)
    {
        if (depth > MaxDepth)
            return;
        // Each subdirectory is either another readpst folder or a container.
        for (const QFileInfo &sub : entriesOf(directory, QDir::Dirs))
            if (!addReadpstFolder(folder, sub, joined(relative, sub.fileName()), depth + 1))
                addContainer(folder, sub.filePath(), joined(relative, sub.fileName()), sub.fileName(), depth + 1, true);
    }

    static bool startsWithVCard(const QString &file)
    {
        QFile f(file);
        // The first 64 bytes are read, trimmed and upper-cased, then checked for "BEGIN:VCARD". A
        // file that cannot be opened gives false.
        return RegularFile::openForReading(f) && f.read(64).trimmed().toUpper().startsWith("BEGIN:VCARD");
    }

    // A folder of folders; left out when nothing was found in it.
    void addContainer(MailFolder *parent, const QString &directory, const QString &relative, const QString &name,
                      int depth, bool mboxFiles)
    {
        // The container is walked before it is attached and is kept only if it gained children, so
        // empty branches leave nothing behind.
        auto container = std::make_unique<PlainFolder>(FolderKind::Mail, QStringLiteral("dir"), relative, name);
        walk(container.get(), directory, relative, depth + 1, mboxFiles);
        if (!container->Folders().empty())
            parent->addFolder(std::move(container));
    }

    // Returns the first child whose name matches exactly, letter case included.
    static MailFolder *findChild(MailFolder *parent, const QString &name)
    {
        for (const auto &child : parent->Folders())
            if (child->Name() == name)
                return child.get();
        return nullptr;
    }

    // A Maildir++ parent that has no Maildir of its own is a plain folder.
    static MailFolder *childNamed(MailFolder *parent, const QString &name, const QString &relative)
    {
        // The plain parent's relative path is the Maildir's directory name, "#" and the part, e.g.
        // ".A.B#A".
        if (MailFolder *child = findChild(parent, name))
            return child;
        return parent->addFolder(
            std::make_unique<PlainFolder>(FolderKind::Mail, QStringLiteral("dir"), relative + u'#' + name, name));
    }
};

// The test runs over descendants only, not the folder itself. It is true when any of them is of a
// kind other than Other, so a tree holding only .ics calendars fails.
bool holdsMailOrContacts(const MailFolder &folder)
{
    for (const auto &child : folder.Folders())
        if (child->DefaultItemType() != FolderKind::Other || holdsMailOrContacts(*child))
            return true;
    return false;
}

} // namespace

Store::Store(const QString &path)
    : m_path(path),
      m_root(std::make_unique<PlainFolder>(FolderKind::Mail, QStringLiteral("dir"), QString(), QString()))
{
}

Store::~Store() = default;

std::unique_ptr<Store> Store::open(const QString &path)
{
    const QFileInfo info(path);
    // A path that is empty or only spaces, is not a directory, or cannot be read gives nullptr.
    if (path.trimmed().isEmpty() || !info.isDir() || !info.isReadable())
        return nullptr;
    // The constructor is private, hence new. The absolute path makes the stored path independent
    // of the working directory.
    std::unique_ptr<Store> store(new Store(info.absoluteFilePath()));
    Walker walker;
    if (MaildirFolder::isMaildir(store->m_path))
        walker.walkMaildirPlusPlus(store->m_root.get(), store->m_path);
    else
        walker.walk(store->m_root.get(), store->m_path, QString(), 0, true);
    // Checked before indexing, so a refused tree costs no index.
    if (!holdsMailOrContacts(*store->m_root))
        return nullptr;
    // The root itself is not indexed. If two folders share an id, QHash::insert keeps the one
    // indexed last.
    for (const auto &folder : store->m_root->Folders())
        store->index(folder.get());
    return store;
}

void Store::index(MailFolder *folder)
{
    m_byId.insert(folder->EntryID(), folder);
    for (const auto &child : folder->Folders())
        index(child.get());
}

const std::vector<std::unique_ptr<MailFolder>> &Store::Folders() const
{
    return m_root->Folders();
}

QStringList Store::defaultFolderNames(DefaultFolder which)
{
    switch (which) {
    case DefaultFolder::SentItems:
        return {QStringLiteral("Sent"), QStringLiteral("Sent Items"), QStringLiteral("Sent Messages"),
                QStringLiteral("Sent Mail")};
    case DefaultFolder::Outbox:
        return {QStringLiteral("Outbox"), QStringLiteral("Unsent Messages")};
    case DefaultFolder::Drafts:
        return {QStringLiteral("Drafts"), QStringLiteral("Draft")};
    case DefaultFolder::DeletedItems:
        return {QStringLiteral("Trash"), QStringLiteral("Deleted Items"), QStringLiteral("Deleted Messages"),
                QStringLiteral("Deleted"), QStringLiteral("Bin")};
    }
    // Reached only for a value outside the enum's four cases.
    return {};
}

QStringList Store::defaultFolderIds(DefaultFolder which) const
{
    const QStringList names = defaultFolderNames(which);
    // A folder qualifies only if it is of the Mail kind and its name matches one of the names, in
    // any letter case.
    auto named = [&](const MailFolder &folder) {
        if (folder.DefaultItemType() != FolderKind::Mail)
            return false;
        for (const QString &name : names)
            if (folder.Name().compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // Each level (the store's top and every account folder in it) has at
    // most one of a kind: the most usual name wins.
    auto firstNamed = [&](const MailFolder &level, QStringList &ids) {
        // The names form the outer loop, so when "Sent" and "Sent Items" both exist, "Sent" is
        // taken. At most one id is added per level.
        for (const QString &name : names)
            for (const auto &child : level.Folders())
                if (named(*child) && child->Name().compare(name, Qt::CaseInsensitive) == 0) {
                    ids.append(child->EntryID());
                    return;
                }
    };
    QStringList ids;
    firstNamed(*m_root, ids);
    // Besides the top level, each top-level PlainFolder of the Mail kind (an account's container)
    // is searched. dynamic_cast leaves out mbox and Maildir folders.
    for (const auto &top : m_root->Folders())
        if (dynamic_cast<PlainFolder *>(top.get()) && top->DefaultItemType() == FolderKind::Mail)
            firstNamed(*top, ids);
    return ids;
}

MailFolder *Store::GetFolderFromID(const QString &entryId) const
{
    return m_byId.value(entryId, nullptr);
}

std::optional<Store::ItemRef> Store::GetItemFromID(const QString &entryId) const
{
    QString folderId, itemKey;
    // "x:y:k" is looked up as folder "x:y" and key "k". A bad id, an unknown folder or a missing
    // key each give nothing.
    if (!MailFolder::splitItemId(entryId, folderId, itemKey))
        return std::nullopt;
    MailFolder *folder = GetFolderFromID(folderId);
    if (!folder)
        return std::nullopt;
    const int index = folder->indexOfItem(itemKey);
    if (index < 0)
        return std::nullopt;
    return ItemRef{folder, index};
}

std::optional<MailHeaders> Store::headersOf(const QString &entryId) const
{
    const std::optional<ItemRef> item = GetItemFromID(entryId);
    return item ? item->folder->headers(item->index) : std::nullopt;
}

} // namespace MailStore
