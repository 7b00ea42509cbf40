/*
 * Runs the game frame by frame: it owns the active scene and the persistent one, and drives their
 * components, delayed calls, routines, physics and scene loads. frame() swaps scenes and advances
 * the clocks, then runs starts, fixed steps, update, delayed calls, routines and late update, and
 * only then frees destroyed objects. Requests made in mid-frame, such as loading, destroying or
 * cancelling, set a mark or join a list that a later step works off, so that callbacks can change
 * things while the loops run. Refs and null slots let those loops pass over targets that are gone.
 */
#include "platform/Runtime.h"

#include "platform/sdk/SdkServices.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/physics/PhysicsWorld.h"

namespace busrun {

struct Runtime::DelayedCall {
    Ref<Component> owner;
    std::string name;
    double dueAt;
    double interval;  // < 0: once
    // Set to the frame after the one that asked, so a call with no delay still waits for the next
    // frame and cannot run again and again within one.
    long long notBeforeFrame;
    unsigned long long sequence;
    std::function<void()> call;
    bool cancelled = false;
};

struct Runtime::RoutineEntry {
    Ref<Component> owner;
    // Only compared, never read through: stopRoutines can still match the owner by it once the Ref
    // reads as missing.
    const Component* ownerAddress;
    RoutineId id;
    Routine::Handle handle;
    RoutineWait wait;
    double waitStartedGame = 0;
    double waitStartedReal = 0;
    long long notBeforeFrame = 0;
    bool stopped = false;
    // True while the coroutine is on the call stack. Such an entry must stay in the list, since
    // destroying a coroutine that is not suspended is undefined behaviour.
    bool running = false;

