#pragma once
// The logging category of the COM stand-in ("vr.platform.com").

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCom)
