/*
 * Defines the logging category of the links library, named vr.links.core.
 */
#include "links/core/LinksLogging.h"

Q_LOGGING_CATEGORY(lcLinks, "vr.links.core")
