#pragma once
// Logging category of the compound files.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcStorage)
