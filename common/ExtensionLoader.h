#pragma once

#include "extension/hbqdcust/hbqdcustom.h"

#include <QString>
#include <memory>

// Makes the extension object (hbqdcustom) for one use. The plug-in is taken
// only from the installed plug-in folder beside the program, by its absolute
// path: never from the working folder or a search path, so a file planted
// there cannot run inside the program. A plug-in whose root object does not
// have the extension's interface identifier is refused.

// "<program folder>/plugins".
QString extensionFolder();
// The plug-in's file in that folder.
QString extensionFile(const QString &folder = extensionFolder());
// A fresh object; nullptr (with the reason in *error) when the plug-in is
// missing, cannot load or is not an extension.
std::unique_ptr<hbqdcustom> createExtension(QString *error = nullptr, const QString &folder = extensionFolder());
