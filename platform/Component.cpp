/*
 * Keeps the flags behind a component's lifecycle calls, and hands its delayed calls and routines
 * to the Runtime together with the component itself. Enabling runs awake before enable, and each
 * step checks its own flag, so asking twice does not call a handler twice. The runtime is reached
 * through object_, which must be set before timers or routines are used.
 */
#include "platform/Component.h"

#include <stdexcept>

#include "platform/Reflect.h"
#include "platform/Runtime.h"

namespace busrun {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Runtime& Component::runtime() const { return object_->runtime(); }
const std::string& Component::className() const { return info().name(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy() && object_->scene().live();
}

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // The new value is already stored here, so an inactive or non-live object remembers it and
    // only the callbacks are skipped.
    if (!object_ || !object_->scene().live() || !object_->activeInHierarchy()) return;
    if (enabled) {
        runAwake();
        runEnable();
    } else {
        runDisable();
    }
}

void Component::runAwake() {
    if (awoken_) return;
    awoken_ = true;
    awake();
}

void Component::runEnable() {
    if (enableCalled_) return;
    // Raised before onEnable(), so a handler that disables its own component gets through
    // runDisable() and is unregistered again.
    enableCalled_ = true;
    runtime().registerLive(*this);
    onEnable();
}

void Component::runDisable() {
    if (!enableCalled_) return;
    enableCalled_ = false;
    runtime().unregisterLive(*this);
    onDisable();
}

void Component::invoke(const std::string& name, double delay, std::function<void()> call) {
    // The -1 takes the place of the interval that invokeRepeating() passes, for a call that does
    // not repeat.
    runtime().addDelayedCall(*this, name, delay, -1, std::move(call));
}

void Component::invoke(const std::string& operation, double delay) {
    const OperationInfo* op = info().operation(operation);
    if (!op || op->arity != 0)
        throw std::logic_error(className() + " has no operation " + operation + " without arguments to invoke");
    invoke(operation, delay, [this, op] {
        op->call(this, {}, [](const std::string&) -> Object* { return nullptr; });
    });
}

void Component::invokeRepeating(const std::string& name, double delay, double interval, std::function<void()> call) {
    runtime().addDelayedCall(*this, name, delay, interval, std::move(call));
}

void Component::cancelInvoke(const std::string& name) { runtime().cancelDelayedCalls(*this, &name); }
void Component::cancelInvoke() { runtime().cancelDelayedCalls(*this, nullptr); }
bool Component::isInvoking(const std::string& name) const { return runtime().hasDelayedCall(*this, name); }

RoutineId Component::startRoutine(Routine routine) { return runtime().addRoutine(*this, std::move(routine)); }
void Component::stopRoutine(RoutineId id) {
    // An empty id must not get through, because stopAllRoutines() passes exactly that to stop
    // every routine.
    if (id) runtime().stopRoutines(*this, id);
}
void Component::stopAllRoutines() { runtime().stopRoutines(*this, {}); }

}  // namespace busrun
