#include "single/WindowPlacement.h"

#include "common/ui/GridColumn.h"
#include "hbQDSupport/records/GeneralUtilities.h"

#include <QStringList>
#include <algorithm>

namespace WindowPlacement {

namespace {

// The screen's right and bottom edges as the fit tests count them: one past
// the last pixel, as a width counts from the left edge.
int rightEdge(const QRect &screen)
{
    return screen.x() + screen.width();
}

int bottomEdge(const QRect &screen)
{
    return screen.y() + screen.height();
}

} // namespace

std::optional<QPoint> centredOver(const QRect &anchor, const QSize &dialog, const QRect &screen)
{
    const int x = anchor.x() + (anchor.width() - dialog.width()) / 2;
    const int y = anchor.y() + (anchor.height() - dialog.height()) / 2;
    if (y + dialog.height() < bottomEdge(screen) && x + dialog.width() < rightEdge(screen) && x > screen.x()
        && y > screen.y())
        return QPoint(x, y);
    return std::nullopt;
}

QPoint underButton(const QRect &window, int buttonBottom, const QSize &picker, const QRect &screen)
{
    int top = buttonBottom + 25;
    int left = window.x() + window.width() - picker.width();
    if (top + picker.height() > bottomEdge(screen))
        top = bottomEdge(screen) - picker.height() - 30;
    return {std::max(left, screen.x()), std::max(top, screen.y())};
}

std::optional<QPoint> storedPlacement(const QString &stored, const QSize &window, const QRect &screen)
{
    if (stored.trimmed().isEmpty())
        return std::nullopt;
    const QStringList parts = stored.split(u',');
    if (parts.size() != 4)
        return std::nullopt;
    const int left = twipsToPixels(qRound(GeneralUtilities::leadingNumber(parts.at(0))));
    const int top = twipsToPixels(qRound(GeneralUtilities::leadingNumber(parts.at(1))));
    if (left > screen.x() && top > screen.y() && left + window.width() < rightEdge(screen)
        && top + window.height() + 20 < bottomEdge(screen))
        return QPoint(left, top);
    return std::nullopt;
}

QString placementText(const QRect &frame)
{
    QStringList parts;
    for (int pixels : {frame.x(), frame.y(), frame.width(), frame.height()})
        parts << QString::number(pixels * TwipsPerPixel);
    return parts.join(u',');
}

} // namespace WindowPlacement
