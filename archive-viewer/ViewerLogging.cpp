/*
 * Defines the one log category that the viewer's messages share.
 */
#include "archive-viewer/ViewerLogging.h"

Q_LOGGING_CATEGORY(lcViewer, "vr.viewer")
