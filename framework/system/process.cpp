/*
 * Starts another program detached, after turning a relative program path into an absolute one; an
 * empty path returns 0.
 */
#include "framework/system/process.h"

#include "framework/files/fileutils.h"
#include "platform/process.h"

byte StartDetachedProcess(const std::string& program, const std::vector<std::string>& args) {
    if (program.empty()) return 0;
    return platform::StartDetached(AbsolutePath(program), args) ? 1 : 0;
}
