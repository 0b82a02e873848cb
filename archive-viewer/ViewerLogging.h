#pragma once
// The archive viewer's log category ("vr.viewer").

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcViewer)
