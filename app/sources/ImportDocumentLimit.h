#pragma once

#include <QString>

// The bound on a document an import reads whole (an XML document, a
// QuickBooks list file, a workbook or a part of one), from the setting
// "ImportDocumentSizeLimitMB", and the messages that refuse a larger one.
namespace ImportDocumentLimit {

// A blank, unreadable or non-positive value means the default of 100 MB.
qint64 bytes();
QString tooLargeText(const QString &fileName);
// The same for a document whose text, with its entities expanded, would be.
QString expandedTooLargeText(const QString &fileName);

} // namespace ImportDocumentLimit
