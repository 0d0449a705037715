#include "app/campaigns/CampaignMessageSequence.h"

#include "app/campaigns/CampaignDefinitionQuery.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/qdmrktcmpitems.h"

namespace CampaignMessageSequence {

namespace {

const QString ActionValue = QStringLiteral("-1");

QString cellText(const DataArray &items, int row, int column)
{
    return NullToEmptyString(items.value(row, column));
}

void showActions(DataArray &items, int fromRow)
{
    for (int r = fromRow; r <= items.upperBound(DataArray::Rows); ++r)
        for (int c = ViewColumn; c <= CatColumn; ++c)
            items.setValue(r, c, ActionValue);
}

void check(const RecordBase &record)
{
    if (record.Error)
        throw HbqdError(HbqdError::CommandFailed, record.ErrorMessage);
}

} // namespace

std::shared_ptr<DataArray> Fill(const std::shared_ptr<db::Connection> &connection, const QString &campaignKey,
                                QString *error)
{
    db::Recordset rs;
    std::shared_ptr<DataArray> items;
    try {
        rs.Open(CampaignDefinitionQuery::MessagesSql, connection, {campaignKey}, db::adOpenStatic);
        items = std::make_shared<DataArray>(1, rs.RecordCount() + SpareRows, 0, LastColumn);
        for (int r = 1; !rs.Eof(); rs.MoveNext(), ++r) {
            qdmrktcmpitems item;
            item.LoadDataFromDS(rs);
            items->setValue(r, KeyColumn, item.RecID);
            items->setValue(r, CampaignColumn, item.CampaignRecID);
            items->setValue(r, IntervalColumn, item.Interval);
            items->setValue(r, DescriptionColumn, item.Description);
            items->setValue(r, FileColumn, item.MessageFileName);
        }
    } catch (const HbqdError &e) {
        if (error)
            *error = e.message();
        items = std::make_shared<DataArray>(1, SpareRows, 0, LastColumn);
    }
    showActions(*items, 1);
    return items;
}

void Save(const DataArray &items, const std::shared_ptr<db::Connection> &connection,
          const std::shared_ptr<idgen> &generator, const QString &campaignRecID)
{
    for (int r = items.lowerBound(DataArray::Rows); r <= items.upperBound(DataArray::Rows); ++r) {
        const QString key = cellText(items, r, KeyColumn);
        const QString file = cellText(items, r, FileColumn);
        const bool hasKey = !key.trimmed().isEmpty();
        const bool hasFile = !file.trimmed().isEmpty();
        if (!hasKey && !hasFile)
            continue;
        qdmrktcmpitems item;
        item.setConnection(connection);
        item.IDGenerator = generator;
        if (hasKey) {
            item.RecID = key;
            item.LoadData();
            check(item);
        }
        if (!hasFile) {
            item.Delete();
            check(item);
            continue;
        }
        item.CampaignRecID = campaignRecID;
        item.Description = cellText(items, r, DescriptionColumn);
        item.MessageFileName = file;
        item.Interval = WholeNumberFromText(cellText(items, r, IntervalColumn));
        item.SaveData();
        check(item);
    }
}

int AppendCopied(DataArray &items, const QStringList &files, const QStringList &descriptions)
{
    if (files.isEmpty())
        return 0;
    const int first = items.lowerBound(DataArray::Rows);
    int last = items.upperBound(DataArray::Rows);
    int lastWithFile = first - 1;
    for (int r = last; r >= first; --r) {
        if (!cellText(items, r, FileColumn).trimmed().isEmpty()) {
            lastWithFile = r;
            break;
        }
    }
    const int needed = lastWithFile + int(files.size());
    if (needed > last) {
        items.redim(first, needed, 0, LastColumn);
        showActions(items, last + 1);
        last = needed;
    }
    for (int j = 0; j < files.size(); ++j) {
        const int r = lastWithFile + 1 + j;
        items.setValue(r, FileColumn, files.at(j));
        items.setValue(r, DescriptionColumn, descriptions.value(j));
        items.setValue(r, IntervalColumn, QString::number(r));
    }
    return lastWithFile + 1;
}

} // namespace CampaignMessageSequence
