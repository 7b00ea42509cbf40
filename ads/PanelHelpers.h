#pragma once
// Small steps shared by the ad components that sit on panels.

#include <vector>

#include "platform/Object.h"
#include "platform/Ref.h"

namespace busrun::panels {

inline void setAllActive(const std::vector<Ref<Object>>& objects, bool active) {
    for (const Ref<Object>& o : objects)
        setActive(o, active);
}

}  // namespace busrun::panels
