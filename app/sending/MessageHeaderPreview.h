#pragma once

#include <QString>

// What the bulk send shows of the message file it is about to queue: the
// From (the "Friendly" header), Reply-To and Subject lines of its header,
// each marked as read-only, since they are changed in the editor. A file
// that cannot be read, or a header without the line, shows that none was
// specified.
struct MessageHeaderPreview {
    QString from;
    QString replyTo;
    QString subject;

    static MessageHeaderPreview ofFile(const QString &messageFileName);
};
