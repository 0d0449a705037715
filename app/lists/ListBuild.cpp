#include "app/lists/ListBuild.h"

#include "app/lists/ListMembership.h"
#include "hbQDSupport/core/NullHelpers.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/Recordset.h"

int runListBuild(const std::shared_ptr<db::Connection> &connection, const std::shared_ptr<idgen> &ids,
                 const QString &targetKey, ListBuildAction action, const ListBuildSource &source,
                 const ListProgress &progress)
{
    db::Transaction transaction(*connection);
    ListMembership target(connection, ids, targetKey);
    if (action == ListBuildAction::Replace)
        target.removeAllMembers();
    // Read whole before the first insert: the total is known for the
    // progress, and rows added to a source that is the target's own table
    // do not come back into the loop.
    db::Recordset rs;
    rs.Open(source.sql, connection, source.params, db::adOpenStatic);
    const int total = rs.RecordCount();
    int processed = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++processed;
        if (progress)
            progress(processed, total);
        if (!source.test || source.test(rs))
            target.AddAccountToList(NullToEmptyString(rs.Fields(QStringLiteral("Account"))));
    }
    transaction.commit();
    return processed;
}
