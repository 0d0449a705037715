#pragma once

#include "hbQDSupport/db/Connection.h"

#include <QTemporaryDir>
#include <memory>

// A fresh SQLite database file in its own temporary folder.
class TempDatabase
{
public:
    TempDatabase();
    std::shared_ptr<db::Connection> connection() const { return m_connection; }
    QString path() const { return m_dir.path() + QStringLiteral("/qdcompanion.mdb"); }
    QString dir() const { return m_dir.path(); }
    QString connectionString() const;

private:
    QTemporaryDir m_dir;
    std::shared_ptr<db::Connection> m_connection;
};
