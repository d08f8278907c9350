// The serials a user's check runs verified for installations they cannot write, so that no later
// run of theirs takes an older update for that installation (which only an install run, with the
// rights to write it, records beside the programs). Kept in the user's own data folder as
// "launcher.serials": one line per installation, ended by LF,
//
//   <SHA-256 of the installation's folder path: 64 lower-case hex digits> <the highest serial>
//
// the serial written as on launcher.sig's "serial" line. A line of another form is ignored.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

inline constexpr char kKnownSerialsFileName[] = "launcher.serials";
// The most the file may hold (some ten thousand installations); a larger one counts as empty.
inline constexpr std::size_t kMaxKnownSerialsSize = 1 << 20;

// The installation's key: the SHA-256 of its folder path (fixed) in hex.
std::string InstallationKey(const std::string& installation);
// The well-formed lines of the file by key (the highest serial where a key repeats).
std::map<std::string, std::uint64_t> ReadKnownSerials(const std::uint8_t* data, std::size_t size);
std::string KnownSerialsText(const std::map<std::string, std::uint64_t>& serials);

// The highest serial remembered for the installation in the data folder; none when there is none.
std::optional<std::uint64_t> RememberedSerial(const std::string& dataFolder, const std::string& installation);
// Remembers the serial for the installation unless a higher one is remembered already; the file is
// read and replaced atomically under the data folder's lock, so check runs at once lose nothing.
// The data folder is made where missing, but never by root (it would be root's in a user's home).
// False when it could not be written.
bool RememberSerial(const std::string& dataFolder, const std::string& installation, std::uint64_t serial);
