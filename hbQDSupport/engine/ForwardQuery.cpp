/*
 * Opens a forward-only Recordset with its values bound. If opening throws HbqdError, it rethrows
 * with the same number and SQLStatement's failure text for the statement.
 */
#include "hbQDSupport/engine/ForwardQuery.h"

#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/sql/SQLStatement.h"
#include "hbQDSupport/db/Recordset.h"

void openForwardQuery(const std::shared_ptr<db::Connection> &connection, const QString &sql,
                      const QVariantList &params, db::Recordset &rs)
{
    try {
        rs.Open(sql, connection, params, db::adOpenForwardOnly);
    } catch (const HbqdError &e) {
        throw HbqdError(e.number(), SQLStatement::failureText(sql, e.number()));
    }
}
