// Sets (or unsets) an environment variable for a scope and puts back what was there before,
// including its absence.
#pragma once
#include <optional>
#include <string>

namespace testsupport {

class ScopedEnv {
public:
    // value nullopt: the variable is unset for the scope.
    ScopedEnv(const std::string& name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

}  // namespace testsupport
