#pragma once

#include <QPointer>
#include <QStringList>

#include <QMimeData>
#include <functional>

class QEvent;

// Takes text dropped from another program and finds the e-mail addresses in
// it (DroppedAddresses). Its user sets Data, calls GetData and reads Items;
// when nothing is found GetData has already told the user. The member list,
// the removals tool and the single-send program share it.
class qddragdrop
{
public:
    inline static const QString MessageTitle = QStringLiteral("Harborlyn Tessaline Manager");
    static QString NotFoundMessage();

    // The address at a 1-based index.
    QString Item(int index) const { return m_items.at(index - 1); }
    QStringList &Items() { return m_items; }
    void setData(const QMimeData *data) { m_data = data; }

    // Empties Items and fills it from the dropped text; shows the not-found
    // box when no address came. Always false: callers count Items instead.
    bool GetData();

    // The drag events of a control that takes dropped text, for its event
    // filter: text is accepted while `accepting`; a drop hands its data to
    // `dropped`. True when the event was a drag event (then it is handled).
    static bool filterTextDrop(QEvent *event, bool accepting, const std::function<void(const QMimeData *)> &dropped);

private:
    QPointer<const QMimeData> m_data;
    QStringList m_items;
};
