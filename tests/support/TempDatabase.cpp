#include "tests/support/TempDatabase.h"

TempDatabase::TempDatabase() : m_connection(std::make_shared<db::Connection>())
{
    m_connection->Open(connectionString(), db::OpenMode::CreateIfMissing);
}

QString TempDatabase::connectionString() const
{
    return QStringLiteral("DRIVER={Microsoft Access Driver (*.mdb)};DBQ=%1;SystemDB=x.mdw;UID=admin;PWD=;")
        .arg(path());
}
