#pragma once

#include "common/ApplicationContext.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/records/idgen.h"
#include "tests/support/TempDatabase.h"

#include <gtest/gtest.h>

#include <memory>

// The base of the window tests' fixtures: a database file with every table,
// the program's title and no header pictures, and new records bound to the
// file and one record-ID generator.
class RecordFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RecordSchema::ensure(*db.connection());
        ApplicationContext::AppTitle = QStringLiteral("Harborlyn Tessaline v1.0");
        ApplicationContext::HeaderImagesPath.clear();
    }

    std::shared_ptr<db::Connection> connection() const { return db.connection(); }

    template <class Record>
    Record newRecord() const
    {
        Record record;
        record.setConnection(connection());
        record.IDGenerator = ids;
        return record;
    }

    TempDatabase db;
    std::shared_ptr<idgen> ids = std::make_shared<idgen>();
};
