// Record XML: any text put as a record's XML either loads whole or sets
// Error and changes nothing.
#include "fuzz/FuzzSupport.h"
#include "hbQDSupport/records/qdclients.h"
#include "hbQDSupport/records/qdmrktcmp.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::application();
    return 0;
}

template <typename Record>
void putXml(const QString &text)
{
    Record record;
    const QString before = record.XML();
    record.setXML(text);
    if (record.Error && record.XML() != before)
        __builtin_trap(); // a failed put changed a field
    if (!record.Error) {
        // What loaded writes out and reads back the same.
        Record again;
        again.setXML(record.XML());
        if (again.Error || again.XML() != record.XML())
            __builtin_trap();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    putXml<qdclients>(text);
    putXml<qdmrktcmp>(text);
    return 0;
}
