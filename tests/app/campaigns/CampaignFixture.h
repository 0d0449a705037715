#pragma once

#include "common/ApplicationContext.h"
#include "common/ui/DataArray.h"
#include "common/ui/DataGrid.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/QueryRows.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/db/Recordset.h"
#include "tests/support/RecordFixture.h"
#include "hbQDSupport/records/idgen.h"
#include "hbQDSupport/records/qdcatalogitem.h"
#include "hbQDSupport/records/qdclients.h"
#include "hbQDSupport/records/qdclientsmrktcmp.h"
#include "hbQDSupport/records/qdmrktcmp.h"
#include "hbQDSupport/records/qdmrktcmpitems.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// A database file with every table, and helpers that put campaigns, their
// messages, catalog entries and members into it.
class CampaignFixture : public RecordFixture
{
protected:

    QString addCampaign(const QString &name, qint32 type = 0, const QString &description = QString())
    {
        auto campaign = newRecord<qdmrktcmp>();
        campaign.CampaignName = name;
        campaign.CampaignType = type;
        campaign.CampaignDescription = description;
        campaign.CampaignEffectiveDate = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
        EXPECT_TRUE(campaign.SaveData()) << campaign.ErrorMessage.toStdString();
        return campaign.RecID;
    }

    QString addItem(const QString &campaignKey, qint32 interval, const QString &file,
                    const QString &description = QString())
    {
        auto item = newRecord<qdmrktcmpitems>();
        item.CampaignRecID = campaignKey;
        item.Interval = interval;
        item.MessageFileName = file;
        item.Description = description;
        EXPECT_TRUE(item.SaveData()) << item.ErrorMessage.toStdString();
        return item.RecID;
    }

    // A new contact; returns its Account.
    QString addContact(const QString &email, const QString &last = QString(), const QString &first = QString(),
                       const QString &company = QString())
    {
        auto contact = newRecord<qdclients>();
        contact.Email = email;
        contact.Last = last;
        contact.First = first;
        contact.Company = company;
        EXPECT_TRUE(contact.SaveData()) << contact.ErrorMessage.toStdString();
        return contact.Account;
    }

    // Makes the contact a member of the campaign; returns the membership's RecID.
    QString addMembership(const QString &account, const QString &campaignKey,
                          const QDate &effective = QDate(2024, 5, 1))
    {
        auto membership = newRecord<qdclientsmrktcmp>();
        membership.Account = account;
        membership.CampaignRecID = campaignKey;
        membership.EffectiveDate = QDateTime(effective, QTime(0, 0));
        EXPECT_TRUE(membership.SaveData()) << membership.ErrorMessage.toStdString();
        return membership.RecID;
    }

    // The count of one query's rows.
    int count(const QString &sql, const QVariantList &params = {}) const { return int(rows(sql, params).size()); }

    void addCatalogEntry(const QString &baseName, const QString &fullPath, const QString &description = QString(),
                         const QString &category = QString())
    {
        auto entry = newRecord<qdcatalogitem>();
        entry.BaseFileName = baseName;
        entry.FileName = fullPath;
        entry.Description = description;
        entry.Category = category;
        EXPECT_TRUE(entry.SaveData()) << entry.ErrorMessage.toStdString();
    }

    // Rows of one query, each as its columns' texts joined by "|".
    QStringList rows(const QString &sql, const QVariantList &params = {}) const
    {
        return queryRows(connection(), sql, params);
    }

    // The messages of a campaign as "interval|description|file", in Interval order.
    QStringList itemsOf(const QString &campaignKey) const
    {
        return rows(QStringLiteral("SELECT Interval, Description, MessageFileName FROM qdmrktcmpitems "
                                   "WHERE CampaignRecID = ? ORDER BY Interval, MessageFileName"),
                    {campaignKey});
    }

    // Types over a grid cell as a user does (an empty text clears it),
    // leaving the editor open.
    static QLineEdit *typeIntoCell(DataGrid *grid, int row, int column, const QString &text)
    {
        const QModelIndex index = grid->gridModel()->index(row - grid->gridModel()->firstRow(), column);
        grid->setCurrentIndex(index);
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(index));
        if (!editor)
            return nullptr;
        editor->selectAll();
        if (text.isEmpty())
            QTest::keyClick(editor, Qt::Key_Delete);
        else
            QTest::keyClicks(editor, text);
        return editor;
    }

};
