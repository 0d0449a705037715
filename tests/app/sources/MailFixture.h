/*
 * Sets up record tests that need contacts, mail cross-reference rows and a mail-store folder.
 * SetUp points the MailStorePath setting into a temporary folder and TearDown blanks it. The
 * helpers save qdclients and qdolxref records, and the last one reads qdolxref back as sorted
 * text.
 */
#pragma once

#include "hbQDSupport/core/Settings.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/records/qdclients.h"
#include "hbQDSupport/records/qdolxref.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/QueryRows.h"
#include "tests/support/RecordFixture.h"
#include "tests/support/TestMailStore.h"

#include <QTemporaryDir>

// A database with contacts and a mail store the test writes, named by the
// setting the mail windows read.
class MailFixture : public RecordFixture
{
protected:
    void SetUp() override
    {
        RecordFixture::SetUp();
        // The store sits under the temporary folder, which is removed with the fixture, so
        // TearDown blanks the setting again.
        Settings::MailStorePath.setValue(storeRoot());
    }
    void TearDown() override { Settings::MailStorePath.setValue(QString()); }

    QString storeRoot() const { return folder.filePath(QStringLiteral("store")); }

    QString addContact(const QString &email, const QString &company = QString(), const QString &first = QString(),
                       const QString &middle = QString(), const QString &last = QString())
    {
        auto contact = newRecord<qdclients>();
        contact.Email = email;
        contact.Company = company;
        contact.First = first;
        contact.Middle = middle;
        contact.Last = last;
        EXPECT_TRUE(contact.SaveData()) << contact.ErrorMessage.toStdString();
        // Account is never set here; the value returned is whatever the record holds after
        // SaveData.
        return contact.Account;
    }

    QString addRow(const QString &account, const QString &entryId, int sent, const QDateTime &date)
    {
        auto row = newRecord<qdolxref>();
        row.Account = account;
        row.EntryID = entryId;
        row.SentReceived = sent;
        row.SentReceivedDate = date;
        EXPECT_TRUE(row.SaveData()) << row.ErrorMessage.toStdString();
        return row.RecID;
    }

    // Every cross-reference as "account|entry id|sent|date", oldest first.
    QStringList archived() const
    {
        // The date is cast to text so rows compare as plain strings, and EntryID breaks ties
        // between equal dates.
        return queryRows(connection(), QStringLiteral("SELECT Account, EntryID, SentReceived, CAST(SentReceivedDate AS TEXT) "
                                                      "FROM qdolxref ORDER BY SentReceivedDate, EntryID"));
    }

    QTemporaryDir folder;
};
