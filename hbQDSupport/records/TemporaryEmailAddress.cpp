/*
 * Makes and recognises placeholder addresses. next raises the stored counter and saves it before
 * it formats the address, so a failed save throws and hands out no address.
 */
#include "hbQDSupport/records/TemporaryEmailAddress.h"

#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/qdcontrolparameters.h"

#include <limits>

namespace TemporaryEmailAddress {

namespace {

const QString Prefix = QStringLiteral("~tmp");

} // namespace

QString make(qint32 counter)
{
    // make(42) gives "~tmp00000000042@?.com": width 11, base 10, padded with zeros.
    return Prefix + QStringLiteral("%1").arg(counter, 11, 10, QLatin1Char('0')) + QStringLiteral("@?.com");
}

QString next(const std::shared_ptr<db::Connection> &connection, const std::shared_ptr<idgen> &generator)
{
    qdcontrolparameters counter;
    counter.setConnection(connection);
    counter.IDGenerator = generator;
    {
        db::Recordset rs;
        // Only the first row is loaded; with none, Increment stays 0 and the first address carries
        // 1.
        rs.Open(QStringLiteral("SELECT * FROM qdcontrolparameters;"), connection, db::adOpenForwardOnly);
        if (!rs.Eof())
            counter.LoadDataFromDS(rs);
    }
    // The check comes before the increment because adding one to the largest qint32 would
    // overflow.
    if (counter.Increment == std::numeric_limits<qint32>::max())
        throw HbqdError(HbqdError::Overflow, QStringLiteral("Overflow"));
    ++counter.Increment;
    if (!counter.SaveData())
        throw HbqdError(HbqdError::CommandFailed, counter.ErrorMessage);
    return make(counter.Increment);
}

bool beginsWithPlaceholder(const QString &email)
{
    // The QString forms share Prefix with the byte forms and also ignore letter case.
    return email.startsWith(Prefix, Qt::CaseInsensitive);
}

bool containsPlaceholder(const QString &email)
{
    return email.contains(Prefix, Qt::CaseInsensitive);
}

} // namespace TemporaryEmailAddress
