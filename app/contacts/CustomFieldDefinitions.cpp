/*
 * Turns stored custom property definitions into the tables the definition wizard and the order
 * dialog edit, and writes those tables back. loadDefinition and choiceTable fill the wizard from
 * one property key; saveDefinition writes the property and then each choice row inside one
 * transaction and reports any failure as a message instead of throwing. orderTable and saveOrder
 * do the same for the Seq of every definition. Each early return inside a save happens before
 * commit.
 */
#include "app/contacts/CustomFieldDefinitions.h"

#include "hbQDSupport/records/CustomValueCodec.h"
#include "hbQDSupport/core/HbqdError.h"
#include "common/ui/DataArray.h"
#include "hbQDSupport/db/Connection.h"

namespace CustomFieldDefinitions {

using namespace CustomPropertyQueries;

static const QString NoCaption = QStringLiteral("Cannot Save Field.  No Caption Specified.");

CustomProperty loadDefinition(const Connection &connection, const QString &key)
{
    // An empty key is a new property, answered without a query.
    if (key.isEmpty())
        return {};
    // A key that no row has gives a default-constructed property.
    return definition(connection, key).value_or(CustomProperty{});
}

std::shared_ptr<DataArray> choiceTable(const Connection &connection, const QString &key)
{
    // A new property has no stored choices, so its table holds only the spare rows.
    const std::vector<Choice> stored = key.isEmpty() ? std::vector<Choice>() : storedChoices(connection, key);
    // Rows start at 1; for example 3 stored choices give rows 1 to 67, the last 64 empty.
    auto rows = std::make_shared<DataArray>(1, int(stored.size()) + SpareChoiceRows, 0, ChoiceColumns - 1);
    for (int i = 0; i < int(stored.size()); ++i) {
        rows->setValue(i + 1, ChoiceKey, stored[i].RecID);
        rows->setValue(i + 1, ParentKey, stored[i].CustomRecID);
        rows->setValue(i + 1, ChoiceSeq, stored[i].Seq);
        rows->setValue(i + 1, ChoiceText, stored[i].TextValue);
    }
    return rows;
}

QString saveDefinition(const Connection &connection, idgen &ids, CustomProperty &property, const DataArray &choices)
{
    // Checked before the transaction opens, so a blank caption touches nothing.
    if (property.Caption.trimmed().isEmpty())
        return NoCaption;
    const bool yesNo = property.FieldType == CustomValueCodec::YesNo;
    // Work happens on a copy; `property` only takes it over after the commit succeeded.
    CustomProperty saved = property;
    if (yesNo)
        saved.FieldListType = CustomValueCodec::PickOnly;
    try {
        db::Transaction transaction(*connection);
        // An empty RecID means a new property; the insert gives `saved` the key that every choice
        // below gets as its parent.
        if (saved.RecID.isEmpty())
            insertDefinition(connection, ids, saved);
        else
            updateDefinition(connection, saved);
        for (int r = choices.lowerBound(DataArray::Rows); r <= choices.upperBound(DataArray::Rows); ++r) {
            const QString key = choices.value(r, ChoiceKey).toString().trimmed();
            // A yes/no property offers its own fixed choices.
            const QString text = yesNo ? QString() : choices.value(r, ChoiceText).toString();
            // A text of only spaces counts as blank; a row with neither key nor text is skipped.
            if (text.trimmed().isEmpty()) {
                if (!key.isEmpty())
                    deleteChoice(connection, key);
                continue;
            }
            const QString seqText = choices.value(r, ChoiceSeq).toString();
            const std::optional<qint32> seq = CustomValueCodec::sequenceValue(seqText);
            // Returning here leaves the definition and any earlier choice writes uncommitted.
            if (!seq)
                return CustomValueCodec::sequenceRangeMessage(seqText);
            // The parent key comes from the saved property, not from the row's ParentKey cell.
            Choice choice{key, saved.RecID, *seq, text};
            if (key.isEmpty())
                insertChoice(connection, ids, choice);
            else
                updateChoice(connection, choice);
        }
        transaction.commit();
    } catch (const HbqdError &e) {
        return e.message();
    }
    // Reached only after a successful commit.
    property = saved;
    return QString();
}

std::shared_ptr<DataArray> orderTable(const Connection &connection)
{
    const std::vector<CustomProperty> properties = definitions(connection);
    auto rows = std::make_shared<DataArray>(1, int(properties.size()), 0, OrderColumns - 1);
    for (int i = 0; i < int(properties.size()); ++i) {
        rows->setValue(i + 1, OrderKey, properties[i].RecID);
        rows->setValue(i + 1, OrderCaption, properties[i].Caption);
        rows->setValue(i + 1, OrderSeq, properties[i].Seq);
    }
    return rows;
}

QString saveOrder(const Connection &connection, const DataArray &rows)
{
    std::vector<std::pair<QString, qint32>> sequences;
    // Every row's Seq is checked before any write, so one bad number writes nothing.
    for (int r = rows.lowerBound(DataArray::Rows); r <= rows.upperBound(DataArray::Rows); ++r) {
        const QString seqText = rows.value(r, OrderSeq).toString();
        const std::optional<qint32> seq = CustomValueCodec::sequenceValue(seqText);
        if (!seq)
            return CustomValueCodec::sequenceRangeMessage(seqText);
        sequences.emplace_back(rows.value(r, OrderKey).toString(), *seq);
    }
    try {
        // The new sequences are written in one transaction, so a database failure leaves the old
        // order.
        setSequences(connection, sequences);
    } catch (const HbqdError &e) {
        return e.message();
    }
    return QString();
}

} // namespace CustomFieldDefinitions
