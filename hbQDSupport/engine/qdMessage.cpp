/*
 * Loads a message from text or from a file into a header, a body and four collections of header
 * lines, and merges a contact's fields into the body and subject. Text goes through
 * SplitHeaderAndBody and then ParseHeader. A file is either taken from the shared MessageFiles
 * cache as a form whose entries are copied, or read with LoadMessageFile and parsed the same way.
 * mergedBody and mergedSubjectLine reuse the form's prepared markers only while the body and
 * Replace lines are still the form's own; otherwise they fall back to ReplaceMergeFields.
 * ClearCollections runs before each load, so entries never pile up across messages.
 */
#include "hbQDSupport/engine/qdMessage.h"

#include "common/core/AnsiText.h"
#include "common/core/HbqdError.h"
#include "common/core/RegularFile.h"
#include "common/core/Settings.h"
#include "hbQDSupport/engine/MessageFileFormat.h"
#include "hbQDSupport/engine/MessageFiles.h"
#include "hbQDSupport/mail/MailSettings.h"
#include "hbQDSupport/mail/dvoESMTPAttachment.h"
#include "hbQDSupport/engine/qdMergeFields.h"
#include "hbQDSupport/records/qdclients.h"

#include <QDateTime>
#include <algorithm>
#include <utility>

std::shared_ptr<qdMessageParm> qdMessage::item(const ParmList &list, qint32 n)
{
    // Indexes count from 1, so n of 1 reads list[0]. Zero, a negative number or anything past the
    // size throws, so an empty list throws for every n.
    if (n < 1 || n > list.size())
        throw HbqdError(HbqdError::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    return list[n - 1];
}

std::shared_ptr<qdMessageParm> qdMessage::Attachment(qint32 n) const { return item(m_attachments, n); }
std::shared_ptr<qdMessageParm> qdMessage::InlineAttachment(qint32 n) const { return item(m_inlineAttachments, n); }
std::shared_ptr<qdMessageParm> qdMessage::ReplacementVariable(qint32 n) const { return item(m_replacementVariables, n); }
std::shared_ptr<qdMessageParm> qdMessage::MessageParameter(qint32 n) const { return item(m_messageParameters, n); }

void qdMessage::setMessage(const QString &text)
{
    // Dropping the form makes mergedBody and keptReplaceLines take the full merge, since assigned
    // text has no prepared markers.
    m_form.reset();
    m_message = text;
    m_unreadableFile = false;
    ClearCollections();
    SplitHeaderAndBody();
    ParseHeader();
}

void qdMessage::setMessageFileName(const QString &path, WholeText wholeText)
{
    m_error = false;
    m_messageFileName = path;
    ClearCollections();
    m_form.reset();
    // On the cached path the wholeText choice is not used, and m_message always receives the
    // form's whole text.
    if (Files) {
        QString error;
        m_form = Files->form(path, error);
        if (!m_form) {
            // The previous message's texts stay readable; only the entries go.
            m_errorMessage = error;
            m_error = true;
            m_unreadableFile = true;
            return;
        }
        m_errorMessage.clear();
        m_unreadableFile = false;
        m_message = m_form->text;
        MessageHeader = m_form->header;
        MessageBody = m_form->body;
        // ContentType comes from the form here, not from the file extension as on the uncached
        // path.
        ContentType = m_form->contentType;
        // Entries of this message's own: a caller may change them.
        const auto entries = [](const QList<qdMessageParm> &from, ParmList &to) {
            for (const qdMessageParm &parm : from)
                to.append(std::make_shared<qdMessageParm>(parm));
        };
        entries(m_form->attachments, m_attachments);
        entries(m_form->inlineAttachments, m_inlineAttachments);
        entries(m_form->replacementVariables, m_replacementVariables);
        entries(m_form->messageParameters, m_messageParameters);
        return;
    }
    if (!LoadMessageFile()) {
        // The previous message's texts stay readable; only the entries go.
        m_error = true;
        m_unreadableFile = true;
        return;
    }
    m_unreadableFile = false;
    SplitHeaderAndBody(wholeText);
    ParseHeader();
    // The extension is upper-cased before comparing, so "page.Htm" gives text/html and any other
    // extension gives text/plain.
    const QString extension = dvoESMTPAttachment::GetFileExtension(path).toUpper();
    ContentType = (extension == u"HTML" || extension == u"HTM") ? QStringLiteral("text/html")
                                                                : QStringLiteral("text/plain");
}

bool qdMessage::LoadMessageFile()
{
    QByteArray bytes;
    const qint64 limit = MailSettings::messageFileLimitBytes();
    switch (RegularFile::read(m_messageFileName, limit, bytes)) {
    case RegularFile::Outcome::Read:
        m_message = AnsiText::decodeExternal(bytes);
        m_errorMessage.clear();
        return true;
    case RegularFile::Outcome::TooLarge:
        // The limit is shown in whole megabytes by integer division; for example, 10485760 bytes
        // shows as 10.
        m_errorMessage = QStringLiteral("Message file too large: %1 (the limit is %2 MB, setting \"%3\")")
                             .arg(m_messageFileName)
                             .arg(limit / (1024 * 1024))
                             .arg(Settings::MessageFileSizeLimitMB.name());
        return false;
    case RegularFile::Outcome::NotReadable:
        // NotReadable falls through to the shared "File not found" text.
        break;
    }
    m_errorMessage = QStringLiteral("File not found: %1").arg(m_messageFileName);
    return false;
}

void qdMessage::ClearCollections()
{
    m_attachments.clear();
    m_inlineAttachments.clear();
    m_replacementVariables.clear();
    m_messageParameters.clear();
}

void qdMessage::SplitHeaderAndBody(WholeText wholeText)
{
    // With NotKept, std::exchange moves the whole text into split and leaves m_message empty, so
    // the body is not copied out of a second full string.
    MessageFileFormat::Parts parts = wholeText == WholeText::Kept ? MessageFileFormat::split(m_message)
                                                                  : MessageFileFormat::split(std::exchange(m_message, QString()));
    MessageHeader = std::move(parts.header);
    MessageBody = std::move(parts.body);
}

void qdMessage::ParseHeader()
{
    // A line of a kind outside the four cases is not collected; each collected entry has an empty
    // FullString.
    for (const MessageFileFormat::HeaderLine &line : MessageFileFormat::headerLines(MessageHeader)) {
        auto parm = std::make_shared<qdMessageParm>();
        parm->Name = line.name;
        parm->Value = line.value;
        switch (MessageFileFormat::kindOf(line.name)) {
        case MessageFileFormat::LineKind::Replacement:
            m_replacementVariables.append(parm);
            break;
        case MessageFileFormat::LineKind::Attachment:
            m_attachments.append(parm);
            break;
        case MessageFileFormat::LineKind::InlineAttachment:
            m_inlineAttachments.append(parm);
            break;
        case MessageFileFormat::LineKind::Parameter:
            m_messageParameters.append(parm);
            break;
        }
    }
}

const qdclients &qdMessage::contact()
{
    // An empty contact is created on first use and stays in Client, so merging never dereferences
    // null.
    if (!Client)
        Client = std::make_shared<qdclients>();
    return *Client;
}

QString qdMessage::ReplaceMergeFields(const QString &text, const QDateTime &now)
{
    // The merge names are the Replace lines' values, not their names, taken in file order.
    QStringList names;
    names.reserve(m_replacementVariables.size());
    for (const auto &field : std::as_const(m_replacementVariables))
        names << field->Value;
    return qdMergeFields::merge(text, names, contact(), now);
}

QString qdMessage::GetReplacedMessageBody()
{
    // Without Replace lines the body is returned as it is and the clock is not read.
    return m_replacementVariables.isEmpty() ? MessageBody : mergedBody(QDateTime::currentDateTime());
}

bool qdMessage::keptReplaceLines() const
{
    // This holds only when there is a form and the Replace lines have the same count and equal
    // values in the same order. Names are not compared, so changing only an entry's Name keeps the
    // prepared markers in use.
    return m_form && m_replacementVariables.size() == m_form->replacementVariables.size()
        && std::equal(m_replacementVariables.cbegin(), m_replacementVariables.cend(),
                      m_form->replacementVariables.cbegin(),
                      [](const auto &mine, const qdMessageParm &kept) { return mine->Value == kept.Value; });
}

QString qdMessage::mergedBody(const QDateTime &now)
{
    // Equal data pointer and size means MessageBody still shares the form's string storage. Any
    // assignment that gives it new storage forces a full merge, even when the text is equal.
    const bool keptBody = m_form && MessageBody.constData() == m_form->body.constData()
                       && MessageBody.size() == m_form->body.size();
    if (!keptBody || !keptReplaceLines())
        return ReplaceMergeFields(MessageBody, now);
    return qdMergeFields::fill(m_form->bodyMerge, contact(), now);
}

QString qdMessage::mergedSubjectLine(const QString &value, const QDateTime &now)
{
    // Only a value equal to one of the form's prepared subjects reuses its markers; any other
    // value is searched afresh.
    if (keptReplaceLines()) {
        for (const qdMergeFields::Prepared &kept : m_form->subjectMerges)
            if (kept.text == value)
                return qdMergeFields::fill(kept, contact(), now);
    }
    return ReplaceMergeFields(value, now);
}
