/*
 * Defines the logging category that the header only declares.
 */
#include "desktop/objects/DesktopCoreLogging.h"

Q_LOGGING_CATEGORY(lcDesktopCore, "vr.desktop.core")
