#include "common/ui/dvoClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace {

const QString UriList = QStringLiteral("text/uri-list");

} // namespace

void dvoClipboard::Clear()
{
    m_files.clear();
    QGuiApplication::clipboard()->clear();
}

void dvoClipboard::ClipboardSetFiles()
{
    QList<QUrl> urls;
    for (const QString &path : m_files)
        urls.append(QUrl::fromLocalFile(path));
    auto *data = new QMimeData;
    data->setUrls(urls);
    if (urls.isEmpty())
        data->setData(UriList, QByteArray()); // still a file list, of no files
    QGuiApplication::clipboard()->setMimeData(data); // the clipboard owns it
}

bool dvoClipboard::ClipboardFilesExist() const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(UriList);
}

void dvoClipboard::ClipboardGetFiles()
{
    if (!ClipboardFilesExist())
        return;
    m_files.clear();
    for (const QUrl &url : QGuiApplication::clipboard()->mimeData()->urls()) {
        if (url.isLocalFile())
            m_files.append(url.toLocalFile());
    }
}
