#pragma once

#include <QLoggingCategory>

// The main program's logging category, for its windows and commands. Debug
// and info messages are off unless switched on: QT_LOGGING_RULES="hbqd.app.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcApp)
