/*
 * Defines the logging category that CZRO_DesktopState::Apply writes to.
 */
#include "desktop/states/StatesLogging.h"

Q_LOGGING_CATEGORY(lcStates, "vr.desktop.states")
