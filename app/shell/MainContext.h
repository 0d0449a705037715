#pragma once

#include <QString>

// The process-wide values only the main program keeps, beside the shared
// ApplicationContext; its start-up (hbQDModule::Main) sets them.
namespace MainContext {

// The web pane's home address: the "otherurl" setting.
inline QString HomePageUrl;
// True while the contact search window is open (one for the program's run).
inline bool FindWindowLoaded = false;

} // namespace MainContext
