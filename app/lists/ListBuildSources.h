#pragma once

#include "app/lists/ListBuild.h"

#include <QDate>
#include <QStringList>

// The sources of the list builders: which contacts of a source list (every
// contact for the master list, else the list's members) each reads, with
// every typed value bound.
namespace ListBuildSources {

// The address builder's eight boxes, in their order on the window.
enum AddressBox { Last, Company, City, State, Country, Postal, DotCom, Email, AddressBoxCount };

// True when at least one box holds more than blanks.
bool hasAddressCriterion(const QStringList &boxes);

// Contacts in e-mail order whose columns begin with the boxes' values and,
// with a "Dot Com:" value, whose address has exactly that domain after its
// first "@"; every comparison without regard to case (CaseFold), every value
// bound as text ("%" and "_" are characters like any other).
ListBuildSource addressSource(const QString &sourceKey, const QStringList &boxes);

// The domain test of the "Dot Com:" box.
bool domainMatches(const QString &email, const QString &domain);

// Every contact of the source list, in no particular order.
ListBuildSource accountsOf(const QString &sourceKey);

// Contacts added (master list) or made members of the source list within
// the days first..last, both included, at any time of those days.
ListBuildSource dateRangeSource(const QString &sourceKey, const QDate &first, const QDate &last);

} // namespace ListBuildSources
