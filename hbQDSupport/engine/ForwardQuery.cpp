#include "hbQDSupport/engine/ForwardQuery.h"

#include "common/core/HbqdError.h"
#include "hbQDSupport/db/Recordset.h"
#include "common/sql/SQLStatement.h"

void openForwardQuery(const std::shared_ptr<db::Connection> &connection, const QString &sql, db::Recordset &rs)
{
    SQLStatement statement(connection);
    statement.setSql(sql);
    if (!statement.GetRecordsetFO(rs))
        throw HbqdError(statement.ErrorCode(), statement.ErrorMessage());
}
