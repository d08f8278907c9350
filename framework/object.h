// The root of the framework's object classes. Objects are shared: lists and fields hold
// std::shared_ptr, and an object is released when the last reference goes.
#pragma once
#include <cstdint>
#include <memory>
#include <utility>

using byte = std::uint8_t;

class mTObject : public std::enable_shared_from_this<mTObject> {
public:
    virtual ~mTObject() = default;
    // Runs once right after construction, when the object is already held by a shared pointer:
    // the place for creation work that hands the object itself out (making itself current).
    // An override calls the base first.
    virtual void OnCreated() {}
};
using mTObjectPtr = std::shared_ptr<mTObject>;

// Makes a framework object: every object of the framework's classes is made this way, so its
// creation work (OnCreated) runs.
template <class T, class... Args>
std::shared_ptr<T> New(Args&&... args) {
    auto object = std::make_shared<T>(std::forward<Args>(args)...);
    object->OnCreated();
    return object;
}
