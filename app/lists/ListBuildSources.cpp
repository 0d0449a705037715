#include "app/lists/ListBuildSources.h"

#include "app/shell/TreeNodeKeys.h"
#include "hbQDSupport/core/CaseFold.h"
#include "hbQDSupport/core/NullHelpers.h"
#include "hbQDSupport/db/FoldedMatch.h"
#include "hbQDSupport/db/Recordset.h"

namespace ListBuildSources {

namespace {

bool isMasterList(const QString &key)
{
    return key.compare(MasterListKey, Qt::CaseInsensitive) == 0;
}

// The column each box filters by its start, in the order the conditions
// are written; the "Dot Com:" box has none.
struct BoxColumn {
    AddressBox box;
    const char *column;
};
constexpr BoxColumn PrefixColumns[] = {
    {Last, "qdclients.Last"},       {Company, "qdclients.Company"}, {City, "qdclients.city"},
    {State, "qdclients.state"},     {Country, "qdclients.Country"}, {Postal, "qdclients.zip"},
    {Email, "qdclients.Email"},
};

QString boxValue(const QStringList &boxes, AddressBox box)
{
    return box < boxes.size() ? boxes[box].trimmed() : QString();
}

} // namespace

bool hasAddressCriterion(const QStringList &boxes)
{
    for (int box = 0; box < AddressBoxCount; ++box)
        if (!boxValue(boxes, AddressBox(box)).isEmpty())
            return true;
    return false;
}

bool domainMatches(const QString &email, const QString &domain)
{
    const qsizetype at = email.indexOf(u'@');
    const QString part = at < 0 ? QString() : email.mid(at + 1);
    return CaseFold::equal(part, domain);
}

ListBuildSource addressSource(const QString &sourceKey, const QStringList &boxes)
{
    ListBuildSource source;
    QStringList conditions;
    source.sql = QStringLiteral("SELECT qdclients.Account, qdclients.Email FROM qdclients");
    if (!isMasterList(sourceKey)) {
        source.sql += QStringLiteral(" INNER JOIN qdclientsmrktcmp ON qdclients.Account = qdclientsmrktcmp.Account");
        conditions << QStringLiteral("qdclientsmrktcmp.CampaignRecID = ?");
        source.params << sourceKey;
    }
    for (const BoxColumn &c : PrefixColumns) {
        const QString value = boxValue(boxes, c.box);
        if (value.isEmpty())
            continue;
        const db::FoldedMatch::Condition match = db::FoldedMatch::startsWith(QLatin1String(c.column), value);
        conditions << match.sql;
        source.params << match.params;
    }
    if (!conditions.isEmpty())
        source.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    source.sql += QStringLiteral(" ORDER BY qdclients.Email;");

    const QString domain = boxValue(boxes, DotCom);
    if (!domain.isEmpty())
        source.test = [domain](const db::Recordset &row) {
            return domainMatches(NullToEmptyString(row.Fields(1)), domain);
        };
    return source;
}

ListBuildSource accountsOf(const QString &sourceKey)
{
    if (isMasterList(sourceKey))
        return {QStringLiteral("SELECT Account FROM qdclients;"), {}, {}};
    return {QStringLiteral("SELECT qdclients.Account FROM qdclients INNER JOIN qdclientsmrktcmp "
                           "ON qdclients.Account = qdclientsmrktcmp.Account WHERE qdclientsmrktcmp.CampaignRecID = ?;"),
            {sourceKey},
            {}};
}

ListBuildSource dateRangeSource(const QString &sourceKey, const QDate &first, const QDate &last)
{
    // The day after the last one bounds the range from above, so a time of
    // day on the last day is inside it.
    const QVariantList range{first.startOfDay(), last.addDays(1).startOfDay()};
    if (isMasterList(sourceKey))
        return {QStringLiteral("SELECT Account FROM qdclients WHERE RecordAddedDate >= ? AND RecordAddedDate < ?;"),
                range, {}};
    return {QStringLiteral("SELECT qdclients.Account FROM qdclients INNER JOIN qdclientsmrktcmp "
                           "ON qdclients.Account = qdclientsmrktcmp.Account "
                           "WHERE qdclientsmrktcmp.CampaignRecID = ? AND qdclientsmrktcmp.EffectiveDate >= ? "
                           "AND qdclientsmrktcmp.EffectiveDate < ?;"),
            QVariantList{sourceKey} + range, {}};
}

} // namespace ListBuildSources
