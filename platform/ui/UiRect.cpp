// UiRect is all in its header; here it makes itself known by name.
#include "platform/ui/UiRect.h"

BUSRUN_REGISTER_CLASS(UiRect)
