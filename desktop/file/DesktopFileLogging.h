#pragma once
// Logging of the desktop file and its streams (containers, coder, checksums).

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDesktopFile)
