#pragma once
// Logging of the links library's records, files and helpers.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcLinks)
