#pragma once
// Long-lived services: created once by a scene, kept through every later
// scene change. Two rules for a second copy that arrives with a later scene:
//   keepFirst   - the copy destroys itself and the first one stays (the
//                 usual rule for services);
//   keepNewest  - the copy replaces the first one, which is destroyed.
// Both are called from the service's awake().

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Runtime.h"

namespace busrun {

// True when self is now the service; false when self is a second copy and
// is on its way out (it should do nothing more).
template <class T>
bool keepFirst(Ref<T>& instance, T& self) {
    if (T* first = instance.get(); first && first != &self) {
        self.runtime().destroy(self.object());
        return false;
    }
    instance = Ref<T>(&self);
    self.runtime().dontDestroyOnLoad(self.object());
    return true;
}

template <class T>
void keepNewest(Ref<T>& instance, T& self) {
    if (T* older = instance.get(); older && older != &self) self.runtime().destroy(older->object());
    instance = Ref<T>(&self);
    self.runtime().dontDestroyOnLoad(self.object());
}

}  // namespace busrun
