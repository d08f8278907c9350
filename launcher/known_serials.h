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
// The lock file beside it that a run holds while it reads and replaces the file (mode 0600, the
// user's own, so no other user can hold it), and the longest a run waits for it.
inline constexpr char kKnownSerialsLockName[] = "launcher.serials.lock";
inline constexpr double kKnownSerialsLockWaitMs = 2000;
// The most the file may hold (some ten thousand installations); a larger one counts as empty.
inline constexpr std::size_t kMaxKnownSerialsSize = 1 << 20;

// The installation's key: the SHA-256 of its folder path (fixed) in hex.
std::string InstallationKey(const std::string& installation);
// The well-formed lines of the file by key (the highest serial where a key repeats).
std::map<std::string, std::uint64_t> ReadKnownSerials(const std::uint8_t* data, std::size_t size);
std::string KnownSerialsText(const std::map<std::string, std::uint64_t>& serials);

// The memory is read and written only as a regular file (anything else under its name counts as
// none, and nothing waits on it), directly in the data folder. A run as root keeps no memory and
// reads none but in a folder of root's own that nobody else can write, reached from "/" without
// passing a link: with a user's XDG_DATA_HOME (su without "-", sudo -E) the folder is that user's,
// who could have planted a link anywhere in it.

// The highest serial remembered for the installation in the data folder; none when there is none.
std::optional<std::uint64_t> RememberedSerial(const std::string& dataFolder, const std::string& installation);
// Remembers the serial for the installation unless it or a higher one is remembered already (then
// true at once). The file is read again and replaced atomically under its lock file, so check runs
// at once lose nothing; a lock that another run keeps for longer than waitMs is not waited for,
// and nothing is written then. The data folder is made where missing, but never by root (it would
// be root's in a user's home). False when it was not written.
bool RememberSerial(const std::string& dataFolder, const std::string& installation, std::uint64_t serial,
                    double waitMs = kKnownSerialsLockWaitMs);
