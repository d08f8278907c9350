// The system's environment as the framework expects it, mapped onto Linux: the names the
// framework asks for are answered from their Linux counterparts.
//   COMPUTERNAME  the host name          USERNAME     $USER
//   TEMP          $TMPDIR, else /tmp     USERPROFILE  $HOME
// Any other name is read from the environment as it is. An unset variable gives "".
#pragma once
#include <string>

namespace platform {

std::string GetEnvironment(const std::string& name);

enum class SpecialFolder { CommonAppData, LocalAppData, Fonts };
// CommonAppData and LocalAppData: $XDG_DATA_HOME, else $HOME/.local/share. Fonts: the system's
// fonts folder (/usr/share/fonts). No trailing "/"; "" when nothing can be derived.
std::string GetSpecialFolder(SpecialFolder folder);

std::string HostName();

}  // namespace platform
