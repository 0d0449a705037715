#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

// The smallest screen every window must fit: 1024 x 700, less a title bar.
inline constexpr QSize SmallScreen(1024, 700 - 40);

// A shown window fits the small screen: its least size fits, it opens no
// larger (unless maximised), and at the screen's size every visible button
// outside a scrolling area lies inside it.
inline void expectFitsSmallScreen(QWidget &widget, const char *name)
{
    QCoreApplication::processEvents();
    const QSize least = widget.minimumSize().expandedTo(widget.minimumSizeHint());
    EXPECT_LE(least.width(), SmallScreen.width()) << name;
    EXPECT_LE(least.height(), SmallScreen.height()) << name;
    if (!widget.isMaximized()) {
        EXPECT_LE(widget.width(), SmallScreen.width()) << name;
        EXPECT_LE(widget.height(), SmallScreen.height()) << name;
    }
    widget.resize(widget.size().boundedTo(SmallScreen));
    QCoreApplication::processEvents();
    for (QAbstractButton *button : widget.findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(&widget) || button->size().isEmpty())
            continue;
        bool scrolled = false;
        for (QWidget *p = button->parentWidget(); p && p != &widget; p = p->parentWidget())
            scrolled = scrolled || qobject_cast<QAbstractScrollArea *>(p);
        if (scrolled)
            continue;
        const QRect at(button->mapTo(&widget, QPoint(0, 0)), button->size());
        EXPECT_TRUE(widget.rect().contains(at)) << name << ": " << button->objectName().toStdString() << " at "
                                                << at.y() << "+" << at.height() << " in a window "
                                                << widget.height() << " high";
    }
}
