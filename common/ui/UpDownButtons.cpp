#include "common/ui/UpDownButtons.h"

#include "common/GeneralModule.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

UpDownButtons::UpDownButtons(const QString &objectName, QLineEdit *buddy, int minimum, int maximum,
                             QWidget *parent)
    : QWidget(parent), m_buddy(buddy), m_minimum(minimum), m_maximum(maximum)
{
    setObjectName(objectName);
    auto makeButton = [this](Qt::ArrowType arrow, int by) {
        auto *button = new QToolButton(this);
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setMinimumSize(1, 1);
        connect(button, &QToolButton::clicked, this, [this, by] { step(by); });
        return button;
    };
    m_up = makeButton(Qt::UpArrow, 1);
    m_down = makeButton(Qt::DownArrow, -1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    // As high as the text box beside it.
    setFixedSize(16, buddy->sizeHint().height());
}

void UpDownButtons::step(int by)
{
    const qint64 next = qint64(WholeNumberFromText(m_buddy->text())) + by;
    m_buddy->setText(QString::number(std::clamp<qint64>(next, m_minimum, m_maximum)));
}
