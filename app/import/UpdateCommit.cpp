#include "app/import/UpdateCommit.h"

#include "app/import/ImportRows.h"
#include "common/core/HbqdError.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/Recordset.h"

#include <QSet>

namespace {

// The columns an update can write, in the preview's order, each with the
// contact column it goes to.
struct UpdatedColumn
{
    ImportRecord::Field field;
    const char *column;
};
constexpr UpdatedColumn UpdatedColumns[] = {
    {ImportRecord::Last, "Last"},       {ImportRecord::First, "First"},     {ImportRecord::Middle, "Middle"},
    {ImportRecord::Company, "Company"}, {ImportRecord::Address, "Address"}, {ImportRecord::POBox, "PO"},
    {ImportRecord::City, "City"},       {ImportRecord::State, "State"},     {ImportRecord::Country, "Country"},
    {ImportRecord::Postal, "Zip"},      {ImportRecord::Title, "Title"},
};

} // namespace

UpdateCommit::Fields UpdateCommit::updatableFields()
{
    Fields fields;
    for (const UpdatedColumn &c : UpdatedColumns)
        fields << c.field;
    return fields;
}

UpdateCommit::Fields UpdateCommit::writable(const Fields &fields)
{
    Fields out;
    for (const UpdatedColumn &c : UpdatedColumns)
        if (fields.contains(c.field))
            out << c.field;
    return out;
}

UpdateCommit::UpdateCommit(std::shared_ptr<db::Connection> connection, const Fields &fields,
                           const Fields &setFields)
    : m_connection(std::move(connection)), m_fields(writable(fields))
{
    for (ImportRecord::Field field : writable(setFields))
        if (!m_fields.contains(field))
            m_setFields << field;
}

UpdateCommit::Outcome UpdateCommit::run(const ImportRows &rows, const Progress &progress)
{
    Outcome outcome;
    if (m_fields.isEmpty() && m_setFields.isEmpty()) { // a mapping of the address alone: nothing to write
        outcome.written = true;
        return outcome;
    }
    QSet<QString> updated;
    QVariantList values;
    // The statement names only the columns written; their names come from the
    // table above, never from the file.
    QStringList assignments;
    Fields bound;
    for (const UpdatedColumn &c : UpdatedColumns) {
        const QString column = QLatin1String(c.column);
        if (m_fields.contains(c.field))
            assignments << column + QStringLiteral(" = ?");
        else if (m_setFields.contains(c.field))
            assignments << column + QStringLiteral(" = COALESCE(NULLIF(?, ''), ") + column + u')';
        else
            continue;
        bound << c.field;
    }
    const QString updateContact =
        QStringLiteral("UPDATE qdclients SET %1 WHERE Account = ?;").arg(assignments.join(QStringLiteral(", ")));
    try {
        db::Transaction transaction(*m_connection);
        const int total = rows.size();
        for (int row = 0; row < total; ++row) {
            if (progress)
                progress(row + 1, total);
            if (!rows.isSelected(row))
                continue;
            const QString address = rows.text(row, ImportRows::AddressColumn);
            if (address.trimmed().isEmpty())
                continue; // a row without an address names no contact
            // The stored address is compared as it is, so the index on it
            // serves every row; its collation ignores case.
            db::Recordset rs;
            rs.Open(QStringLiteral("SELECT Account FROM qdclients WHERE Email = ? LIMIT 1;"), m_connection,
                    QVariantList{address});
            if (rs.Eof())
                continue;
            const QString account = QString::fromUtf8(rs.TextField(0));
            rs.Close();
            values.clear();
            for (ImportRecord::Field field : std::as_const(bound))
                values << rows.text(row, ImportRows::columnOf(field));
            values << account;
            if (m_connection->Execute(updateContact, values) > 0)
                updated.insert(account);
        }
        transaction.commit();
    } catch (const HbqdError &e) {
        outcome.failure = e.message();
        return outcome;
    }
    outcome.written = true;
    outcome.updated = int(updated.size());
    return outcome;
}
