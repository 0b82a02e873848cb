/*
 * Defines the logging category lcRegistry under the name vr.platform.registry.
 */
#include "platform/registry/RegistryLogging.h"

Q_LOGGING_CATEGORY(lcRegistry, "vr.platform.registry")
