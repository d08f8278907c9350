/*
 * The constructor records the old value, then applies the new one; the destructor hands that
 * record back to Put.
 */
#include "tests/support/scoped_env.h"

#include <cstdlib>

namespace testsupport {

namespace {
void Put(const std::string& name, const std::optional<std::string>& value) {
    if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name.c_str());
}
}  // namespace

ScopedEnv::ScopedEnv(const std::string& name, const std::optional<std::string>& value) : name_(name) {
    // An absent variable leaves saved_ empty, so the destructor unsets it.
    if (const char* old = std::getenv(name.c_str())) saved_ = old;
    Put(name_, value);
}

ScopedEnv::~ScopedEnv() { Put(name_, saved_); }

}  // namespace testsupport
