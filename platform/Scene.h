#pragma once
// A loaded scene: a name, a build index and the tree of its objects.

#include <memory>
#include <string>
#include <vector>

namespace busrun {

class Object;
class Runtime;

class Scene {
public:
    Scene(Runtime& runtime, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Runtime& runtime() const { return runtime_; }

    // A root object, active, at the origin.
    Object& create(std::string name);
    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }

    // Live scenes run life-cycle calls as objects and components arrive;
    // while a scene is being built nothing runs until it goes live.
    bool live() const { return live_; }

private:
    friend class Object;
    friend class Runtime;

    std::unique_ptr<Object> releaseRoot(Object& root);

    Runtime& runtime_;
    std::string name_;
    int buildIndex_;
    bool live_ = false;
    std::vector<std::unique_ptr<Object>> roots_;
};

}  // namespace busrun
