#pragma once
// The registry's logging category: damaged hives, failed writes, unreadable
// INI files.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcRegistry)
