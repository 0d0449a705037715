#pragma once

#include "common/ApplicationContext.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/records/idgen.h"
#include "hbQDSupport/records/qdsmtpaccounts.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RecordFixture.h"

#include <QStringList>
#include <gtest/gtest.h>

// A database file with every table, and helpers that put SMTP accounts into
// it and read them back.
class AccountFixture : public RecordFixture
{
protected:

    qdsmtpaccounts newAccount() const
    {
        auto a = newRecord<qdsmtpaccounts>();
        return a;
    }

    // An account written straight through its record, bypassing the rules.
    QString addAccount(const QString &email, qint32 isDefault = 0)
    {
        qdsmtpaccounts a = newAccount();
        a.Email = email;
        a.MailServer = QStringLiteral("mail.x.com");
        a.Default = isDefault;
        EXPECT_TRUE(a.SaveData()) << a.ErrorMessage.toStdString();
        return a.RecID;
    }

    // Every account as "email|Default|Port", in address order.
    QStringList accounts() const
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT Email, Default, Port FROM qdsmtpaccounts ORDER BY Email"), connection(),
                QVariantList{}, db::adOpenStatic);
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Fields(0).toString() + u'|' + rs.Fields(1).toString() + u'|' + rs.Fields(2).toString();
        return out;
    }

};
