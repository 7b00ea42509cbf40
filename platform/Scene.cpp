/*
 * Owns a scene's root objects and tells the runtime each time one is added or released.
 */
#include "platform/Scene.h"

#include <algorithm>

#include "platform/Object.h"
#include "platform/Runtime.h"

namespace busrun {

Scene::Scene(Runtime& runtime, std::string name, int buildIndex)
    : runtime_(runtime), name_(std::move(name)), buildIndex_(buildIndex) {}

// Defined here, where Object is complete, because destroying the unique_ptrs in roots_ needs the
// full type.
Scene::~Scene() = default;

Object& Scene::create(std::string name) {
    roots_.push_back(std::make_unique<Object>(*this, std::move(name), nullptr));
    runtime_.treeChanged();
    Object& root = *roots_.back();
    if (live_) root.hierarchyActivationChanged(true);
    return root;
}

// Hands ownership to the caller without destroying the object; nullptr when root is not in this
// scene's root list.
std::unique_ptr<Object> Scene::releaseRoot(Object& root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &root; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    runtime_.treeChanged();
    return owned;
}

}  // namespace busrun
