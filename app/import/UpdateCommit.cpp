#include "app/import/UpdateCommit.h"

#include "app/import/ImportRows.h"
#include "common/core/HbqdError.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/Recordset.h"

#include <QSet>

namespace {

// The columns an update writes, in the statement's order, with the preview
// column each comes from.
constexpr ImportRecord::Field UpdatedFields[] = {
    ImportRecord::Last,    ImportRecord::First,   ImportRecord::Middle, ImportRecord::Company,
    ImportRecord::Address, ImportRecord::POBox,   ImportRecord::City,   ImportRecord::State,
    ImportRecord::Country, ImportRecord::Postal,  ImportRecord::Title,
};

const QString UpdateContact = QStringLiteral(
    "UPDATE qdclients SET Last = ?, First = ?, Middle = ?, Company = ?, Address = ?, PO = ?, City = ?, State = ?, "
    "Country = ?, Zip = ?, Title = ? WHERE Account = ?;");

} // namespace

UpdateCommit::UpdateCommit(std::shared_ptr<db::Connection> connection) : m_connection(std::move(connection)) {}

UpdateCommit::Outcome UpdateCommit::run(const ImportRows &rows, const Progress &progress)
{
    Outcome outcome;
    QSet<QString> updated;
    QVariantList values;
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
            for (ImportRecord::Field field : UpdatedFields)
                values << rows.text(row, ImportRows::columnOf(field));
            values << account;
            if (m_connection->Execute(UpdateContact, values) > 0)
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
