// ShowPopUp is all in its header; here it makes itself known by name.
#include "menu/ShowPopUp.h"

BUSRUN_REGISTER_CLASS(ShowPopUp)
