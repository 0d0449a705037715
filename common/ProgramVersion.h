#pragma once

#include <QString>

// The program's version information: the product name and version that the
// build stamps into every program of the system.
namespace ProgramVersion {

QString productName();
int majorVersion();
int minorVersion();
int revision();
// The legal-copyright line of the version information.
QString legalCopyright();

// The product name, " v", the major version, "." and the minor version, the
// numbers as plain decimals: the caption every message box and window uses.
QString applicationTitle();

} // namespace ProgramVersion
