/*
 * Hands out the process's single database connection and record-ID generator, and fills the title
 * and the dialog header values when a program starts.
 */
#include "common/ApplicationContext.h"

#include "common/ProgramVersion.h"
#include "hbQDSupport/core/AppPaths.h"

namespace ApplicationContext {

std::shared_ptr<db::Connection> DbConnection()
{
    // A function-local static is built once, on the first call, and C++ makes that first build
    // thread-safe; every later call returns a pointer to the same object.
    static const auto connection = std::make_shared<db::Connection>();
    return connection;
}

std::shared_ptr<idgen> RecordIdGenerator()
{
    static const auto generator = std::make_shared<idgen>();
    return generator;
}

void setProgramValues()
{
    AppTitle = ProgramVersion::applicationTitle();
    HeaderImagesPath = AppPaths::resourcesFolder() + QStringLiteral("/headerimages/");
    HeaderColor = QColor(35, 116, 172);
}

} // namespace ApplicationContext
