/*
 * Defines the category the header declares. It is named "hbqd.common", and only warnings and worse
 * are enabled by default.
 */
#include "common/CommonLogging.h"

Q_LOGGING_CATEGORY(lcCommon, "hbqd.common", QtWarningMsg)
