/*
 * Runs the same save, load, update, delete, XML and copy checks on every record class that
 * allRecordClasses lists. Each test instance gets its own temporary database with the full schema,
 * and one idgen shared by every record it makes. Records are compared through columnValues, one
 * line per column. The secret column is dropped from that text when a comparison involves a copy
 * rebuilt from XML.
 */
#include "hbQDSupport/db/Connection.h"
#include "tests/records/RecordSamples.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "tests/support/TempDatabase.h"
#include "hbQDSupport/records/idgen.h"

#include <gtest/gtest.h>

namespace {

class EveryRecordClass : public ::testing::TestWithParam<RecordFactory>
{
protected:
    void SetUp() override { RecordSchema::ensure(*db.connection()); }

    // Each record is bound to the fixture's connection and the shared generator, so a new record
    // can get a key when saved.
    std::unique_ptr<RecordBase> make()
    {
        auto r = GetParam().make();
        r->setConnection(db.connection());
        r->IDGenerator = ids;
        return r;
    }

    std::unique_ptr<RecordBase> loaded(const QString &key)
    {
        auto r = make();
        r->layout().keyColumn().set(*r, key);
        r->LoadData();
        // The load must not set Error, even when no row has the key.
        EXPECT_FALSE(r->Error) << r->ErrorMessage.toStdString();
        return r;
    }

    // The secret column never travels as XML, so a copy made from XML
    // holds it only as the fresh object held it.
    static QString withoutSecret(const RecordBase &r)
    {
        // columnValues gives one line per column, so the secret column's line is removed by its
        // index.
        QStringList lines = columnValues(r).split(u'\n');
        if (r.layout().secretIndex >= 0)
            lines.removeAt(r.layout().secretIndex);
        return lines.join(u'\n');
    }

    TempDatabase db;
    std::shared_ptr<idgen> ids = std::make_shared<idgen>();
};

TEST_P(EveryRecordClass, SavesLoadsUpdatesAndDeletes)
{
    auto r = make();
    EXPECT_EQ(r->layout().table, GetParam().table);
    EXPECT_TRUE(r->IsNew());
    fillSample(*r, 1);
    ASSERT_TRUE(r->SaveData()) << r->ErrorMessage.toStdString();
    // The first save of a new record assigns a 32-character key, and the record then stops being
    // new.
    const QString key = r->keyValue();
    EXPECT_EQ(key.size(), 32);
    EXPECT_FALSE(r->IsNew());
    EXPECT_EQ(columnValues(*loaded(key)), columnValues(*r));

    fillSample(*r, 2);
    // A second save keeps the key, so it updates the row rather than inserting another.
    ASSERT_TRUE(r->SaveData()) << r->ErrorMessage.toStdString();
    EXPECT_EQ(r->keyValue(), key);
    EXPECT_EQ(columnValues(*loaded(key)), columnValues(*r));

    r->Delete();
    EXPECT_FALSE(r->Error);
    auto gone = loaded(key);
    auto empty = make();
    empty->layout().keyColumn().set(*empty, key);
    // After Delete the load finds no row, so only the key is set, just as on a fresh record.
    EXPECT_EQ(columnValues(*gone), columnValues(*empty)) << "no row: nothing loaded";
}

TEST_P(EveryRecordClass, XmlAndCopyCarryEveryColumn)
{
    auto r = make();
    fillSample(*r, 3);
    // A fixed key is set so that the key travels through the XML too.
    r->layout().keyColumn().set(*r, QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));

    auto fromXml = make();
    fromXml->setXML(r->XML());
    EXPECT_FALSE(fromXml->Error) << fromXml->ErrorMessage.toStdString();
    EXPECT_EQ(withoutSecret(*fromXml), withoutSecret(*r));
    auto again = make();
    // A second round trip from XML must match the first exactly, secret column included.
    again->setXML(fromXml->XML());
    EXPECT_EQ(columnValues(*again), columnValues(*fromXml));

    auto copy = make();
    copy->Copy(*r);
    EXPECT_EQ(columnValues(*copy), columnValues(*r));
}

// Each instance is named after its table.
INSTANTIATE_TEST_SUITE_P(Tables, EveryRecordClass, ::testing::ValuesIn(allRecordClasses()),
                         [](const auto &info) { return info.param.table.toStdString(); });

} // namespace
