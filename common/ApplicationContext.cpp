#include "common/ApplicationContext.h"

namespace ApplicationContext {

std::shared_ptr<db::Connection> DbConnection()
{
    static const auto connection = std::make_shared<db::Connection>();
    return connection;
}

std::shared_ptr<idgen> RecordIdGenerator()
{
    static const auto generator = std::make_shared<idgen>();
    return generator;
}

} // namespace ApplicationContext
