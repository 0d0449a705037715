#pragma once

#include <QSaveFile>
#include <QString>
#include <QStringView>
#include <optional>

// Writes a whole text file as the programs write text (UTF-8) without ever
// leaving it half written: the text goes to a new file beside the target,
// which replaces the old one only once it is complete on disk (commit). A
// failure, or a writer dropped without commit, leaves the old file as it was.
//
// The text is given in pieces and encoded through one small buffer, so a
// text of megabytes is never held a second time, as a whole or as bytes.
class TextFileWriter
{
public:
    explicit TextFileWriter(const QString &path);
    TextFileWriter(const TextFileWriter &) = delete;
    TextFileWriter &operator=(const TextFileWriter &) = delete;

    // The text as it stands.
    void write(QStringView text);
    // The text with each line break ("\n") written as CR LF.
    void writeWithCrLf(QStringView text);

    // Nothing once the file is in place; otherwise why it could not be
    // written.
    std::optional<QString> commit();

private:
    // Whether a high surrogate that ends the buffer is written too or kept
    // for the low one that may follow.
    enum class Pending { Kept, Written };
    void flush(Pending pending);

    QSaveFile m_file;
    std::optional<QString> m_failure;
    QString m_buffer; // its first m_used units are the text not yet written
    qsizetype m_used = 0;
};
