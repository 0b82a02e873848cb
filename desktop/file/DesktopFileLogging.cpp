/*
 * Defines the category under which the desktop file code logs.
 */
#include "desktop/file/DesktopFileLogging.h"

Q_LOGGING_CATEGORY(lcDesktopFile, "vr.desktop.file")
