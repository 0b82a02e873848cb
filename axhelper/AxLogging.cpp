#include "axhelper/AxLogging.h"

Q_LOGGING_CATEGORY(lcAxHelper, "vr.axhelper")
