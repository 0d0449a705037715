#include "app/lists/RemovalSources.h"

#include "common/core/CommaQuoteFields.h"
#include "common/core/RegularFile.h"
#include "common/ui/DataArray.h"

#include <QDomDocument>

namespace RemovalSources {
namespace {

std::optional<QByteArray> readFile(const QString &path)
{
    QByteArray bytes;
    if (RegularFile::read(path, MaxFileBytes, bytes) != RegularFile::Outcome::Read)
        return std::nullopt;
    return bytes;
}

void tell(const Progress &progress, qint64 done, qint64 total)
{
    if (progress)
        progress(done, total);
}

// Writes the addresses into rows after the last used one, growing the
// array to lastUsed + count + spare rows when they would not fit in it
// with minimumSpare rows left.
void append(DataArray &array, const QStringList &addresses, int minimumSpare, int spare)
{
    const int last = lastUsedRow(array);
    const int count = int(addresses.size());
    if (last + count + minimumSpare > array.upperBound(DataArray::Rows))
        array.redim(1, last + count + spare, 0, array.upperBound(DataArray::Columns));
    for (int i = 0; i < count; ++i)
        array.setValue(last + 1 + i, 0, addresses[i]);
}

} // namespace

std::optional<QStringList> commaFileAddresses(const QString &path, const Progress &progress)
{
    CommaQuoteFields fields;
    if (!fields.openFile(path) || fields.size() > MaxFileBytes)
        return std::nullopt;
    QStringList addresses;
    while (!fields.atEnd()) {
        addresses << fields.next();
        tell(progress, fields.position(), fields.size());
    }
    if (fields.readFailed() || fields.valueTooLong())
        return std::nullopt;
    return addresses;
}

std::optional<QStringList> xmlFileAddresses(const QString &path, const Progress &progress)
{
    const std::optional<QByteArray> bytes = readFile(path);
    if (!bytes)
        return std::nullopt;
    QDomDocument document;
    if (!document.setContent(*bytes))
        return std::nullopt;
    const QDomNodeList children = document.documentElement().childNodes();
    QStringList addresses;
    for (int i = 0; i < children.size(); ++i) {
        tell(progress, i + 1, children.size());
        const QDomElement child = children.at(i).toElement();
        if (child.isNull())
            return std::nullopt;
        const QDomElement email = child.firstChildElement(QStringLiteral("EMAIL"));
        if (email.isNull())
            return std::nullopt;
        addresses << email.text().trimmed();
    }
    return addresses;
}

int lastUsedRow(const DataArray &array)
{
    for (int row = array.upperBound(DataArray::Rows); row >= array.lowerBound(DataArray::Rows); --row)
        if (!array.value(row, 0).toString().trimmed().isEmpty())
            return row;
    return 0;
}

void appendLoaded(DataArray &array, const QStringList &addresses)
{
    append(array, addresses, 256, 256);
}

void appendDropped(DataArray &array, const QStringList &addresses)
{
    append(array, addresses, 0, 255);
}

} // namespace RemovalSources
