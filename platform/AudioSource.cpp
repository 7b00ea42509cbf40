// AudioSource is all in its header; here it makes itself known by name.
#include "platform/AudioSource.h"

BUSRUN_REGISTER_CLASS(AudioSource)