    // The entry owns the handle that addRoutine released from its Routine. Destroying a suspended
    // coroutine also destroys its locals, so a routine stopped halfway still cleans up.
    ~RoutineEntry() {
        if (handle) handle.destroy();
    }
};

namespace {
bool sameName(const std::string& a, const std::string& b) { return a == b; }
}  // namespace

Runtime::Runtime() : persistent_(std::make_unique<Scene>(*this, kPersistentSceneName, -1)) {
    persistent_->live_ = true;
}

Runtime::~Runtime() {
    // Scenes go first, while the routines, delayed calls and physics world that their teardown may
    // reach still exist.
    if (active_) tearDownScene(*active_);
    tearDownScene(*persistent_);
    routines_.clear();
    delayed_.clear();
    physics_.reset();
}

SdkServices& Runtime::sdk() {
    // Default services are made only if none were set before the first use. After setSdk(nullptr)
    // the next call here makes them again.
    if (!sdk_) setSdk(std::make_unique<SdkServices>(SdkSettings{}, &log_));
    return *sdk_;
}

void Runtime::setSdk(std::unique_ptr<SdkServices> sdk) {
    sdk_ = std::move(sdk);
    if (sdk_) sdk_->appOpen.connect(device_);
    if (sdk_) sdk_->useClock(clock_);
}

PhysicsWorld& Runtime::physics() {
    // Made on first use; until then runFixedSteps and scene swaps skip physics altogether.
    if (!physics_) physics_ = std::make_unique<PhysicsWorld>(*this);
    return *physics_;
}

// ---- scenes -----------------------------------------------------------------

void Runtime::registerScene(SceneInfo info) {
    // The name lookup covers aliases too, so a new name may not repeat another scene's alias.
    // Negative build indexes do not clash, because the lookup finds nothing for them.
    if (sceneInfo(info.name) || sceneInfo(info.buildIndex))
        throw std::logic_error("scene registered twice: " + info.name);
    scenes_.push_back(std::move(info));
}

const SceneInfo* Runtime::sceneInfo(const std::string& name) const {
    for (const auto& s : scenes_) {
        if (sameName(s.name, name)) return &s;
        for (const auto& alias : s.aliases)
            if (sameName(alias, name)) return &s;
    }
    return nullptr;
}

const SceneInfo* Runtime::sceneInfo(int buildIndex) const {
    if (buildIndex < 0) return nullptr;
    for (const auto& s : scenes_)
        if (s.buildIndex == buildIndex) return &s;
    return nullptr;
}

void Runtime::loadScene(const std::string& name) {
    const SceneInfo* info = sceneInfo(name);
    if (!info) {
        log_.line("Scene '" + name + "' couldn't be loaded because it is not registered.");
        return;
    }
    // Only noted here: runPendingLoads does the swap near the start of a frame, so the calling
    // object is not torn down under its own feet. A later request before then replaces this one.
    requestedLoad_ = info;
}

void Runtime::loadScene(int buildIndex) {
    const SceneInfo* info = sceneInfo(buildIndex);
    if (!info) {
        log_.line("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded because it is not registered.");
        return;
    }
    requestedLoad_ = info;
}

void Runtime::reloadScene() {
    if (!active_) return;
    // Found again by build index, so a scene with a negative index is not reloaded.
    if (const SceneInfo* info = sceneInfo(active_->buildIndex())) requestedLoad_ = info;
}

std::shared_ptr<AsyncSceneLoad> Runtime::loadSceneAsync(const std::string& name) {
    const SceneInfo* info = sceneInfo(name);
    if (!info) {
        log_.line("Scene '" + name + "' couldn't be loaded because it is not registered.");
        return nullptr;
    }
    auto load = std::shared_ptr<AsyncSceneLoad>(new AsyncSceneLoad(*info));
    asyncLoads_.push_back(load);
    return load;
}

std::shared_ptr<AsyncSceneLoad> Runtime::loadSceneAsync(int buildIndex) {
    const SceneInfo* info = sceneInfo(buildIndex);
    if (!info) {
        log_.line("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded because it is not registered.");
        return nullptr;
    }
    auto load = std::shared_ptr<AsyncSceneLoad>(new AsyncSceneLoad(*info));
    asyncLoads_.push_back(load);
    return load;
}

void Runtime::loadSceneNow(const SceneInfo& info) {
    // Swapping inside a frame would tear down components that the frame's loops are still calling.
    if (inFrame_) throw std::logic_error("loadSceneNow() called inside a frame");
    swapActiveScene(info);
}

std::vector<Scene*> Runtime::loadedScenes() const {
    std::vector<Scene*> scenes;
    if (active_) scenes.push_back(active_.get());
    scenes.push_back(persistent_.get());
    return scenes;
}

void Runtime::dontDestroyOnLoad(Object& object) {
    // Scenes own only root objects, so the whole tree that holds the object moves along with it.
    Object* root = &object;
    while (root->parent()) root = root->parent();
    if (&root->scene() == persistent_.get()) return;
    auto owned = root->scene().releaseRoot(*root);
    if (!owned) return;
    owned->moveToScene(*persistent_);
    persistent_->roots_.push_back(std::move(owned));
    treeChanged();
}

void Runtime::runPendingLoads() {
    // The request is cleared before the swap, so a load asked for by the new scene as it is built
    // or woken is kept for the next frame.
    if (const SceneInfo* info = std::exchange(requestedLoad_, nullptr)) swapActiveScene(*info);
    if (asyncLoads_.empty()) return;
    // One asynchronous load at a time, in the order they were asked for.
    auto& load = asyncLoads_.front();
    if (load->progress_ < 0.9f) {
        ++load->framesPrepared_;
        // With asyncLoadFrames at 2, progress reads 0.45 and then 0.9, and the swap comes one
        // frame later at the earliest. The max keeps a setting of 0 from dividing by zero.
        load->progress_ = std::min(0.9f, 0.9f * static_cast<float>(load->framesPrepared_) / static_cast<float>(std::max(1, asyncLoadFrames)));
        return;
    }
    // A load held back here also holds up those queued behind it.
    if (!load->allowSceneActivation) return;
    // Copied because load refers into the list: the erase below would leave it naming another
    // entry or none.
    auto finished = load;
    asyncLoads_.erase(asyncLoads_.begin());
    swapActiveScene(*finished->info_);
    finished->progress_ = 1;
    finished->done_ = true;
}

void Runtime::swapActiveScene(const SceneInfo& info) {
    if (active_) {
        tearDownScene(*active_);
        active_.reset();
    }
    // Drop what the old scene left behind.
    std::erase_if(delayed_, [](auto& d) { return !d->owner; });
    // A running routine is spared even without its owner; runRoutines drops it once it has
    // suspended or ended.
    std::erase_if(routines_, [](auto& r) { return !r->owner && !r->running; });
    compactLive();

    // A scene steps its physics on the same frames, and from the same
    // broadphase, whatever was played before it.
    fixedAccumulator_ = 0;
    if (physics_) physics_->startAfresh();
    active_ = std::make_unique<Scene>(*this, info.name, info.buildIndex);
    treeChanged();
    if (info.build) info.build(*active_);
    // Set only after the build, so that the objects woken below find the whole scene in place.
    active_->live_ = true;
    // Wake the scene's objects in tree order; the list is taken first since
    // waking may add or move roots.
    std::vector<Ref<Object>> roots;
    // Refs rather than pointers: a root freed while an earlier one wakes reads as null and is
    // passed over.
    for (auto& r : active_->roots_) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (Object* o = r.get(); o && o->activeSelf() && !o->destroyPending()) o->hierarchyActivationChanged(true);
}

void Runtime::tearDownScene(Scene& scene) {
    treeChanged();
    scene.live_ = false;
    // Every root is torn down before the list is cleared, so teardown code in one root can still
    // reach the other root objects.
    for (auto& root : scene.roots_) root->tearDown();
    scene.roots_.clear();
}

// ---- objects ----------------------------------------------------------------

namespace {
template <class F>
bool walkActive(Object& o, F& visit) {
    // Depth first, parent before children. An inactive object hides its whole subtree, and a visit
    // that returns true ends the entire walk.
    if (!o.activeSelf()) return false;
    if (visit(o)) return true;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (walkActive(*o.child(i), visit)) return true;
    return false;
}

template <class F>
void walkAll(Object& o, F& visit) {
    // Unlike walkActive, this goes into inactive objects as well and cannot be cut short.
    visit(o);
    for (std::size_t i = 0; i < o.childCount(); ++i) walkAll(*o.child(i), visit);
}
}  // namespace

namespace {
// The first active object, in scene order, that matches.
template <class Match>
Object* firstActive(const std::vector<Scene*>& scenes, const Match& matches) {
    Object* found = nullptr;
    auto visit = [&](Object& o) {
        if (!matches(o) || o.destroyPending()) return false;
        found = &o;
        return true;
    };
    for (Scene* s : scenes)
        for (auto& r : s->roots())
            if (walkActive(*r, visit)) return found;
    return nullptr;
}
}  // namespace

Object* Runtime::find(const std::string& name) const {
    return firstActive(loadedScenes(), [&](const Object& o) { return o.name() == name; });
}

Object* Runtime::findWithTag(const std::string& tag) const {
    auto search = std::find_if(tagSearches_.begin(), tagSearches_.end(), [&](const TagSearch& s) { return s.tag == tag; });
    // A remembered answer, null included, holds only while treeVersion_ is unchanged. Anything
    // that could alter which object matches has to move the version on, or a stale pointer comes
    // back.
    if (search != tagSearches_.end() && search->treeVersion == treeVersion_) return search->found;
    Object* found = firstActive(loadedScenes(), [&](const Object& o) { return o.tag() == tag; });
    if (search == tagSearches_.end()) tagSearches_.push_back({tag, treeVersion_, found});
    else *search = {tag, treeVersion_, found};
    return found;
}

std::vector<Object*> Runtime::findAllWithTag(const std::string& tag) const {
    std::vector<Object*> found;
    auto visit = [&](Object& o) {
        if (o.tag() == tag && !o.destroyPending()) found.push_back(&o);
        return false;
    };
    for (Scene* s : loadedScenes())
        for (auto& r : s->roots()) walkActive(*r, visit);
    return found;
}

std::vector<Component*> Runtime::componentsOfClass(const std::string& className) const {
    std::vector<Component*> found;
    auto visit = [&](Object& o) {
        // Components on inactive objects are included. The class name must match exactly, so
        // asking for a base class does not find those derived from it.
        if (o.destroyPending()) return;
        for (auto& c : o.components())
            if (c->className() == className) found.push_back(c.get());
    };
    for (Scene* s : loadedScenes())
        for (auto& r : s->roots()) walkAll(*r, visit);
    return found;
}

void Runtime::destroy(Object& object) {
    if (object.destroyPending()) return;
    auto mark = [](Object& o) { o.destroyPending_ = true; };
    // The whole subtree is marked at once, so searches and phase calls skip it from now on, though
    // the objects stay in memory until destroyPending() runs. A child destroyed after its parent
    // is already marked and is not queued twice.
    walkAll(object, mark);
    treeChanged();
    toDestroy_.emplace_back(&object);
}

void Runtime::destroyPending() {
    // Destroying runs onDisable/onDestroy, which may destroy more.
    while (!toDestroy_.empty()) {
        // The list is taken away first, so objects queued during teardown go into a fresh one that
        // the outer loop picks up next.
        auto batch = std::move(toDestroy_);
        toDestroy_.clear();
        for (auto& ref : batch) {
            Object* o = ref.get();
            if (!o) continue;  // went with its parent or its scene
            // Unlinking hands over ownership: the object is torn down outside its tree and freed
            // when owned goes out of scope.
            std::unique_ptr<Object> owned = o->parent() ? o->parent()->releaseChild(*o) : o->scene().releaseRoot(*o);
            if (owned) owned->tearDown();
        }
    }
}

// ---- live components ----------------------------------------------------------

void Runtime::registerLive(Component& c) {
    c.liveSlot_ = live_.size();
    live_.push_back(&c);
    const unsigned phases = c.framePhases();
    for (int p = 0; p < 3; ++p) {
        // Bit p of the mask stands for phase p as runPhase numbers them: 0 fixedUpdate, 1 update,
        // 2 lateUpdate.
        if (!(phases & (1u << p))) continue;
        c.phaseSlot_[p] = phases_[p].size();
        phases_[p].push_back(&c);
    }
    // A component starts once in its life; enabling it again later only puts it back in the lists.
    if (!c.started_) pendingStart_.emplace_back(&c);
}

void Runtime::unregisterLive(Component& c) {
    if (c.liveSlot_ == Component::kNotLive) return;
    // The slot is emptied, not erased, because runPhase may be going through the list by index and
    // the other components' stored slots must stay right.
    live_[c.liveSlot_] = nullptr;
    c.liveSlot_ = Component::kNotLive;
    for (int p = 0; p < 3; ++p) {
        if (c.phaseSlot_[p] == Component::kNotLive) continue;
        phases_[p][c.phaseSlot_[p]] = nullptr;
        c.phaseSlot_[p] = Component::kNotLive;
    }
    liveHasGaps_ = true;
}

void Runtime::compactLive() {
    if (!liveHasGaps_) return;
    // Closing gaps shifts components, so each stored slot is written anew: in A, null, C the slot
    // of C goes from 2 to 1. This must not happen while a phase is running.
    std::erase(live_, nullptr);
    for (std::size_t i = 0; i < live_.size(); ++i) live_[i]->liveSlot_ = i;
    for (int p = 0; p < 3; ++p) {
        std::erase(phases_[p], nullptr);
        for (std::size_t i = 0; i < phases_[p].size(); ++i) phases_[p][i]->phaseSlot_[p] = i;
    }
    liveHasGaps_ = false;
}

// ---- the frame ----------------------------------------------------------------

void Runtime::frame(float realSeconds) {
    inFrame_ = true;
    // A long hitch counts as maximumDeltaTime at most, for real time as well as game time, which
    // also bounds the number of fixed steps that follow.
    const float dt = std::clamp(realSeconds, 0.0f, time_.maximumDeltaTime);
    ++time_.frameCount;
    input_.beginFrame();
    if (sdk_) sdk_->update(dt);
    runPendingLoads();

    time_.unscaledDeltaTime = dt;
    time_.unscaledTime += dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    clock_.advance(dt);

    runStarts();
    runFixedSteps();
    runPhase(1);
    runDelayedCalls();
    runRoutines();
    runPhase(2);
    // Freed only after the last phase, so objects destroyed during this frame's updates remain in
    // memory until here.
    destroyPending();
    compactLive();
    settings_.endFrame();
    inFrame_ = false;
}

void Runtime::runStarts() {
    // Indexes: a start may enable more components, which start here too.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        if (!c || c->started_ || c->liveSlot_ == Component::kNotLive || c->object().destroyPending()) continue;
        // Set before the call, so a component that disables and enables itself inside start() is
        // not queued to start again.
        c->started_ = true;
        c->start();
    }
    // Disabled before their first frame: they start when enabled again.
    pendingStart_.clear();
}

