#include "platform/serial/SerialLogging_p.h"

Q_LOGGING_CATEGORY(lcSerial, "vr.platform.serial")
