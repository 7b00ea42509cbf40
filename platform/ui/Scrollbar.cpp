// Scrollbar is all in its header; here it makes itself known by name.
#include "platform/ui/Scrollbar.h"

BUSRUN_REGISTER_CLASS(Scrollbar)
