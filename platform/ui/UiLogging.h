#pragma once
// The logging category of the user-interface stand-in ("vr.platform.ui").

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcUi)
