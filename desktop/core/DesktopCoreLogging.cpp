/*
 * Defines the lcDesktopCore category, which Qt filter rules address as vr.desktop.core.
 */
#include "desktop/core/DesktopCoreLogging.h"

Q_LOGGING_CATEGORY(lcDesktopCore, "vr.desktop.core")
