// Camera is all in its header; here it makes itself known by name.
#include "platform/Camera.h"

BUSRUN_REGISTER_CLASS(Camera)
