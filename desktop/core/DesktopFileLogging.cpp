/*
 * Defines the lcDesktopFile category, switched separately through its name, vr.desktop.file.
 */
#include "desktop/core/DesktopFileLogging.h"

Q_LOGGING_CATEGORY(lcDesktopFile, "vr.desktop.file")
