#pragma once
// The runtime: scenes, the main loop and the services every component
// reaches through it (time, saved settings, clock, culture, device, input,
// audio, random numbers, log).
//
// One frame, in order:
//   1. pending scene loads (a requested load, or an asynchronous load whose
//      activation is allowed) replace the active scene
//   2. start() of components that have not started
//   3. physics steps at the fixed step in game time: fixedUpdate(), then
//      the physics world
//   4. update()
//   5. delayed calls that are due, then routines that are due
//   6. lateUpdate()
//   7. objects destroyed during the frame go
//   8. saved settings written during the frame are committed

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/AudioSource.h"
#include "platform/Clock.h"
#include "platform/Culture.h"
#include "platform/Device.h"
#include "platform/Links.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Routine.h"
#include "platform/SavedSettings.h"
#include "platform/Scene.h"

namespace busrun {

class Component;
class PhysicsWorld;
class SdkServices;

struct GameTime {
    double time = 0;           // game seconds since the runtime started
    double unscaledTime = 0;   // real seconds
    float deltaTime = 0;       // game seconds of this frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    // A slow frame counts as at most this long, so that a stall does not
    // turn into a burst of physics steps.
    float maximumDeltaTime = 1.0f / 3.0f;
    long long frameCount = 0;
};

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    // Other names that load the same scene.
    std::vector<std::string> aliases;
    std::function<void(Scene&)> build;
};

// An asynchronous scene load. Progress climbs to 0.9 while the scene is
// prepared; with activation allowed it then replaces the active scene and
// the load is done (progress 1).
class AsyncSceneLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return info_->name; }

private:
    friend class Runtime;
    explicit AsyncSceneLoad(const SceneInfo& info) : info_(&info) {}
    const SceneInfo* info_;
    float progress_ = 0;
    int framesPrepared_ = 0;
    bool done_ = false;
};

class Runtime {
public:
    static constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Services.
    GameTime& time() { return time_; }
    const GameTime& time() const { return time_; }
    Log& log() { return log_; }
    SavedSettings& settings() { return settings_; }
    Clock& clock() { return clock_; }
    Culture& culture() { return culture_; }
    void setCulture(Culture c) { culture_ = std::move(c); }
    Device& device() { return device_; }
    Input& input() { return input_; }
    AudioListener& audio() { return audio_; }
    const AudioListener& audio() const { return audio_; }
    Random& random() { return random_; }
    // Made on first use; steps after fixedUpdate() at the fixed step.
    PhysicsWorld& physics();
    bool hasPhysics() const { return physics_ != nullptr; }
    // The outside services (ad networks, analytics, attribution); made with
    // their defaults on first use unless set before. Ticked at the start of
    // every frame in real time.
    SdkServices& sdk();
    // The services when they have been made, for readers that must not make them.
    const SdkServices* sdkIfMade() const { return sdk_.get(); }
    void setSdk(std::unique_ptr<SdkServices> sdk);
    Links& links() { return links_; }

    // Scenes.
    void registerScene(SceneInfo info);
    const SceneInfo* sceneInfo(const std::string& name) const;
    const SceneInfo* sceneInfo(int buildIndex) const;
    // Replace the active scene at the start of the next frame.
    void loadScene(const std::string& name);
    void loadScene(int buildIndex);
    void reloadScene();
    std::shared_ptr<AsyncSceneLoad> loadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncSceneLoad> loadSceneAsync(int buildIndex);
    // Replace the active scene now. Only for callers outside a frame (tools,
    // the scenario runner): components load through loadScene().
    void loadSceneNow(const SceneInfo& info);
    // Frames an asynchronous load takes to prepare its scene.
    int asyncLoadFrames = 3;

    Scene* activeScene() const { return active_.get(); }
    Scene& persistentScene() const { return *persistent_; }
    // The active scene first, then the persistent one.
    std::vector<Scene*> loadedScenes() const;
    // Keeps a root object (with its children) through every scene change.
    void dontDestroyOnLoad(Object& root);

    // Objects: find() and the tag searches see active objects only.
    Object* find(const std::string& name) const;
    // Kept from the last search for the same tag while no object has come,
    // gone, been shown or hidden or changed its tag: the game asks for the
    // player's bus every frame.
    Object* findWithTag(const std::string& tag) const;
    std::vector<Object*> findAllWithTag(const std::string& tag) const;
    // Every existing component of the class name, active or not, in scene order.
    std::vector<Component*> componentsOfClass(const std::string& className) const;
    template <class T>
    T* findComponent() const {
        for (Component* c : live_)
            if (auto* t = dynamic_cast<T*>(c); t && !c->object().destroyPending()) return t;
        return nullptr;
    }
    // Destroys the object and its children at the end of the frame.
    void destroy(Object& object);

    // The main loop.
    void frame(float realSeconds);
    bool inFrame() const { return inFrame_; }
    // Something more to step at the fixed step, after the physics world.
    void setPhysicsStep(std::function<void(float)> step) { physicsStep_ = std::move(step); }

private:
    friend class Component;
    friend class Object;
    friend class Scene;

    // Something that tag searches see has changed: the tree of a loaded
    // scene, an object's active flag, tag or pending destruction.
    void treeChanged() { ++treeVersion_; }

    struct DelayedCall;
    struct RoutineEntry;

    void registerLive(Component& c);
    void unregisterLive(Component& c);
    void compactLive();
    void runStarts();
    void runPhase(int phase);
    void runFixedSteps();
    void runDelayedCalls();
    void runRoutines();
    void runPendingLoads();
    void destroyPending();
    void swapActiveScene(const SceneInfo& info);
    void tearDownScene(Scene& scene);

    // Used by Component.
    void addDelayedCall(Component& owner, const std::string& name, double delay, double interval,
                        std::function<void()> call);
    void cancelDelayedCalls(const Component& owner, const std::string* name);
    bool hasDelayedCall(const Component& owner, const std::string& name) const;
    RoutineId addRoutine(Component& owner, Routine routine);
    void stopRoutines(const Component& owner, RoutineId only);
    bool resumeRoutine(RoutineEntry& entry);

    GameTime time_;
    Log log_;
    SavedSettings settings_{log_};
    Clock clock_;
    Culture culture_;
    Device device_;
    Input input_;
    AudioListener audio_;
    Random random_;
    Links links_;
    // After the device: it listens to the device's pause event.
    std::unique_ptr<SdkServices> sdk_;

    std::vector<SceneInfo> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    const SceneInfo* requestedLoad_ = nullptr;
    std::vector<std::shared_ptr<AsyncSceneLoad>> asyncLoads_;

    // Every enabled component, and those of them that have each per-step
    // call; gaps left by components that went are closed after the frame.
    std::vector<Component*> live_;
    std::vector<Component*> phases_[3];
    std::vector<Ref<Component>> pendingStart_;
    bool liveHasGaps_ = false;
    std::vector<Ref<Object>> toDestroy_;
    std::vector<std::shared_ptr<DelayedCall>> delayed_;
    std::vector<std::shared_ptr<RoutineEntry>> routines_;
    unsigned long long lastSequence_ = 0;
    double fixedAccumulator_ = 0;
    bool inFrame_ = false;
    std::function<void(float)> physicsStep_;
    std::unique_ptr<PhysicsWorld> physics_;

    struct TagSearch {
        std::string tag;
        std::uint64_t treeVersion;
        Object* found;
    };
    std::uint64_t treeVersion_ = 0;
    mutable std::vector<TagSearch> tagSearches_;
};

}  // namespace busrun
