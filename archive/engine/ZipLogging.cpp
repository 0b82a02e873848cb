/*
 * Defines the Qt logging category lcArchiveZip under the name vr.archive.zip.
 */
#include "archive/engine/ZipLogging.h"

Q_LOGGING_CATEGORY(lcArchiveZip, "vr.archive.zip")
