#include "app/import/DelimitedFile.h"

#include "hbQDSupport/core/RegularFile.h"

#include <QFile>

namespace DelimitedFile {

std::optional<Head> readHead(const QString &path, qint64 window)
{
    QFile file(path);
    if (!RegularFile::openForReading(file))
        return std::nullopt;
    const std::optional<AnsiText::FileText> text = AnsiText::readFileText(file);
    if (!text)
        return std::nullopt;
    Head head;
    head.encoding = text->encoding;
    head.bytes.resize(qsizetype(std::min(window, text->size - text->start)));
    const qint64 n = file.read(head.bytes.data(), head.bytes.size());
    if (n != head.bytes.size())
        return std::nullopt;
    return head;
}

QList<SourceField> namedFields(const QStringList &samples)
{
    QList<SourceField> fields;
    fields.reserve(samples.size());
    for (qsizetype i = 0; i < samples.size(); ++i)
        fields.append({delimitedFieldName(int(i + 1)), samples[i]});
    return fields;
}

} // namespace DelimitedFile
