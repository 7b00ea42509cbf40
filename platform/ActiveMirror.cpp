// ActiveMirror is all in its header; here it makes itself known by name.
#include "platform/ActiveMirror.h"

BUSRUN_REGISTER_CLASS(ActiveMirror)
