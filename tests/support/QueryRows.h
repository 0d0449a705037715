#pragma once

#include "hbQDSupport/db/Recordset.h"

#include <QStringList>
#include <QVariantList>
#include <memory>

// The rows of one query, each as its columns' texts joined by "|": what a
// test compares against after a window or a class wrote to the database.
inline QStringList queryRows(const std::shared_ptr<db::Connection> &connection, const QString &sql,
                             const QVariantList &params = {})
{
    db::Recordset rs;
    rs.Open(sql, connection, params, db::adOpenStatic);
    QStringList out;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList fields;
        for (int i = 0; i < rs.FieldCount(); ++i)
            fields << rs.Fields(i).toString();
        out << fields.join(u'|');
    }
    return out;
}
