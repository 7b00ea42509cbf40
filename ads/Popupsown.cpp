// Popupsown is all in its header; here it makes itself known by name.
#include "ads/Popupsown.h"

BUSRUN_REGISTER_CLASS(Popupsown)
