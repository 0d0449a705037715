#pragma once

#include <QByteArray>
#include <QString>

// The message file a quick text send writes: a header block with the
// content type, the typed From (as "Friendly"), Reply-To and Subject and the
// priority, then the text. The one-line values lose any line break a paste
// brought in, so none of them can add a header line of its own (an
// "Attach:" line would mail a file of the user's). The file is UTF-8, and a
// text beyond ASCII says so in its content type.
struct QuickMessageFile {
    QString from;
    QString replyTo;
    QString subject;
    QString priority; // "None", "Low", "Medium" or "High"
    QString text;

    // The file's bytes; every line break of the text written as CR LF.
    QByteArray content() const;

    // "~quick.txt" in the data folder.
    static QString path();
    // Replaces the file at path() with content(); false when it cannot.
    bool write() const;
};
