/*
 * Keeps one process-wide host pointer that callers share without owning it.
 */
#include "desktop/file/MessageHost.h"

namespace {
MessageHost *g_application = nullptr;
}

MessageHost *MessageHost::application()
{
    return g_application;
}

void MessageHost::setApplication(MessageHost *host)
{
    g_application = host;
}
