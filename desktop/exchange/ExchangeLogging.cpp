#include "desktop/exchange/ExchangeLogging.h"

Q_LOGGING_CATEGORY(lcExchange, "vr.desktop.exchange")