void Runtime::runPhase(int phase) {
    auto& list = phases_[phase];
    // The size is read anew each round, since a callback may add components. One not yet started
    // is skipped until runStarts has reached it in the next frame.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || c->object().destroyPending()) continue;
        switch (phase) {
            case 0: c->fixedUpdate(); break;
            case 1: c->update(); break;
            default: c->lateUpdate(); break;
        }
    }
}

void Runtime::runFixedSteps() {
    fixedAccumulator_ += time_.deltaTime;
    const float step = time_.fixedDeltaTime;
    if (step <= 0) return;
    while (fixedAccumulator_ >= step) {
        // The remainder carries over: with a step of 0.02, a frame of 0.05 runs two steps and
        // leaves 0.01 for the next. At a time scale of 0 nothing is added.
        fixedAccumulator_ -= step;
        runPhase(0);
        // Physics steps after fixedUpdate, so it works with what the components have just set.
        if (physics_) physics_->step(step);
        if (physicsStep_) physicsStep_(step);
    }
}

// ---- delayed calls ------------------------------------------------------------

void Runtime::addDelayedCall(Component& owner, const std::string& name, double delay, double interval,
                             std::function<void()> call) {
    auto d = std::make_shared<DelayedCall>();
    d->owner = Ref<Component>(owner);
    d->name = name;
    d->dueAt = time_.time + std::max(0.0, delay);
    d->interval = interval;
    d->notBeforeFrame = time_.frameCount + 1;
    d->sequence = ++lastSequence_;
    d->call = std::move(call);
    delayed_.push_back(std::move(d));
}

