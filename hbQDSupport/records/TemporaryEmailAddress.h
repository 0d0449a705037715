#pragma once

#include <QByteArrayView>
#include <QString>
#include <memory>

namespace db {
class Connection;
}
class idgen;

// The placeholder address a contact imported without one is given: "~tmp",
// a counter of eleven digits and "@?.com". It is never mailed nor shown, and
// two rules recognise it on purpose: the processor and the exports look at
// the first four characters, the bulk and quick sends and the report at the
// whole address. Letter case never counts.
namespace TemporaryEmailAddress {

// "~tmp", the counter with leading zeros to eleven digits, "@?.com".
QString make(qint32 counter);
// The next placeholder: the counter (qdcontrolparameters.Increment of the
// first row, a new row when there is none) is advanced and saved before the
// address is made, so no value is handed out twice. Throws HbqdError when
// the counter cannot be read or saved.
QString next(const std::shared_ptr<db::Connection> &connection, const std::shared_ptr<idgen> &generator);

namespace detail {
// "~tmp" at byte i, in any case (ASCII, so UTF-8 bytes tell).
inline bool placeholderAt(QByteArrayView email, qsizetype i)
{
    return email[i] == '~' && (email[i + 1] | 0x20) == 't' && (email[i + 2] | 0x20) == 'm'
        && (email[i + 3] | 0x20) == 'p';
}
} // namespace detail

// The processor's and the exports' rule: the address begins with "~tmp".
// (The byte forms are inline: the campaign run and the report ask per row.)
inline bool beginsWithPlaceholder(QByteArrayView utf8Email)
{
    return utf8Email.size() >= 4 && detail::placeholderAt(utf8Email, 0);
}
bool beginsWithPlaceholder(const QString &email);
// The sends' and the report's rule: "~tmp" anywhere in the address.
inline bool containsPlaceholder(QByteArrayView utf8Email)
{
    for (qsizetype i = 0; i + 4 <= utf8Email.size(); ++i)
        if (detail::placeholderAt(utf8Email, i))
            return true;
    return false;
}
bool containsPlaceholder(const QString &email);

} // namespace TemporaryEmailAddress
