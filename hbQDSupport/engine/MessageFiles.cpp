#include "hbQDSupport/engine/MessageFiles.h"

#include "hbQDSupport/engine/MessageFileFormat.h"
#include "hbQDSupport/engine/qdMessage.h"

#include <QFile>
#include <sys/stat.h>

namespace {

QList<qdMessageParm> values(const qdMessage::ParmList &list)
{
    QList<qdMessageParm> out;
    out.reserve(list.size());
    for (const auto &parm : list)
        out.append(*parm);
    return out;
}

} // namespace

std::shared_ptr<const MessageFileForm> MessageFiles::form(const QString &path, QString &error)
{
    // Size and time of change to the nanosecond, from one look at the file.
    struct stat status{};
    const bool regular = ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
    const qint64 modifiedNs = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    if (regular) {
        const auto kept = m_kept.constFind(path);
        if (kept != m_kept.cend() && kept->size == qint64(status.st_size) && kept->modifiedNs == modifiedNs)
            return kept->form;
    }
    m_kept.remove(path);

    qdMessage reader;
    reader.setMessageFileName(path);
    if (reader.Error()) {
        error = reader.ErrorMessage();
        return nullptr;
    }
    auto form = std::make_shared<MessageFileForm>();
    form->text = reader.Message();
    form->header = reader.MessageHeader;
    form->body = reader.MessageBody;
    form->contentType = reader.ContentType;
    form->attachments = values(reader.Attachments());
    form->inlineAttachments = values(reader.InlineAttachments());
    form->replacementVariables = values(reader.ReplacementVariables());
    form->messageParameters = values(reader.MessageParameters());
    QStringList names;
    for (const qdMessageParm &field : std::as_const(form->replacementVariables))
        names << field.Value;
    form->bodyMerge = qdMergeFields::prepare(form->body, names);
    for (const qdMessageParm &parm : std::as_const(form->messageParameters))
        if (MessageFileFormat::isSubjectLine(parm.Name))
            form->subjectMerges.append(qdMergeFields::prepare(parm.Value, names));
    // Kept only when the look before the reading saw the file it read.
    if (regular)
        m_kept.insert(path, Kept{form, qint64(status.st_size), modifiedNs});
    return form;
}
