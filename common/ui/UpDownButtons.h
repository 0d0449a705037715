#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// Two small arrow buttons beside a text box that count the number in the box
// up or down by one, within a range. The box keeps any text the user types;
// a text that holds no number counts from 0.
class UpDownButtons : public QWidget
{
    Q_OBJECT
public:
    UpDownButtons(const QString &objectName, QLineEdit *buddy, int minimum, int maximum,
                  QWidget *parent = nullptr);

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

private:
    void step(int by);

    QLineEdit *m_buddy;
    int m_minimum;
    int m_maximum;
    QToolButton *m_up;
    QToolButton *m_down;
};
