// NativeAdHolder is all in its header; here it makes itself known by name.
#include "ads/NativeAdHolder.h"

BUSRUN_REGISTER_CLASS(NativeAdHolder)
