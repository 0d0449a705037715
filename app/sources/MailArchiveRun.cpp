#include "app/sources/MailArchiveRun.h"

#include "app/sources/ArchiveQueries.h"
#include "app/sources/mailstore/MailFolder.h"
#include "hbQDSupport/core/AsciiCase.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/qdolxref.h"
#include "hbQDSupport/records/idgen.h"

#include <QHash>
#include <QSet>

namespace MailArchiveRun {

namespace {

// Keys compared as the database compares its text columns.
QString addressKey(const QString &address)
{
    return AsciiCase::fold(address.trimmed());
}

QString pairKey(const QString &entryId, const QString &account)
{
    return AsciiCase::fold(entryId) + u'\n' + AsciiCase::fold(account);
}

struct NewRow {
    QString account;
    QString entryId;
    bool sent = false;
    QDateTime date;
};

} // namespace

Outcome run(const std::shared_ptr<db::Connection> &connection, const std::shared_ptr<idgen> &ids,
            const QList<Folder> &folders, const QDate &lowLimit, const std::function<void(int, int)> &progress)
{
    // Nothing to tie: no folder chosen.
    if (folders.isEmpty())
        return {};
    QHash<QString, QString> accounts; // address key -> the first contact with it
    QSet<QString> archived;
    QList<NewRow> rows;
    try {
        db::Recordset contacts;
        contacts.Open(ArchiveQueries::ContactAddressesSql, connection, QVariantList{}, db::adOpenForwardOnly);
        for (; !contacts.Eof(); contacts.MoveNext()) {
            const QString key = addressKey(contacts.Fields(1).toString());
            if (!key.isEmpty() && !accounts.contains(key))
                accounts.insert(key, contacts.Fields(0).toString());
        }
        db::Recordset pairs;
        pairs.Open(ArchiveQueries::ArchivedPairsSql, connection, QVariantList{}, db::adOpenForwardOnly);
        for (; !pairs.Eof(); pairs.MoveNext())
            archived.insert(pairKey(pairs.Fields(0).toString(), pairs.Fields(1).toString()));
    } catch (const HbqdError &e) {
        return {0, e.message()};
    }

    const QDateTime low = lowLimit.startOfDay();
    for (const Folder &chosen : folders) {
        const int count = chosen.folder->count();
        for (int j = 0; j < count; ++j) {
            if (progress)
                progress(j + 1, count);
            const std::optional<MailStore::MailHeaders> item = chosen.folder->headers(j);
            if (!item)
                continue;
            const QDateTime date = chosen.sent ? item->SentOn : item->ReceivedTime;
            if (!date.isValid() || date < low)
                continue;
            const QString address = chosen.sent ? item->firstRecipientAddress() : item->senderAddress;
            const auto account = accounts.constFind(addressKey(address));
            if (address.trimmed().isEmpty() || account == accounts.cend())
                continue;
            const QString pair = pairKey(item->EntryID, *account);
            if (archived.contains(pair))
                continue;
            archived.insert(pair);
            rows.append({*account, item->EntryID, chosen.sent, date});
        }
    }

    try {
        db::Transaction transaction(*connection);
        for (const NewRow &row : rows) {
            qdolxref record;
            record.setConnection(connection);
            record.IDGenerator = ids;
            record.Account = row.account;
            record.EntryID = row.entryId;
            record.SentReceived = row.sent ? 1 : 0;
            record.SentReceivedDate = row.date;
            if (!record.SaveData())
                throw HbqdError(HbqdError::CommandFailed, record.ErrorMessage);
        }
        transaction.commit();
    } catch (const HbqdError &e) {
        return {0, e.message()};
    }
    return {int(rows.size()), {}};
}

} // namespace MailArchiveRun
