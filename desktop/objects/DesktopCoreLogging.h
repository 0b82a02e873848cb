#pragma once
// Logging of the desktop's object tree and its managers ("vr.desktop.core").

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDesktopCore)
