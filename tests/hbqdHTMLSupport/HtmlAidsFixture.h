#pragma once

#include "hbqdHTMLSupport/qdhtml.h"
#include "tests/support/QtPrinters.h"

#include <QApplication>
#include <QColor>
#include <QList>
#include <QPair>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

inline void PrintTo(const QColor &color, std::ostream *out)
{
    *out << color.name().toStdString();
}

// One qdhtml object whose SelectionMade events the test collects, and the
// windows each test opened, closed at its end.
class HtmlAidsTest : public ::testing::Test
{
protected:
    HtmlAidsTest()
    {
        QObject::connect(&html, &qdhtml::SelectionMade, &html, [this](const QString &s, int nCode) {
            selections.append({s, nCode});
        });
    }
    ~HtmlAidsTest() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QApplication::processEvents();
    }

    // Makes a shown window the active one, so focus moves as the user's would.
    static void activate(QWidget *window)
    {
        window->show();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // Moves the focus into a box as the user would: the box selects its
    // text once the focus has arrived.
    static void enter(QWidget *box)
    {
        box->setFocus();
        QApplication::processEvents();
    }

    qdhtml html;
    QList<QPair<QString, int>> selections;
};
