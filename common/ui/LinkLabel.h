#pragma once

#include <QLabel>

// A caption that works as a link: underlined, in the link colour, with the
// pointing hand; a click (released over it, any button) emits clicked().
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    LinkLabel(const QString &objectName, const QString &caption, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
