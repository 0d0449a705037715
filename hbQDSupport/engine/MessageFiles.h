#pragma once

#include "hbQDSupport/engine/qdMergeFields.h"
#include "hbQDSupport/engine/qdMessageParm.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

// What reading one message file gives (qdMessage's reading, done once): the
// text split and its header lines sorted, the content type its extension
// gives, and the body's merge markers found.
struct MessageFileForm
{
    QString text;
    QString header;
    QString body;
    QString contentType;
    QList<qdMessageParm> attachments;
    QList<qdMessageParm> inlineAttachments;
    QList<qdMessageParm> replacementVariables;
    QList<qdMessageParm> messageParameters;
    qdMergeFields::Prepared bodyMerge; // the body, with the markers of the Replace lines' fields
    // Each "Subject" line's value, in file order, with the same markers found.
    QList<qdMergeFields::Prepared> subjectMerges;
};

// The message files of one send: each is read and parsed once and kept while
// its path, size and time of change stay the same, so a queue of thousands
// of lines naming one file reads it once. A file that cannot be read is
// tried again every time it is named. Lent to the qdMessage of every line.
class MessageFiles
{
public:
    // The file's form, read now or kept from before; null when it cannot be
    // read, with the reason (qdMessage's own words) in error.
    std::shared_ptr<const MessageFileForm> form(const QString &path, QString &error);

private:
    struct Kept
    {
        std::shared_ptr<const MessageFileForm> form;
        qint64 size = -1;
        qint64 modifiedNs = 0;
    };
    QHash<QString, Kept> m_kept;
};
