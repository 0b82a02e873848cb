#pragma once
// The logging category of the ZIP format and its coders.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcArchiveZip)
