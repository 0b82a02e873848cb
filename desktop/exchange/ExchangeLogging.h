#pragma once
// Logging of the export and import engine.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcExchange)
