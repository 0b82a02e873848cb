#include "axhelper/browser/AxLogging.h"

// Debug lines (each registry key written) only when asked for, with
// QT_LOGGING_RULES="vr.axhelper.debug=true".
Q_LOGGING_CATEGORY(lcAxHelper, "vr.axhelper", QtInfoMsg)
