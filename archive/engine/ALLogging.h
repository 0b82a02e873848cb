#pragma once
// The archive engine's logging category.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcArchive)
