/*
 * Defines the category lcIpc under which the channel's code logs.
 */
#include "platform/ipc/IpcLogging.h"

Q_LOGGING_CATEGORY(lcIpc, "vr.platform.ipc")
