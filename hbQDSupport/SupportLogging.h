#pragma once

#include <QLoggingCategory>

// The support library's logging categories. Debug and info messages are off
// unless switched on, for instance with
//   QT_LOGGING_RULES="hbqd.support*.debug=true"
// Secrets never reach a message, whatever is switched on.
Q_DECLARE_LOGGING_CATEGORY(lcSupport)
// The SMTP dialogue, line by line; the lines of an AUTH exchange are masked.
Q_DECLARE_LOGGING_CATEGORY(lcSmtp)
