#pragma once

#include <QStringList>
#include <functional>

// The listing of found contacts the search window prints, which the report
// writer of the campaigns folder makes. The program's start connects it
// once; while nothing is connected the search window shows Print disabled
// with CommandTable::NotAvailableYet.
namespace ContactListing {

// Writes and opens the listing of these contacts, in list order.
using Print = std::function<void(const QStringList &accounts)>;

inline Print print;

} // namespace ContactListing
