/*
 * Registers MapRoute by its class name; the header holds the rest.
 */
#include "platform/ui/MapRoute.h"

BUSRUN_REGISTER_CLASS(MapRoute)
