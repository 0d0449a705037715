#include "hbQDSupport/records/TemporaryEmailAddress.h"

#include "common/core/HbqdError.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/qdcontrolparameters.h"

#include <limits>

namespace TemporaryEmailAddress {

QString make(qint32 counter)
{
    return QStringLiteral("~tmp%1@?.com").arg(counter, 11, 10, QLatin1Char('0'));
}

QString next(const std::shared_ptr<db::Connection> &connection, const std::shared_ptr<idgen> &ids)
{
    qdcontrolparameters counter;
    counter.setConnection(connection);
    counter.IDGenerator = ids;
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM qdcontrolparameters;"), connection);
        counter.LoadDataFromDS(rs);
    }
    if (counter.Increment == std::numeric_limits<qint32>::max())
        throw HbqdError(HbqdError::Overflow, QStringLiteral("The counter of temporary e-mail addresses is full."));
    ++counter.Increment;
    if (!counter.SaveData())
        throw HbqdError(HbqdError::CommandFailed, counter.ErrorMessage);
    return make(counter.Increment);
}

} // namespace TemporaryEmailAddress
