/*
 * Splits list lines into fields, reads their numbers, decides which names may be listed, and
 * percent-escapes names. SplitFields cuts a line on commas, and ListedNames keeps the first field
 * of each four-field line. SafeListedName judges one name alone, while ListedNameSet judges a name
 * against those added before it. MakeUpdateFolder uses both checks to leave names out.
 */
#include "launcher/update_list.h"

#include "framework/text.h"

std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // There is always at least one field: ",a," gives "", "a" and "", and an empty line gives one
    // empty field.
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(line.substr(start, comma - start));
    fields.push_back(line.substr(start));
    return fields;
}

bool SafeListedName(const std::string& name) {
    if (name.empty() || name.size() > kMaxListedName || name.front() == '/' || name.back() == '/') return false;
    // The size minus one leaves out the array's terminating NUL.
    if (name.size() >= sizeof kTemporarySuffix - 1 &&
        name.compare(name.size() - (sizeof kTemporarySuffix - 1), std::string::npos, kTemporarySuffix) == 0)
        return false;  // the installer's own temporary name
    for (unsigned char c : name)
        if (c < 32 || c == 127 || c == '\\' || c == ':' || c == ',') return false;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = name.find('/', start);
        std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Any part containing "..", such as "a..b", is refused. An empty part comes from "//".
        if (part.empty() || part == "." || part.find("..") != std::string::npos) return false;
        // The last part has its own limit; each earlier part must keep within kMaxListedNamePart.
        if (slash == std::string::npos) return part.size() <= kMaxListedNameLast;
        if (part.size() > kMaxListedNamePart) return false;
        start = slash + 1;
    }
}

std::optional<std::int64_t> ListedNumber(const std::string& text, bool allowNegative) {
    std::size_t at = 0;
    bool negative = false;
    if (allowNegative && !text.empty() && text[0] == '-') {
        negative = true;
        at = 1;
    }
    // At most 10 digits, so the value, at most 9999999999, fits int64. An empty text or a lone "-"
    // gives none, as does "+5" or a "-" when negatives are not allowed.
    if (at >= text.size() || text.size() - at > 10) return std::nullopt;
    std::int64_t value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return std::nullopt;
        value = value * 10 + (text[at] - '0');
    }
    return negative ? -value : value;
}

bool ListedNameSet::Add(const std::string& name) {
    // Names are compared in lower case, so "A.txt" and then "a.TXT" clash.
    const std::string key = LowerCase(name);
    bool clash = files_.count(key) || folders_.count(key);
    for (std::size_t slash = key.find('/'); !clash && slash != std::string::npos; slash = key.find('/', slash + 1))
        clash = files_.count(key.substr(0, slash)) > 0;
    if (clash) return false;
    // Names are inserted only when nothing clashes, so a refused name leaves the set unchanged.
    files_.insert(key);
    for (std::size_t slash = key.find('/'); slash != std::string::npos; slash = key.find('/', slash + 1))
        folders_.insert(key.substr(0, slash));
    return true;
}

std::vector<std::string> ListedNames(const TextList& lines) {
    std::vector<std::string> names;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        std::vector<std::string> fields = SplitFields(line);
        // Lines with any other field count are dropped; the names are not checked here.
        if (fields.size() == 4) names.push_back(fields[0]);
    }
    return names;
}

std::string EncodedListedName(const std::string& name) {
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            encoded += char(c);
        } else {
            encoded += '%';
            // Other bytes become %XX in upper-case hex, so a space becomes "%20". "/" is kept
            // plain.
            encoded += hex[c >> 4];
            encoded += hex[c & 15];
        }
    }
    return encoded;
}
