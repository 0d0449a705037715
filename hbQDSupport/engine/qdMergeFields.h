#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

class qdclients;

// The merge fields of a message: the marker "<!--NAME-->" that stands in a
// body for a contact's value, and the value itself. Names are matched without
// regard to case.
namespace qdMergeFields {

// The marker of a field name (always upper case); empty for a name that is
// no merge field.
QString tag(const QString &name);

// The value of a field for a contact at the given local time; empty for a
// name that is no merge field.
QString value(const QString &name, const qdclients &contact, const QDateTime &now);

// text with the markers of the named fields filled, in one pass over it:
// time linear in the text's length however many markers it holds. Names
// that are no merge field are passed over; a marker matches in any letter
// case. Inserted values are never searched again, so contact data that
// holds a marker stays as it is. Each field's value is made once, at the
// one moment now.
QString merge(const QString &text, const QStringList &names, const qdclients &contact, const QDateTime &now);

// The markers merge would fill in a text, found once: a text merged for
// many contacts (a queue's message) is searched once, not per contact.
struct Prepared
{
    struct Marker
    {
        qsizetype at = 0;  // where the marker starts
        qsizetype end = 0; // just after its "-->"
        int field = 0;
    };
    QString text;
    std::vector<Marker> markers;
};
Prepared prepare(const QString &text, const QStringList &names);
// What merge gives for the prepared text and names.
QString fill(const Prepared &prepared, const qdclients &contact, const QDateTime &now);

// The date and time forms of the user's regional settings, as the date and
// time fields show them: years always with four digits, no time-zone name,
// the short time always 24-hour hours and minutes.
QString shortDate(const QDate &date);
QString longDate(const QDate &date);
QString shortTime(const QTime &time);
QString longTime(const QTime &time);
// Short date, a blank and long time; the date alone at exactly midnight.
QString generalDate(const QDateTime &dateTime);

} // namespace qdMergeFields
