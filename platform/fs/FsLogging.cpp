/*
 * Defines the lcFs logging category, whose name logging rules can filter.
 */
#include "platform/fs/FsLogging.h"

Q_LOGGING_CATEGORY(lcFs, "vr.platform.fs")
