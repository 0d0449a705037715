#include "app/shell/PictureBox.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent), m_background(palette().color(QPalette::Button)),
      m_text(palette().color(QPalette::ButtonText))
{
}

void PictureBox::Cls()
{
    m_printed.clear();
    CurrentX = 0;
    CurrentY = 0;
    update();
}

void PictureBox::Print(const QString &text)
{
    m_printed.append({QPoint(CurrentX, CurrentY), font(), text});
    CurrentX += QFontMetrics(font()).horizontalAdvance(text);
    update();
}

QString PictureBox::printedText() const
{
    QString all;
    for (const PrintedText &p : m_printed)
        all += p.text;
    return all;
}

void PictureBox::setBackground(const QColor &colour)
{
    m_background = colour;
    update();
}

void PictureBox::setTextColour(const QColor &colour)
{
    m_text = colour;
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_background);
    p.setPen(m_text);
    for (const PrintedText &run : m_printed) {
        p.setFont(run.font);
        p.drawText(run.position + QPoint(0, QFontMetrics(run.font).ascent()), run.text);
    }
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    emit mouseReleased(qRound(event->position().x()));
    QWidget::mouseReleaseEvent(event);
}
