// The root of the framework's object classes. Objects are shared: lists and fields hold
// std::shared_ptr, and an object is released when the last reference goes.
#pragma once
#include <cstdint>
#include <memory>

using byte = std::uint8_t;

class mTObject : public std::enable_shared_from_this<mTObject> {
public:
    virtual ~mTObject() = default;
};
using mTObjectPtr = std::shared_ptr<mTObject>;
