#pragma once
// Logging category of the channel between processes.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcIpc)
