#include "ForwardQuery.h"

#include "HbqdError.h"
#include "Recordset.h"
#include "SQLStatement.h"

void openForwardQuery(const std::shared_ptr<db::Connection> &connection, const QString &sql, db::Recordset &rs)
{
    SQLStatement statement(connection);
    statement.setSql(sql);
    if (!statement.GetRecordsetFO(rs))
        throw HbqdError(statement.ErrorCode(), statement.ErrorMessage());
}
