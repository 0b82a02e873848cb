#pragma once
// Logging categories of the platform layer. Each subsystem declares its own
// ("vr.desktop.file", "vr.archive.zip") next to its code.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
