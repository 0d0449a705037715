#include "PictureBox.h"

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
    m_pieces.clear();
    CurrentX = 0;
    CurrentY = 0;
    update();
}

void PictureBox::Print(const QString &text)
{
    m_pieces.append({QPoint(CurrentX, CurrentY), font(), text});
    CurrentX += QFontMetrics(font()).horizontalAdvance(text);
    update();
}

QString PictureBox::printedText() const
{
    QString all;
    for (const Piece &p : m_pieces)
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
    for (const Piece &piece : m_pieces) {
        p.setFont(piece.font);
        p.drawText(piece.position + QPoint(0, QFontMetrics(piece.font).ascent()), piece.text);
    }
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    emit mouseReleased(qRound(event->position().x()));
    QWidget::mouseReleaseEvent(event);
}
