// Ref: the intrusive reference count every engine object carries, and the autorelease pool.
//
// Ownership rules of the engine:
//   - a new Ref starts with a count of 1, owned by whoever called `new`;
//   - `create(...)` factories call autorelease() before returning, so the caller gets an object
//     that lives until the end of the current frame unless something retains it;
//   - parents retain children, the action manager retains running actions and their targets,
//     RefPtr<T> retains what it holds;
//   - the Director drains the pool after every frame (tests may call drain() themselves).
// Everything runs on the main thread; neither the count nor the pool is thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Drops one reference; the object deletes itself when the count reaches zero.
    void release();
    // Hands one reference to the autorelease pool, which releases it at the next drain.
    Ref* autorelease();
    uint32_t referenceCount() const { return refs_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    uint32_t refs_ = 1;
};

// What a create(...) factory returns: the new `object`, handed to the pool.
template <typename T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

// The same for a factory whose set-up can fail: `object` autoreleased once `ready` (its init
// succeeded), else released (and so deleted) and null.
template <typename T>
T* autoreleasedIf(T* object, bool ready) {
    if (!ready) {
        object->release();
        return nullptr;
    }
    return autoreleased(object);
}

// The pool of pending releases. Objects may appear several times (one entry per autorelease).
class AutoreleasePool {
public:
    static AutoreleasePool& instance();

    void add(Ref* object);
    // Releases every pending object. Releases made while draining (a destructor that
    // autoreleases) land in a fresh list and are drained in the same call.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

}  // namespace engine
