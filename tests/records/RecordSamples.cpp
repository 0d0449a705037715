#include "RecordSamples.h"

#include "qdcatalogitem.h"
#include "qdclients.h"
#include "qdclientscustom.h"
#include "qdclientsmrktcmp.h"
#include "qdcontrolparameters.h"
#include "qdcustomfielddef.h"
#include "qdcustomfieldlistdef.h"
#include "qdmrktcmp.h"
#include "qdmrktcmphistory.h"
#include "qdmrktcmpitems.h"
#include "qdolxref.h"
#include "qdsentitems.h"
#include "qdsinglemessageconfig.h"
#include "qdsmtpaccounts.h"

#include <QStringList>

template <typename T>
static RecordFactory factory(const char *table)
{
    return {QString::fromLatin1(table), [] { return std::unique_ptr<RecordBase>(new T); }};
}

const std::vector<RecordFactory> &allRecordClasses()
{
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
        if (i == l.keyIndex)
            continue;
        const RecordColumn &c = l.columns[i];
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
