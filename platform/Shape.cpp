// Shape is all in its header; here it makes itself known by name.
#include "platform/Shape.h"

BUSRUN_REGISTER_CLASS(Shape)
