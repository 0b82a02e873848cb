#pragma once
// Logging category of the shell namespace.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcShell)
