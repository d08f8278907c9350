// The rules of the update list "launcher.dat": the update manager's security boundary. Everything
// in the list comes from the server and is untrusted; these rules decide which of its lines may
// name a file to fetch and install, and both the download manager's reader and the update folder's
// writer (update_folder.cpp) go by them.
//
// A line is four comma-separated fields: name, byte sum, size, compressed size. A name is refused
// when it is empty, absolute, ends with "/", contains "..", a "." or empty folder part, "\", ":",
// "," or a control character, ends with the installer's own temporary suffix, or is longer than
// the file systems take (kMaxListedNamePart, kMaxListedNameLast, kMaxListedName); a name that
// repeats an earlier one without regard to case, or that one of them needs as a folder, is refused
// too (ListedNameSet). Numbers are plain decimals of at most ten digits, "-" only where allowed.
#pragma once
#include "framework/files/inifile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

// What the installer appends to a file's name while it writes it, before the rename.
inline constexpr char kTemporarySuffix[] = ".launcher-new";

// The longest names the file systems take (a part of a path: NAME_MAX; a whole path less its
// terminating NUL: PATH_MAX - 1). A file's own name leaves room for the temporary suffix the
// installer writes it under beside its target; a folder's name stands as it is.
inline constexpr std::size_t kMaxListedNamePart = 255;
inline constexpr std::size_t kMaxListedNameLast = kMaxListedNamePart - (sizeof kTemporarySuffix - 1);
inline constexpr std::size_t kMaxListedName = 4095;

// The fields of one line, split at every ",".
std::vector<std::string> SplitFields(const std::string& line);
// A list name as the download manager accepts it; the checks on names only.
bool SafeListedName(const std::string& name);
// Parsing of a plain decimal field ("-" allowed only where negative is); nullopt when malformed.
std::optional<std::int64_t> ListedNumber(const std::string& text, bool allowNegative);

// The names of one list as far as they are accepted. A repeat is judged without regard to case:
// the two would land on one file where names are matched that way, and the second would silently
// undo the first. So is a name that another one needs as a folder ("a" beside "a/b").
class ListedNameSet {
public:
    bool Add(const std::string& name);  // false, and nothing kept, when the name clashes

private:
    std::set<std::string> files_, folders_;  // lower case
};

// The names of the list's lines that have four fields (the lines CreateDataBase looks at), in order.
std::vector<std::string> ListedNames(const TextList& lines);
// The name as it goes into the request line: every byte but letters, digits, "-", ".", "_", "~"
// and the "/" between folders percent-encoded.
std::string EncodedListedName(const std::string& name);
