// Modal is all in its header; here it makes itself known by name.
#include "platform/ui/Modal.h"

BUSRUN_REGISTER_CLASS(Modal)
