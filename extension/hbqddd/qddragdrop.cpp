#include "extension/hbqddd/qddragdrop.h"

#include "common/ui/DialogSeam.h"

#include <stdexcept>

namespace hbqddd {

QString qddragdrop::NotAvailableMessage()
{
    return QStringLiteral("Inter-Application Drag and Drop Support Currently Not Available.  ")
        + QStringLiteral("Use Import Feature To Obtain Email Addresses.  See Help For More On This Topic.");
}

QVariant qddragdrop::Item(int n) const
{
    if (n < 1 || n > m_items.size())
        throw std::out_of_range("qddragdrop::Item: no such element");
    return m_items.at(n - 1);
}

bool qddragdrop::GetData()
{
    m_items.clear();
    DialogSeam::showError(nullptr, MessageTitle, NotAvailableMessage());
    return false;
}

} // namespace hbqddd
