/*
 * Builds the drop-down table of campaign names and keys, and matches names typed into grid rows to
 * those keys. load reads the campaigns into a table whose first row is blank. matchTypedNames
 * searches that same table, starting at the row after its lower bound.
 */
#include "common/ui/CampaignChoiceList.h"

#include "hbQDSupport/core/NullHelpers.h"
#include "hbQDSupport/records/CampaignList.h"

#include <optional>

namespace CampaignChoiceList {

std::shared_ptr<DataArray> load(const std::shared_ptr<db::Connection> &connection)
{
    const std::vector<std::shared_ptr<qdmrktcmp>> campaigns = CampaignList::read(connection);
    // Row 1 stays blank so the drop-down can offer no campaign; campaigns fill rows 2 to N + 1, so
    // three campaigns fill rows 2, 3 and 4.
    auto choices = std::make_shared<DataArray>(1, int(campaigns.size()) + 1, 0, 1);
    choices->setValue(1, 0, QString());
    choices->setValue(1, 1, QString());
    int r = 2;
    for (const std::shared_ptr<qdmrktcmp> &campaign : campaigns) {
        choices->setValue(r, 0, campaign->CampaignName);
        choices->setValue(r, 1, campaign->RecID);
        ++r;
    }
    return choices;
}

QString matchTypedNames(DataArray &rows, const DataArray &choices, int nameColumn, int campaignColumn)
{
    const auto isBlank = [](const QString &text) { return text.trimmed().isEmpty(); };
    auto keyOfName = [&choices](const QString &name) -> std::optional<QString> {
        // Starts one past the lowest row to skip the blank choice. The first equal name wins,
        // without regard to case, so a duplicated campaign name yields the earlier row's key.
        for (int c = choices.lowerBound(DataArray::Rows) + 1; c <= choices.upperBound(DataArray::Rows); ++c)
            if (NullToEmptyString(choices.value(c, 0)).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                return NullToEmptyString(choices.value(c, 1));
        return std::nullopt;
    };
    auto nameOfKey = [&choices](const QString &key) {
        for (int c = choices.lowerBound(DataArray::Rows) + 1; c <= choices.upperBound(DataArray::Rows); ++c)
            if (NullToEmptyString(choices.value(c, 1)).compare(key, Qt::CaseInsensitive) == 0)
                return NullToEmptyString(choices.value(c, 0));
        return QString();
    };
    for (int r = rows.lowerBound(DataArray::Rows); r <= rows.upperBound(DataArray::Rows); ++r) {
        const QString name = NullToEmptyString(rows.value(r, nameColumn));
        if (isBlank(name))
            continue;
        const QString key = NullToEmptyString(rows.value(r, campaignColumn));
        // A row whose stored key already names this campaign is left as picked.
        if (!isBlank(key) && nameOfKey(key).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            continue;
        const std::optional<QString> typed = keyOfName(name);
        if (!typed)
            return name.trimmed();
        rows.setValue(r, campaignColumn, *typed);
    }
    return QString();
}

} // namespace CampaignChoiceList
