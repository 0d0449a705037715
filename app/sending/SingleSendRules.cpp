#include "app/sending/SingleSendRules.h"

#include "common/ui/CampaignChoiceList.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/qdsinglemessageconfig.h"

namespace SingleSendRules {

namespace {

QString cellText(const DataArray &array, int row, int column)
{
    return NullToEmptyString(array.value(row, column));
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The choice row whose key is this one (letter case aside); none below 1.
int choiceOfKey(const DataArray &choices, const QString &key)
{
    for (int c = choices.lowerBound(DataArray::Rows); c <= choices.upperBound(DataArray::Rows); ++c)
        if (cellText(choices, c, 1).compare(key, Qt::CaseInsensitive) == 0)
            return c;
    return 0;
}

void check(const RecordBase &record, int row)
{
    if (record.Error)
        throw HbqdError(HbqdError::CommandFailed,
                        QStringLiteral("Row %1: ").arg(row) + record.ErrorMessage);
}

} // namespace

std::shared_ptr<DataArray> Fill(const std::shared_ptr<db::Connection> &connection, const DataArray &choices)
{
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM qdsinglemessageconfig;"), connection, db::adOpenStatic);
    auto rows = std::make_shared<DataArray>(1, rs.RecordCount() + SpareRows, KeyColumn, LastColumn);
    int r = 1;
    for (; !rs.Eof(); rs.MoveNext(), ++r) {
        const QString campaign = NullToEmptyString(rs.Fields(QStringLiteral("CampaignRecID")));
        const int choice = choiceOfKey(choices, campaign);
        rows->setValue(r, KeyColumn, NullToEmptyString(rs.Fields(QStringLiteral("RecID"))));
        rows->setValue(r, CampaignColumn, campaign);
        rows->setValue(r, NameColumn, choice > 0 ? cellText(choices, choice, 0) : QString());
        rows->setValue(r, FileColumn, NullToEmptyString(rs.Fields(QStringLiteral("MessageFileName"))));
        rows->setValue(r, BrowseColumn, QStringLiteral("-1"));
    }
    for (; r <= rows->upperBound(DataArray::Rows); ++r)
        rows->setValue(r, BrowseColumn, QStringLiteral("-1"));
    return rows;
}

void Pick(DataArray &rows, int row, const DataArray &choices, int choice)
{
    rows.setValue(row, NameColumn, cellText(choices, choice, 0));
    rows.setValue(row, CampaignColumn, cellText(choices, choice, 1));
}

QString MatchNames(DataArray &rows, const DataArray &choices)
{
    for (int r = rows.lowerBound(DataArray::Rows); r <= rows.upperBound(DataArray::Rows); ++r) {
        const QString key = cellText(rows, r, CampaignColumn);
        if (isBlank(cellText(rows, r, NameColumn)) && !isBlank(key) && choiceOfKey(choices, key) > 0)
            rows.setValue(r, CampaignColumn, QString());
    }
    return CampaignChoiceList::matchTypedNames(rows, choices, NameColumn, CampaignColumn);
}

void Save(const std::shared_ptr<db::Connection> &connection, const std::shared_ptr<idgen> &generator,
          const DataArray &rows)
{
    db::Transaction transaction(*connection);
    for (int r = rows.lowerBound(DataArray::Rows); r <= rows.upperBound(DataArray::Rows); ++r) {
        const QString key = cellText(rows, r, KeyColumn);
        const QString file = cellText(rows, r, FileColumn);
        const bool empty = isBlank(cellText(rows, r, NameColumn)) && isBlank(file);
        if (empty && isBlank(key))
            continue;
        qdsinglemessageconfig rule;
        rule.setConnection(connection);
        rule.IDGenerator = generator;
        if (!isBlank(key)) {
            rule.RecID = key;
            rule.LoadData();
            check(rule, r);
            if (empty) {
                rule.Delete();
                check(rule, r);
                continue;
            }
        }
        rule.CampaignRecID = cellText(rows, r, CampaignColumn);
        rule.MessageFileName = file;
        rule.SaveData();
        check(rule, r);
    }
    transaction.commit();
}

} // namespace SingleSendRules
