#pragma once

#include "app/import/ImportRecord.h"

#include <QString>
#include <functional>
#include <optional>

// The one door for imports. Every source (a file format, a database, a mail
// store, a spreadsheet) is an ImportReader; every record it gives goes to an
// ImportSink, which is the import preview. A reader never sees the preview
// and the preview never knows the source, so a new source is one reader
// class and a line in the chooser's source table (ImportSources).

// Where records go: the preview, or anything a test or a tool puts there.
class ImportSink
{
public:
    virtual ~ImportSink() = default;
    virtual void AddLine(const ImportRecord &record) = 0;
};

// Work done so far and in all, in whatever unit the source counts (bytes of
// a file, rows of a table); total 0 when it is not known.
struct ImportProgress
{
    qint64 done = 0;
    qint64 total = 0;
};

// One source, read front to back once.
class ImportReader
{
public:
    virtual ~ImportReader() = default;
    // Opens the source; false when it cannot be read (errorText says why).
    virtual bool open() = 0;
    // The next record; nothing at the end, or when reading failed part-way
    // (errorText is then set).
    virtual std::optional<ImportRecord> next() = 0;
    virtual ImportProgress progress() const = 0;
    // Why open or a read failed; empty while nothing has failed.
    virtual QString errorText() const = 0;
};

// Hands every record of an opened reader to the sink in order, telling
// progress after each. False when the reader failed part-way (the records
// handed on before stay with the sink).
bool readInto(ImportReader &reader, ImportSink &sink, const std::function<void(ImportProgress)> &progress = {});
