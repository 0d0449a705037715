/*
 * Reads e-mail addresses out of text dropped from another program, and filters the drag events of
 * controls that take dropped text. A caller sets the data, then calls GetData, then reads the
 * items. GetData clears the item list and refills it from the text, and shows the not-found box
 * when the list stays empty. filterTextDrop is static and shares no state with the rest.
 */
#include "common/qddragdrop.h"

#include "hbQDSupport/core/DroppedAddresses.h"
#include "common/ui/DialogSeam.h"

#include <QDropEvent>
#include <QMimeData>

QString qddragdrop::NotFoundMessage()
{
    return QStringLiteral("Inter-Application Drag and Drop Support Did Not Find Any Valid Email Addresses In Data ")
        + QStringLiteral("Provided By Source Application.  Use The Import Features Instead To Obtain Email Addresses.")
        + QStringLiteral("\r\n\r\n")
        + QStringLiteral("NOTE: As an alternative, you might want to try dragging and dropping a single item if you previously had ")
        + QStringLiteral("tried dragging multiple items. ") + QStringLiteral("See Help For More On This Topic.");
}

bool qddragdrop::GetData()
{
    // Cleared first, so a drop with no text or no addresses leaves no items from an earlier drop.
    m_items.clear();
    if (m_data && m_data->hasText()) {
        const QString text = m_data->text();
        // Text without an '@' cannot hold an address, so extraction is skipped for it.
        if (text.contains(QLatin1Char('@')))
            m_items = DroppedAddresses::extractAddresses(text);
    }
    if (m_items.isEmpty())
        DialogSeam::showError(nullptr, MessageTitle, NotFoundMessage());
    return false;
}

bool qddragdrop::filterTextDrop(QEvent *event, bool accepting, const std::function<void(const QMimeData *)> &dropped)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (accepting && drag->mimeData()->hasText())
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        // Returning true even when the drop is ignored keeps the event from reaching the control's
        // own drop handling.
        if (!accepting || !drop->mimeData()->hasText()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        dropped(drop->mimeData());
        return true;
    }
    default:
        return false;
    }
}
