#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

// Where the single-send program puts its windows: a question centred over
// the main window, a picker under the button that opened it, and the main
// window where it stood when it last closed. Every rule is tested against
// the screen the window is on (its area in desktop coordinates), so a window
// on a second monitor stays there. Rectangles are frame rectangles.
namespace WindowPlacement {

// A dialog centred over the anchor, or nothing when that place would not
// lie wholly inside the screen (then the dialog keeps its own place).
std::optional<QPoint> centredOver(const QRect &anchor, const QSize &dialog, const QRect &screen);

// A picker whose top is 25 pixels below the opening button's bottom edge
// and whose right edge is the window's: moved up to end 30 pixels above the
// screen's bottom when it would reach past it, and never above or left of
// the screen.
QPoint underButton(const QRect &window, int buttonBottom, const QSize &picker, const QRect &screen);

// The stored placement "left,top,width,height" (twips; size not used): the
// left and top when the text has exactly four parts and the window would
// stand wholly on the screen (20 pixels kept free at the bottom); nothing
// otherwise. A part that is no number counts as 0.
std::optional<QPoint> storedPlacement(const QString &stored, const QSize &window, const QRect &screen);
// What the window writes on closing: its left, top, width and height in twips.
QString placementText(const QRect &frame);

} // namespace WindowPlacement
