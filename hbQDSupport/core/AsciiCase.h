#pragma once

#include <QString>
#include <QStringView>

// The database compares text columns with NOCASE, which folds the ASCII
// letters only; in-memory sets and maps that stand in for its lookups fold
// keys the same way, so both agree on which texts are equal.
namespace AsciiCase {

// One byte of UTF-8 text folded as the database folds it.
constexpr char lowerByte(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

QString fold(const QString &text);
// Whether two texts are equal once folded, without making the folded texts.
bool equal(QStringView a, QStringView b);
// A hash equal for texts that are equal once folded (not the hash of the
// folded text), without making the folded text.
size_t hash(QStringView text, size_t seed = 0);

} // namespace AsciiCase
