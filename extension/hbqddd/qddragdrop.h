#pragma once

#include <QPointer>
#include <QVariantList>

#include <QMimeData>

namespace hbqddd {

// The drag-and-drop library's public class. It has the members of the
// programs' own address extractor (common/qddragdrop) but extracts nothing:
// GetData only tells the user that drops between programs are not available
// here and points to the import feature. No program of the system uses it;
// it is kept for outside callers that bound to it. Its own namespace keeps
// it apart from the extractor of the same name.
class qddragdrop
{
public:
    inline static const QString MessageTitle = QStringLiteral("Harborlyn Tessaline Manager");
    static QString NotAvailableMessage();

    // Element n (1-based); throws std::out_of_range outside 1 to the count.
    QVariant Item(int n) const;
    QVariantList &Items() { return m_items; }
    void setData(const QMimeData *data) { m_data = data; }

    // Empties Items, shows the not-available box, returns false.
    bool GetData();

private:
    QPointer<const QMimeData> m_data; // kept, never read
    QVariantList m_items;
};

} // namespace hbqddd
