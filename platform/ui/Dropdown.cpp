// Dropdown is all in its header; here it makes itself known by name.
#include "platform/ui/Dropdown.h"

BUSRUN_REGISTER_CLASS(Dropdown)
