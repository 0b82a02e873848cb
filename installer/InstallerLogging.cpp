/*
 * Defines the lcInstaller logging category, whose messages are filed under the name
 * "vr.installer".
 */
#include "installer/InstallerLogging.h"

Q_LOGGING_CATEGORY(lcInstaller, "vr.installer")
