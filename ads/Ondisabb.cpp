// Ondisabb is all in its header; here it makes itself known by name.
#include "ads/Ondisabb.h"

BUSRUN_REGISTER_CLASS(Ondisabb)
