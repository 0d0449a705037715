#include "editor/AccountList.h"

#include "hbQDSupport/db/Recordset.h"

namespace AccountList {

QStringList addresses(const std::shared_ptr<db::Connection> &connection)
{
    QStringList found;
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT Email FROM qdsmtpaccounts ORDER BY Email;"), connection, db::adOpenForwardOnly);
    for (; !rs.Eof(); rs.MoveNext())
        found << rs.Fields(0).toString();
    return found;
}

} // namespace AccountList
