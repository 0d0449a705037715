#pragma once

#include <QTextBrowser>

// Shows a message's HTML body as a mail reader should: no script runs (the
// view has no script engine) and nothing is loaded for it, neither from the
// network nor from local files, so a message cannot tell its sender it was
// read or reach into the user's files. Links are shown, not followed.
class MessageBodyView : public QTextBrowser
{
    Q_OBJECT
public:
    explicit MessageBodyView(QWidget *parent = nullptr);

    QVariant loadResource(int type, const QUrl &name) override;
};
