#pragma once
// Logging category of the file-system services.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcFs)
