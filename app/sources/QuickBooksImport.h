#pragma once

#include "app/import/ImportRecord.h"
#include "app/sources/quickbooks/QuickBooksList.h"

// How a QuickBooks customer, vendor or employee becomes an import record.
namespace QuickBooksImport {

// Every value as read, untrimmed. Customers and vendors whose company,
// first, middle and last names are all blank take their QuickBooks name as
// company; employees never have a company. The address goes through the
// address rule (QuickBooksFiles::addressFields); a record without one has
// six empty address fields.
ImportRecord recordOf(const QuickBooksRecord &record, QuickBooksListType type);

} // namespace QuickBooksImport
