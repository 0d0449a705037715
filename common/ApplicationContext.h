#pragma once

#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/records/idgen.h"

#include <QColor>
#include <QString>
#include <memory>

// The process-wide values every program keeps and every window of it reads:
// the shared connection and record-ID generator, the title of its boxes,
// the dialogs' header pictures and colour, and the user font (blank: none).
// Each program fills them at its start (setProgramValues, then its own font
// rule); what only one program keeps lives in that program's own context.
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

// Sets AppTitle from the version information, and the header pictures and
// colour of the installed programs.
void setProgramValues();

} // namespace ApplicationContext
