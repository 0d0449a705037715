#pragma once

#include "hbQDSupport/records/CustomPropertyQueries.h"
#include "app/lists/ListBuild.h"

#include <QString>
#include <QStringList>
#include <vector>

class qdclientscustom;

// What the custom-property builder asks of a contact: one criterion per
// property row that holds one, all of which must hold. The criterion texts
// "[IS_BLANK]" and "[IS_NOT_BLANK]" ask whether the contact has a value row
// for the property at all; any other text is compared with the stored value
// by the property's type, read by the same rules the value windows store by.
namespace CustomListCriteria {

inline const QString IsBlank = QStringLiteral("[IS_BLANK]");
inline const QString IsNotBlank = QStringLiteral("[IS_NOT_BLANK]");

struct Criterion {
    QString text; // as entered, not trimmed
    QString propertyKey;
    int fieldType = 0;
    QString caption; // names the property in a refusal
};

// The builder's pick list of a property: the empty text, then "YES" and
// "NO" for yes/no, else the property's choices (when it uses a list)
// followed by the two blank tests.
QStringList pickList(const CustomPropertyQueries::Connection &connection,
                     const CustomPropertyQueries::CustomProperty &property);

// Whether one criterion holds for a contact whose value row of the
// property is row (null: the contact has none). Numbers compare at the
// single precision they are stored at, so "1.1" finds a stored 1.1.
bool holds(const Criterion &criterion, const qdclientscustom *row);

// The refusal for the first criterion on a date or time property that
// reads as no date; empty when every criterion can be tested.
QString unreadableCriterion(const std::vector<Criterion> &criteria);

// The contacts of the source list (every contact for the master list) that
// meet every criterion. The value rows of the criteria's properties are
// read once, when the run reads its first row.
ListBuildSource source(const CustomPropertyQueries::Connection &connection, const QString &sourceKey,
                       const std::vector<Criterion> &criteria);

} // namespace CustomListCriteria
