#pragma once

#include <QLoggingCategory>

// The logging category of the code every program compiles in from common/
// (settings, the database opener, the shared windows). Debug and info
// messages are off unless switched on: QT_LOGGING_RULES="hbqd.common.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcCommon)
