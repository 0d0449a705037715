#include "hbQDSupport/engine/MessageFileFormat.h"

#include "hbQDSupport/engine/qdMessageParm.h"
#include "hbQDSupport/mail/dvoESMTPAttachment.h"
#include "hbQDSupport/records/GeneralUtilities.h"

namespace MessageFileFormat {

namespace {

const QString CrLf = QStringLiteral("\r\n");

bool named(const QString &name, const QString &wanted)
{
    return name.compare(wanted, Qt::CaseInsensitive) == 0;
}

QString sensitivityText(int code)
{
    switch (code) {
    case 2:
        return QStringLiteral("Personal");
    case 3:
        return QStringLiteral("Private");
    case 4:
        return QStringLiteral("Confidential");
    default:
        return QStringLiteral("Normal");
    }
}

int sensitivityCode(const QString &value)
{
    if (value.contains(QLatin1String("Confidential"), Qt::CaseInsensitive))
        return 4;
    if (value.contains(QLatin1String("Private"), Qt::CaseInsensitive))
        return 3;
    if (value.contains(QLatin1String("Personal"), Qt::CaseInsensitive))
        return 2;
    return 1;
}

int priorityCode(const QString &value)
{
    const double number = GeneralUtilities::leadingNumber(value);
    const long long whole = number >= -1e15 && number <= 1e15 ? static_cast<long long>(number) : 0;
    if (whole == 1 || whole == 2)
        return 1;
    if (whole == 3 || whole == 4)
        return 3;
    return 5;
}

} // namespace

QString compose(const QList<HeaderLine> &lines, const QString &body)
{
    QString text = HeaderStart + CrLf;
    for (const HeaderLine &line : lines)
        text += line.name + QStringLiteral(": ") + line.value + CrLf;
    return text + HeaderEnd + CrLf + body;
}

namespace {

// Where the header's text starts and ends and where the body starts; the
// header is empty without the marker.
struct Bounds {
    qsizetype headerFrom = 0, headerTo = 0, bodyFrom = 0;
};

Bounds bounds(const QString &text)
{
    const qsizetype end = text.indexOf(HeaderEnd, 0, Qt::CaseInsensitive);
    if (end < 0)
        return {};
    const qsizetype start = QStringView(text).first(end).indexOf(HeaderStart, 0, Qt::CaseInsensitive);
    // The rest of the "[/HEADER]" line goes with it. A line ends at its line
    // feed, so a file written with LF alone reads like one with CR LF.
    const qsizetype markerEnd = end + HeaderEnd.size();
    const qsizetype lineEnd = text.indexOf(u'\n', markerEnd);
    return {start >= 0 ? start + HeaderStart.size() : 0, end, lineEnd >= 0 ? lineEnd + 1 : markerEnd};
}

} // namespace

Parts split(const QString &text)
{
    const Bounds b = bounds(text);
    if (b.headerTo == 0 && b.bodyFrom == 0)
        return {QString(), text};
    return {text.sliced(b.headerFrom, b.headerTo - b.headerFrom) + CrLf, text.sliced(b.bodyFrom)};
}

Parts split(QString &&text)
{
    const Bounds b = bounds(text);
    if (b.headerTo == 0 && b.bodyFrom == 0)
        return {QString(), std::move(text)};
    QString header = text.sliced(b.headerFrom, b.headerTo - b.headerFrom) + CrLf;
    // Removing from the front moves where the string starts; nothing is copied.
    text.remove(0, b.bodyFrom);
    return {std::move(header), std::move(text)};
}

QList<HeaderLine> headerLines(const QString &header)
{
    QList<HeaderLine> result;
    if (qdMessageParm::trimBlanks(header).isEmpty())
        return result;
    // A CR alone belongs to the line.
    const QStringList lines = header.split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        HeaderLine parsed;
        if (qdMessageParm::splitLine(line, parsed.name, parsed.value))
            result.append(parsed);
    }
    return result;
}

LineKind kindOf(const QString &name)
{
    if (named(name, Replace))
        return LineKind::Replacement;
    if (named(name, Attach))
        return LineKind::Attachment;
    if (named(name, Inline))
        return LineKind::InlineAttachment;
    return LineKind::Parameter;
}

bool isSubjectLine(const QString &name) { return named(name, Subject); }

QList<HeaderLine> lines(const Header &header)
{
    QList<HeaderLine> result;
    const auto addTrimmed = [&result](const QString &name, const QString &value) {
        const QString text = value.trimmed();
        if (!text.isEmpty())
            result.append({name, text});
    };
    if (!header.mailAccount.trimmed().isEmpty())
        result.append({MailAccount, header.mailAccount});
    result.append({ContentType, header.contentType == 1 ? HtmlText : PlainText});
    addTrimmed(Subject, header.subject);
    addTrimmed(Friendly, header.friendly);
    addTrimmed(ReplyTo, header.replyTo);
    if (header.contentSensitivity > 0)
        result.append({Sensitivity, sensitivityText(header.contentSensitivity)});
    if (header.contentPriority > 0)
        result.append({Priority, QString::number(header.contentPriority)});
    if (header.contentReadReceipt >= 1 && !header.readReceiptTo.trimmed().isEmpty())
        result.append({ReadReceiptTo, header.readReceiptTo});
    result.append(header.userDefinedHeaders);
    for (const QString &file : header.attachments)
        result.append({Attach, file});
    for (const QString &item : header.inlineAttachments)
        result.append({Inline, item});
    for (const QString &field : header.replacementFields)
        result.append({Replace, field});
    return result;
}

Header read(const QList<HeaderLine> &lines)
{
    Header header;
    for (const HeaderLine &line : lines) {
        switch (kindOf(line.name)) {
        case LineKind::Attachment:
            header.attachments.append(line.value);
            continue;
        case LineKind::InlineAttachment:
            header.inlineAttachments.append(line.value);
            continue;
        case LineKind::Replacement:
            header.replacementFields.append(line.value);
            continue;
        case LineKind::Parameter:
            break;
        }
        if (named(line.name, MailAccount))
            header.mailAccount = line.value;
        else if (named(line.name, Subject))
            header.subject = line.value;
        else if (named(line.name, Friendly))
            header.friendly = line.value;
        else if (named(line.name, ReplyTo))
            header.replyTo = line.value;
        else if (named(line.name, ContentType))
            header.contentType = line.value.contains(QLatin1String("text/html"), Qt::CaseInsensitive) ? 1 : 0;
        else if (named(line.name, Priority))
            header.contentPriority = priorityCode(line.value);
        else if (named(line.name, Sensitivity))
            header.contentSensitivity = sensitivityCode(line.value);
        else if (named(line.name, ReadReceiptTo)) {
            header.contentReadReceipt = 1;
            header.readReceiptTo = line.value;
        } else
            header.userDefinedHeaders.append(line);
    }
    return header;
}

QString browseFilter()
{
    return QStringLiteral("Text Files (*.txt);;HTML Files (*.htm *.html);;All Files (*)");
}

int browseFilterIndex(const QString &file)
{
    const QString extension = dvoESMTPAttachment::GetFileExtension(file);
    if (extension == QLatin1String("txt"))
        return 1;
    if (extension == QLatin1String("htm") || extension == QLatin1String("html"))
        return 2;
    return 3;
}

QString browseFilterEntry(const QString &file)
{
    return browseFilter().split(QStringLiteral(";;")).at(browseFilterIndex(file) - 1);
}

} // namespace MessageFileFormat
