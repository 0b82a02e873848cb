/*
 * Defines the logging category that the ZIP encryption code warns through.
 */
#include "archive/engine/zip/ZipLogging.h"

Q_LOGGING_CATEGORY(lcArchiveZip, "vr.archive.zip")
