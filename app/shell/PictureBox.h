#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

// A strip that text is printed into, a bit at a time, each bit in the font
// the strip has when it is printed: the pane headers and the title strip of
// the main window.
class PictureBox : public QWidget
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);

    // Removes everything printed and puts the print position at the top left.
    void Cls();
    // Prints some text at the print position (its top edge) and moves
    // the position to the end of that text.
    void Print(const QString &text);

    int CurrentX = 0;
    int CurrentY = 0;

    // Everything printed, in order (what a reader of the strip sees).
    QString printedText() const;

    void setBackground(const QColor &colour);
    void setTextColour(const QColor &colour);

signals:
    void mouseReleased(int x);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct PrintedText {
        QPoint position;
        QFont font;
        QString text;
    };
    QList<PrintedText> m_printed;
    QColor m_background;
    QColor m_text;
};
