#include "editor/TextFileWriter.h"

#include "common/core/AnsiText.h"

#include <QFileInfo>
#include <QSaveFile>

namespace TextFileWriter {

std::optional<QString> write(const QString &path, const QString &text)
{
    // A folder or a device of that name is refused before anything is made
    // beside it.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return QStringLiteral("%1 is not a file.").arg(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const QByteArray bytes = AnsiText::encode(text);
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace TextFileWriter
