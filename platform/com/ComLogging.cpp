/*
 * Defines the logging category that the COM sources here write to.
 */
#include "platform/com/ComLogging.h"

Q_LOGGING_CATEGORY(lcCom, "vr.platform.com")
