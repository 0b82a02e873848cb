/*
 * Defines the lcPlatform logging category, which filter rules address as "vr.platform".
 */
#include "platform/core/Logging.h"

Q_LOGGING_CATEGORY(lcPlatform, "vr.platform")
