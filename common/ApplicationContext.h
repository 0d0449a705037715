#pragma once

#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/records/idgen.h"

#include <QColor>
#include <QString>
#include <memory>

// The process-wide values that a program's start-up sets and every window
// reads. Each program fills them in its own start-up.
namespace ApplicationContext {

// The one database connection of the process. Made on first use; it keeps
// its identity across close and reopen, so every holder sees the reopened file.
std::shared_ptr<db::Connection> DbConnection();
// The one record-ID generator of the process, made on first use.
std::shared_ptr<idgen> RecordIdGenerator();

inline QString AppTitle;
// Folder of the dialogs' header pictures, ending in "/".
inline QString HeaderImagesPath;
inline QColor HeaderColor{35, 116, 172};
inline QString UserFontName = QStringLiteral("Arial");
inline float UserFontSize = 9.0f;
inline QString HomePageUrl;
inline bool FindWindowLoaded = false;

} // namespace ApplicationContext
