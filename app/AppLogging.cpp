#include "app/AppLogging.h"

Q_LOGGING_CATEGORY(lcApp, "hbqd.app", QtWarningMsg)
