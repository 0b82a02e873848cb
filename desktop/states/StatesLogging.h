#pragma once
// Logging of the desktop states, their history and the State Manager ("vr.desktop.states").

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcStates)
