#pragma once

#include "hbQDSupport/records/RecordBase.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

// The fourteen record classes by name, for tests that run over all of them.
struct RecordFactory {
    QString table;
    std::function<std::unique_ptr<RecordBase>()> make;
};
const std::vector<RecordFactory> &allRecordClasses();

// Puts a distinct value of its kind into every column but the key; variant
// changes every value. Texts hold a single quote.
void fillSample(RecordBase &record, int variant);

// Every column of both records, as "NAME=value" lines, for comparing.
QString columnValues(const RecordBase &record);
