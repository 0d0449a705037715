#include "app/sources/MessageBodyView.h"

#include <QImage>
#include <QTextDocument>

MessageBodyView::MessageBodyView(QWidget *parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

// Every request gets an answer that holds nothing. An answer with no value
// would not do: the text document then opens a local file itself, and the
// picture handler, given no picture, loads the file its source names.
QVariant MessageBodyView::loadResource(int type, const QUrl &)
{
    switch (type) {
    case QTextDocument::ImageResource: {
        // Not a null image either, which the picture handler also loads
        // from the file in its place.
        static const QImage blank = [] {
            QImage image(1, 1, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            return image;
        }();
        return blank;
    }
    case QTextDocument::HtmlResource:
    case QTextDocument::StyleSheetResource:
    case QTextDocument::MarkdownResource:
        return QStringLiteral("");
    default:
        return QByteArrayLiteral("");
    }
}
