#pragma once

// What the list benchmarks share: a private folder for the program's files,
// and the contacts they fill their windows with: every contact
// with the sixteen texts the lists show (a company for every third, a
// contact date for three in four), and one campaign holding them all.

#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/records/RecordSchema.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

namespace bench {

// Settings and data in a private folder, and no display needed.
inline void usePrivateFolders(const QTemporaryDir &home)
{
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("HBQD_HOME", (home.path() + QStringLiteral("/hbqd")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline const QString CampaignKey = QStringLiteral("0F0F0F0F0F0F0F0F0F0F0F0F0F0F0F0F");

inline QString hexKey(char kind, int i)
{
    return QStringLiteral("%1%2").arg(QLatin1Char(kind)).arg(i, 31, 16, QLatin1Char('0')).toUpper();
}

inline void seedContacts(db::Connection &connection, int contacts)
{
    RecordSchema::ensure(connection);
    db::Transaction transaction(connection);
    const QString insertContact = QStringLiteral(
        "INSERT INTO qdclients (Account, EMail, First, Last, Company, Address, City, State, Country, Zip, "
        "HomePhone, WorkPhone, CellPhone, FaxPhone, ContactDate, RecordAddedDate) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < contacts; ++i) {
        const QString n = QString::number(i);
        connection.Execute(insertContact, {
            hexKey('A', i), QStringLiteral("user%1@host%2.example.com").arg(i).arg(i % 97),
            QStringLiteral("First") + n, QStringLiteral("Last") + n,
            i % 3 == 0 ? QStringLiteral("Company %1").arg(i % 500) : QString(),
            n + QStringLiteral(" Harbour Road"), QStringLiteral("Tessaline"), QStringLiteral("TS"),
            QStringLiteral("Harborlyn"), QString::number(10000 + i % 90000),
            QStringLiteral("555-0100"), QStringLiteral("555-0101"), QStringLiteral("555-0102"), QString(),
            i % 4 == 0 ? QVariant() : QVariant(QStringLiteral("2024-03-%1 00:00:00").arg(1 + i % 28, 2, 10, QLatin1Char('0'))),
            QStringLiteral("2023-01-01 00:00:00")});
    }
    connection.Execute(QStringLiteral("INSERT INTO qdmrktcmp (RecID, CampaignName) VALUES (?, 'Bench')"), {CampaignKey});
    const QString insertMember = QStringLiteral(
        "INSERT INTO qdclientsmrktcmp (RecID, Account, CampaignRecID, EffectiveDate) VALUES (?, ?, ?, ?)");
    for (int i = 0; i < contacts; ++i)
        connection.Execute(insertMember, {hexKey('M', i), hexKey('A', i), CampaignKey,
                                          QStringLiteral("2024-02-01 00:00:00")});
    transaction.commit();
}

} // namespace bench