void Runtime::cancelDelayedCalls(const Component& owner, const std::string* name) {
    // Only marked, because this may be called from a delayed call while runDelayedCalls is at
    // work. Without a name, all calls of the owner are cancelled.
    for (auto& d : delayed_)
        if (d->owner.is(&owner) && (!name || d->name == *name)) d->cancelled = true;
}

bool Runtime::hasDelayedCall(const Component& owner, const std::string& name) const {
    return std::any_of(delayed_.begin(), delayed_.end(),
                       [&](auto& d) { return !d->cancelled && d->owner.is(&owner) && d->name == name; });
}

void Runtime::runDelayedCalls() {
    // The due calls are gathered apart, since running one may add to delayed_ and so invalidate a
    // walk over it.
    std::vector<std::shared_ptr<DelayedCall>> due;
    for (auto& d : delayed_)
        if (!d->cancelled && d->dueAt <= time_.time && d->notBeforeFrame <= time_.frameCount) due.push_back(d);
    std::sort(due.begin(), due.end(), [](auto& a, auto& b) {
        // Calls due at the same moment run in the order they were added.
        return a->dueAt != b->dueAt ? a->dueAt < b->dueAt : a->sequence < b->sequence;
    });
    for (auto& d : due) {
        if (d->cancelled || !d->owner) continue;
        if (d->interval >= 0) {
            // Counted from the due time, not from now, so repeats do not drift. A call due at 1.0
            // with interval 0.5 that runs at 2.2 is next due at 1.5 and catches up once per frame.
            // The minimum keeps an interval of 0 moving forward.
            d->dueAt += std::max(d->interval, 1e-6);
        } else {
            // Marked before it runs, so hasDelayedCall() no longer counts it and the call may add
            // itself again under the same name.
            d->cancelled = true;
        }
        // Keep the call alive while it runs: it may cancel itself.
        auto call = d->call;
        call();
    }
    std::erase_if(delayed_, [](auto& d) { return d->cancelled || !d->owner; });
}

