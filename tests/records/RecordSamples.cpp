/*
 * Makes sample records for tests that run over every record class. allRecordClasses maps each
 * table name to a factory for its class. fillSample writes a value into each non-key column
 * through the layout's setters, derived from the column's kind, its index and the variant.
 * columnValues reads every column back as NAME=value text, so two records can be compared as plain
 * strings.
 */
#include "tests/records/RecordSamples.h"

#include "hbQDSupport/records/qdcatalogitem.h"
#include "hbQDSupport/records/qdclients.h"
#include "hbQDSupport/records/qdclientscustom.h"
#include "hbQDSupport/records/qdclientsmrktcmp.h"
#include "hbQDSupport/records/qdcontrolparameters.h"
#include "hbQDSupport/records/qdcustomfielddef.h"
#include "hbQDSupport/records/qdcustomfieldlistdef.h"
#include "hbQDSupport/records/qdmrktcmp.h"
#include "hbQDSupport/records/qdmrktcmphistory.h"
#include "hbQDSupport/records/qdmrktcmpitems.h"
#include "hbQDSupport/records/qdolxref.h"
#include "hbQDSupport/records/qdsentitems.h"
#include "hbQDSupport/records/qdsinglemessageconfig.h"
#include "hbQDSupport/records/qdsmtpaccounts.h"

#include <QStringList>

template <typename T>
static RecordFactory factory(const char *table)
{
    // Each call of make returns a new, default-constructed T owned by the caller.
    return {QString::fromLatin1(table), [] { return std::unique_ptr<RecordBase>(new T); }};
}

const std::vector<RecordFactory> &allRecordClasses()
{
    // Built once, on the first call, and shared by every later call.
    static const std::vector<RecordFactory> all = {
        factory<qdcatalogitem>("qdcatalogitem"),
        factory<qdclients>("qdclients"),
        factory<qdclientscustom>("qdclientscustom"),
        factory<qdclientsmrktcmp>("qdclientsmrktcmp"),
        factory<qdcontrolparameters>("qdcontrolparameters"),
        factory<qdcustomfielddef>("qdcustomfielddef"),
        factory<qdcustomfieldlistdef>("qdcustomfieldlistdef"),
        factory<qdmrktcmp>("qdmrktcmp"),
        factory<qdmrktcmphistory>("qdmrktcmphistory"),
        factory<qdmrktcmpitems>("qdmrktcmpitems"),
        factory<qdolxref>("qdolxref"),
        factory<qdsentitems>("qdsentitems"),
        factory<qdsinglemessageconfig>("qdsinglemessageconfig"),
        factory<qdsmtpaccounts>("qdsmtpaccounts"),
    };
    return all;
}

void fillSample(RecordBase &record, int variant)
{
    const RecordLayout &l = record.layout();
    for (int i = 0; i < l.columns.size(); ++i) {
        // The key column keeps whatever the record already holds.
        if (i == l.keyIndex)
            continue;
        const RecordColumn &c = l.columns[i];
        // Worked example: variant 1, column 3 gives n = 103. A Text column then holds "O'NAME 103
        // é", a Long -70103 and an Integer -104. Values stay distinct while a layout has fewer
        // than 100 columns.
        const int n = variant * 100 + i;
        switch (c.kind) {
        case ColumnKind::Text:
            c.set(record, QStringLiteral("O'%1 %2 é").arg(c.name).arg(n));
            break;
        case ColumnKind::Long:
            c.set(record, qint32(-70000 - n));
            break;
        case ColumnKind::Integer:
            c.set(record, QVariant::fromValue(qint16(-1 - n)));
            break;
        case ColumnKind::Single:
            c.set(record, 1234.5678f + float(n));
            break;
        case ColumnKind::DateTime:
            // The day is 5 + variant, so the January date stays valid up to variant 26. The second
            // is the column index modulo 60.
            c.set(record, QDateTime(QDate(2004, 1, 5 + variant), QTime(14, 3, i % 60)));
            break;
        }
    }
}

QString columnValues(const RecordBase &record)
{
    QStringList lines;
    for (const RecordColumn &c : record.layout().columns)
        lines << c.name + u'=' + c.toXmlText(c.get(record));
    return lines.join(u'\n');
}
