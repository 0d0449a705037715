/*
 * Drains an opened reader into a sink in order, reporting progress after each record.
 */
#include "app/import/ImportReader.h"

bool readInto(ImportReader &reader, ImportSink &sink, const std::function<void(ImportProgress)> &progress)
{
    while (std::optional<ImportRecord> record = reader.next()) {
        sink.AddLine(*record);
        if (progress)
            progress(reader.progress());
    }
    return reader.errorText().isEmpty();
}
