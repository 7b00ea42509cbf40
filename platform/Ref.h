#pragma once
// Checked references to objects and components. A reference tests as
// missing once its target is destroyed, and reading it never touches freed
// memory: the target shares a small life cell with every reference to it
// and clears the cell when it dies.

#include <memory>

namespace busrun {

class Tracked {
public:
    Tracked() : life_(std::make_shared<Tracked*>(this)) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { expire(); }

    const std::shared_ptr<Tracked*>& lifeCell() const { return life_; }

protected:
    // Called by the owner just before destruction starts, so that no
    // reference reaches a half-destroyed target.
    void expire() { *life_ = nullptr; }

private:
    std::shared_ptr<Tracked*> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : cell_(target ? target->lifeCell() : nullptr) {}
    Ref(T& target) : cell_(target.lifeCell()) {}
    template <class U>
    Ref(const Ref<U>& other) : cell_(other.cell()) { static_assert(std::is_base_of_v<T, U>); }

    T* get() const { return cell_ && *cell_ ? static_cast<T*>(*cell_) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool is(const T* other) const { return get() == other; }
    void reset() { cell_.reset(); }

    const std::shared_ptr<Tracked*>& cell() const { return cell_; }

private:
    std::shared_ptr<Tracked*> cell_;
};

}  // namespace busrun
