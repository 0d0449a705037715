/*
 * Implements the custom-property criteria for list building. pickList fills the builder's choices,
 * and unreadableCriterion refuses date texts that do not parse before any run starts. source wraps
 * a list's accounts in a test that looks up each account's value row per criterion and requires
 * every criterion to hold. The value rows are loaded once, when the test first runs, and shared by
 * every copy of the test.
 */
#include "app/lists/CustomListCriteria.h"

#include "hbQDSupport/records/CustomValueCodec.h"
#include "app/lists/ListBuildSources.h"
#include "hbQDSupport/core/CaseFold.h"
#include "hbQDSupport/core/NullHelpers.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/qdclientscustom.h"

#include <memory>

namespace CustomListCriteria {

using namespace CustomValueCodec;

QStringList pickList(const CustomPropertyQueries::Connection &connection,
                     const CustomPropertyQueries::CustomProperty &property)
{
    if (property.FieldType == YesNo)
        return {QString(), QStringLiteral("YES"), QStringLiteral("NO")};
    QStringList items{QString()};
    if (property.FieldListType != ListNotUsed)
        items << CustomPropertyQueries::choices(connection, property.RecID);
    return items << IsBlank << IsNotBlank;
}

bool holds(const Criterion &criterion, const qdclientscustom *row)
{
    // The blank tests look only at whether a row exists, before the type is checked, so they work
    // for every field type.
    if (criterion.text == IsBlank)
        return !row;
    if (criterion.text == IsNotBlank)
        return row != nullptr;
    if (!row)
        return false;
    switch (criterion.fieldType) {
    case TextField:
        return CaseFold::equal(row->TextValue, criterion.text);
    case Numeric:
        return row->NumericValue == numericValue(criterion.text);
    case DateAndTime:
    case DateOnly:
    case TimeOnly: {
        const auto wanted = dateValue(criterion.text);
        // A text that does not parse never matches, and both the date part and the time part must
        // equal the stored value's.
        return wanted && row->DateValue.date() == wanted->date() && row->DateValue.time() == wanted->time();
    }
    case YesNo:
        // Any text other than exactly YES tests for 0; for example, "yes" in lower case matches
        // stored NO values.
        return row->BoolValue == (criterion.text == QStringLiteral("YES") ? 1 : 0);
    default:
        return false;
    }
}

QString unreadableCriterion(const std::vector<Criterion> &criteria)
{
    // The blank tests are skipped because they never parse a date.
    for (const Criterion &c : criteria)
        if (isDateType(c.fieldType) && c.text != IsBlank && c.text != IsNotBlank && !dateValue(c.text))
            return QStringLiteral("Cannot Build List.  \"%1\" Is Not A Date Or Time For %2.").arg(c.text, c.caption);
    return {};
}

ListBuildSource source(const CustomPropertyQueries::Connection &connection, const QString &sourceKey,
                       const std::vector<Criterion> &criteria)
{
    ListBuildSource built = ListBuildSources::accountsOf(sourceKey);
    // With no criteria, the source is returned with its own test unchanged.
    if (criteria.empty())
        return built;
    QStringList keys;
    for (const Criterion &c : criteria)
        keys << c.propertyKey;
    // Read inside the run, so that a failure is the run's and leaves the target as it was.
    auto values = std::make_shared<std::unique_ptr<CustomPropertyQueries::ValueRows>>();
    built.test = [connection, criteria, keys, values](const db::Recordset &rs) {
        if (!*values)
            *values = std::make_unique<CustomPropertyQueries::ValueRows>(
                connection, CustomPropertyQueries::ValueRows::OfProperties{keys});
        // Field 0 of the source recordset is taken as the account key.
        const QString account = NullToEmptyString(rs.Fields(0));
        for (const Criterion &c : criteria)
            if (!holds(c, (*values)->find(account, c.propertyKey)))
                return false;
        return true;
    };
    return built;
}

} // namespace CustomListCriteria
