/*
 * Registers the level-complete popup, whose behaviour is written in its header.
 */
#include "modes/EventUILevelComplete.h"

BUSRUN_REGISTER_CLASS(EventUILevelComplete)