// ---- routines -------------------------------------------------------------------

RoutineId Runtime::addRoutine(Component& owner, Routine routine) {
    auto entry = std::make_shared<RoutineEntry>();
    entry->owner = Ref<Component>(owner);
    entry->ownerAddress = &owner;
    entry->id = RoutineId{++lastSequence_};
    entry->handle = routine.release();
    if (!entry->handle) return {};
    // Listed before its first run, so that the routine can already be stopped from within its own
    // code.
    routines_.push_back(entry);
    // A routine runs at once up to its first wait.
    if (!resumeRoutine(*entry)) entry->stopped = true;
    return entry->id;
}

void Runtime::stopRoutines(const Component& owner, RoutineId only) {
    // An id of zero stops all routines of the owner. Marking is enough: the coroutine is destroyed
    // when its entry leaves the list.
    for (auto& r : routines_)
        if (r->ownerAddress == &owner && (!only || r->id.value == only.value)) r->stopped = true;
}

bool Runtime::resumeRoutine(RoutineEntry& entry) {
    entry.running = true;
    entry.handle.resume();
    entry.running = false;
    // The promise stores an exception instead of letting it out of resume(), so it is picked up
    // here. The routine ends, and the frame goes on.
    if (auto failure = entry.handle.promise().failure) {
        entry.handle.promise().failure = nullptr;
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            log_.line(std::string("A routine failed: ") + e.what());
        }
        return false;
    }
    // False tells the caller to drop the routine, either because it ran to its end or because it
    // was stopped while running.
    if (entry.handle.done() || entry.stopped) return false;
    entry.wait = entry.handle.promise().wait;
    // Each wait counts from the frame in which the routine reached it, so time by which the last
    // wait overran is not made up.
    entry.waitStartedGame = time_.time;
    entry.waitStartedReal = time_.unscaledTime;
    entry.notBeforeFrame = time_.frameCount + 1;
    return true;
}

void Runtime::runRoutines() {
    // Routines started while this runs wait for the next frame.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
        // A shared copy keeps the entry alive and in place even if the routine starts others and
        // the list reallocates.
        auto entry = routines_[i];
        if (entry->stopped || !entry->owner) {
            entry->stopped = true;
            continue;
        }
        if (entry->notBeforeFrame > time_.frameCount) continue;
        bool due = true;
        switch (entry->wait.kind) {
            case RoutineWait::Kind::Frame: break;
            // WaitSeconds{2} at a time scale of 0.5 takes four real seconds, and at 0 it does not
            // come due, while real-time waits carry on.
            case RoutineWait::Kind::GameSeconds: due = time_.time - entry->waitStartedGame >= entry->wait.seconds; break;
            case RoutineWait::Kind::RealSeconds: due = time_.unscaledTime - entry->waitStartedReal >= entry->wait.seconds; break;
        }
        if (due && !resumeRoutine(*entry)) entry->stopped = true;
    }
    std::erase_if(routines_, [](auto& r) { return r->stopped && !r->running; });
}

}  // namespace busrun
