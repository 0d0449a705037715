#include "app/sources/MessageBodyView.h"

MessageBodyView::MessageBodyView(QWidget *parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QVariant MessageBodyView::loadResource(int, const QUrl &)
{
    return {};
}
