/*
 * Gives the mail store's base folder its id, the parent and child links of the folder tree, and
 * the item queries that answer "nothing" until a back end overrides them. A folder's id is its
 * scheme, ":" and its percent-encoded path. An item id adds ":" and the item key, and splitItemId
 * takes it apart again at the second colon.
 */
#include "app/sources/mailstore/MailFolder.h"

#include <QUrl>

namespace MailStore {

namespace {

// A path percent-encoded so that it holds no ":" or "/": the id's parts
// then split at the first two colons whatever the names hold.
QString encodedPath(const QString &relativePath)
{
    // ":" and "/" are encoded along with the usual characters, so "Work/Re:x" becomes
    // "Work%2FRe%3Ax" and the id holds exactly one colon.
    return QString::fromLatin1(QUrl::toPercentEncoding(relativePath, QByteArray(), ":/"));
}

} // namespace

MailFolder::MailFolder(FolderKind kind, const QString &scheme, const QString &relativePath, const QString &name)
    : m_kind(kind), m_entryId(scheme + u':' + encodedPath(relativePath)), m_name(name)
{
}

MailFolder::~MailFolder() = default;

MailFolder *MailFolder::addFolder(std::unique_ptr<MailFolder> child)
{
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

std::optional<MailHeaders> MailFolder::headers(int)
{
    return std::nullopt;
}

std::optional<ContactItem> MailFolder::contact(int)
{
    return std::nullopt;
}

std::optional<QByteArray> MailFolder::message(int, qint64)
{
    return std::nullopt;
}

int MailFolder::indexOfItem(const QString &)
{
    return -1;
}

bool MailFolder::splitItemId(const QString &entryId, QString &folderId, QString &itemKey)
{
    // The split falls at the second colon, so the key may hold colons: "mbox:Inbox:a:1" gives
    // folder "mbox:Inbox" and key "a:1". Text with fewer than two colons, or with an empty key, is
    // refused.
    const qsizetype first = entryId.indexOf(u':');
    const qsizetype second = first < 0 ? -1 : entryId.indexOf(u':', first + 1);
    if (second < 0)
        return false;
    folderId = entryId.left(second);
    itemKey = entryId.mid(second + 1);
    return !itemKey.isEmpty();
}

} // namespace MailStore
