// AnimatorVisibility is all in its header; here it makes itself known by name.
#include "platform/AnimatorVisibility.h"

BUSRUN_REGISTER_CLASS(AnimatorVisibility)
