// Helpers for tests of saved files: a scope in which every write fails as on a full disk, and a
// raw read of a file's bytes.
#pragma once
#include "platform/bank.h"

#include <sys/resource.h>

#include <csignal>
#include <string>

namespace testsupport {

// Every write to a regular file fails past the limit, as on a full disk (root ignores read-only
// folders, so this is how a test makes a save fail for anyone).
class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// The file's bytes, or "<missing>" when it cannot be read.
inline std::string ReadRaw(const std::string& path) {
    platform::BankPtr bank = platform::LoadBank(path);
    return bank ? std::string(bank->begin(), bank->end()) : "<missing>";
}

}  // namespace testsupport
