#include "editor/TextFileWriter.h"

#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <functional>

namespace {

// The text gathers in a small buffer that goes to the file, as UTF-8,
// whenever it fills. It is encoded as QString::toUtf8 encodes (a lone
// surrogate becomes "?"), and the buffer never ends between the two halves
// of a surrogate pair, so the bytes are those of the whole text encoded at
// once.
class Utf8Output
{
public:
    explicit Utf8Output(QSaveFile &file) : m_file(file) { m_buffer.reserve(BufferUnits); }

    void put(QStringView text)
    {
        while (!text.isEmpty() && m_ok) {
            qsizetype take = std::min(text.size(), BufferUnits - m_buffer.size());
            if (take < text.size() && take > 0 && text[take - 1].isHighSurrogate() && text[take].isLowSurrogate())
                --take;
            if (take == 0) {
                flush();
                continue;
            }
            m_buffer.append(text.first(take));
            text = text.sliced(take);
        }
    }

    void putCrLf(QStringView text)
    {
        for (qsizetype from = 0;;) {
            const qsizetype lineEnd = text.indexOf(u'\n', from);
            if (lineEnd < 0) {
                put(text.sliced(from));
                return;
            }
            put(text.sliced(from, lineEnd - from));
            put(u"\r\n");
            from = lineEnd + 1;
        }
    }

    // False once a write failed; the file then says why.
    bool flush()
    {
        if (m_ok && !m_buffer.isEmpty()) {
            const QByteArray bytes = QStringView(m_buffer).toUtf8();
            m_ok = m_file.write(bytes) == bytes.size();
        }
        m_buffer.resize(0);
        return m_ok;
    }

private:
    // Small enough that the buffer and its bytes stay in the cache.
    static constexpr qsizetype BufferUnits = 16 * 1024;

    QSaveFile &m_file;
    QString m_buffer;
    bool m_ok = true;
};

std::optional<QString> writeThrough(const QString &path, const std::function<void(Utf8Output &)> &fill)
{
    // A folder or a device of that name is refused before anything is made
    // beside it.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return QStringLiteral("%1 is not a file.").arg(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    Utf8Output output(file);
    fill(output);
    if (!output.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace

namespace TextFileWriter {

std::optional<QString> write(const QString &path, QStringView text)
{
    return writeThrough(path, [text](Utf8Output &output) { output.put(text); });
}

std::optional<QString> writeWithCrLf(const QString &path, QStringView head, QStringView body)
{
    return writeThrough(path, [head, body](Utf8Output &output) {
        output.put(head);
        output.putCrLf(body);
    });
}

} // namespace TextFileWriter
