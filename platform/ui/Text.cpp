// Text is all in its header; here it makes itself known by name.
#include "platform/ui/Text.h"

BUSRUN_REGISTER_CLASS(Text)
