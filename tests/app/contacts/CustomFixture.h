/*
 * Gives custom-property tests a record fixture whose helpers save property definitions with
 * numbered choices, add contacts, and read stored value rows or table sizes back through the
 * fixture's connection.
 */
#pragma once

#include "common/ApplicationContext.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/records/idgen.h"
#include "hbQDSupport/records/qdclients.h"
#include "hbQDSupport/records/qdcustomfielddef.h"
#include "hbQDSupport/records/qdcustomfieldlistdef.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RecordFixture.h"

#include <QStringList>
#include <gtest/gtest.h>

// A database file with every table, and helpers that define custom
// properties, add contacts and read the value rows back.
class CustomFixture : public RecordFixture
{
protected:

    // Saves the definition first so its RecID exists, then one choice row per string, numbered 1,
    // 2, 3 in the given order; with no choices only the definition is saved.
    QString addProperty(const QString &caption, int fieldType, int listType = 0, int seq = 0,
                        const QStringList &choices = {})
    {
        auto d = newRecord<qdcustomfielddef>();
        d.Caption = caption;
        d.FieldType = fieldType;
        d.FieldListType = listType;
        d.Seq = seq;
        EXPECT_TRUE(d.SaveData()) << d.ErrorMessage.toStdString();
        int n = 0;
        for (const QString &c : choices) {
            auto l = newRecord<qdcustomfieldlistdef>();
            l.CustomRecID = d.RecID;
            l.Seq = ++n;
            l.TextValue = c;
            EXPECT_TRUE(l.SaveData());
        }
        return d.RecID;
    }

    // Returns the Account the contact holds after SaveData; a failed save is recorded with the
    // record's error message.
    QString addContact(const QString &email, const QString &company = {})
    {
        auto c = newRecord<qdclients>();
        c.Email = email;
        c.Company = company;
        EXPECT_TRUE(c.SaveData()) << c.ErrorMessage.toStdString();
        return c.Account;
    }

    // "column value" of every value row of a property, by account.
    QStringList values(const QString &propertyKey, const QString &column) const
    {
        db::Recordset rs;
        // The column name is pasted into the SQL text while the property key is bound; ordering by
        // account keeps results stable between runs.
        rs.Open(QStringLiteral("SELECT %1 FROM qdclientscustom WHERE CustomRecID = ? ORDER BY Account;").arg(column),
                connection(), QVariantList{propertyKey}, db::adOpenForwardOnly);
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Fields(0).toString();
        return out;
    }

    int count(const QString &table) const
    {
        db::Recordset rs;
        // The table name is pasted into the SQL; the single COUNT row is read directly.
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM %1;").arg(table), connection(), QVariantList{},
                db::adOpenForwardOnly);
        return rs.Fields(0).toInt();
    }

};
