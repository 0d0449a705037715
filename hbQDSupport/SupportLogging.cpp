#include "hbQDSupport/SupportLogging.h"

Q_LOGGING_CATEGORY(lcSupport, "hbqd.support", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSmtp, "hbqd.support.smtp", QtWarningMsg)
