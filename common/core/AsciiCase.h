#pragma once

#include <QString>

// The database compares text columns with NOCASE, which folds the ASCII
// letters only; in-memory sets and maps that stand in for its lookups fold
// keys the same way, so both agree on which texts are equal.
namespace AsciiCase {

QString fold(const QString &text);

} // namespace AsciiCase
