// Animator is all in its header; here it makes itself known by name.
#include "platform/Animator.h"

BUSRUN_REGISTER_CLASS(Animator)
