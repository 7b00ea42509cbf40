// Image is all in its header; here it makes itself known by name.
#include "platform/ui/Image.h"

BUSRUN_REGISTER_CLASS(Image)
