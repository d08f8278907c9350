// Questions and notices, through the back-end in force (platform/dialogs.h says what each does).
#include "platform/dialogs.h"

#include "platform/detail/driver.h"

#include <cstdio>
#include <string_view>

namespace platform {

bool Confirm(const std::string& text, bool serious, IfNotShown ifNotShown) {
    std::string why;
    if (const std::optional<bool> answer = detail::CurrentDriver().Confirm(text, serious, why)) return *answer;
    // Nobody could answer: the caller's choice stands, so that a question whether to start the
    // game never loses the player the game.
    const bool counted = ifNotShown == IfNotShown::Yes;
    std::fprintf(stderr, "cannot show a question (%s): %s -> %s\n", why.c_str(), text.c_str(), counted ? "yes" : "no");
    return counted;
}

void Notify(const std::string& text, bool serious) { detail::CurrentDriver().Notify(text, serious); }

std::string WrapDialogText(const std::string& text, std::size_t columns) {
    if (columns == 0) return text;
    std::string wrapped;
    std::size_t lineStart = 0;  // in wrapped
    auto breakLine = [&] {
        while (!wrapped.empty() && wrapped.back() == ' ') wrapped.pop_back();
        wrapped += '\n';
        lineStart = wrapped.size();
    };
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == '\n') {
            wrapped += '\n';
            lineStart = wrapped.size();
            ++at;
            continue;
        }
        if (text[at] == ' ') {
            if (wrapped.size() > lineStart) wrapped += ' ';  // no blank at the start of a line
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
        std::string_view word(text.data() + at, end - at);
        if (wrapped.size() > lineStart && wrapped.size() - lineStart + word.size() > columns) breakLine();
        // A word longer than a line is broken where it must be, between UTF-8 characters.
        while (word.size() > columns) {
            std::size_t cut = columns;
            while (cut > 1 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
            wrapped += word.substr(0, cut);
            breakLine();
            word.remove_prefix(cut);
        }
        wrapped += word;
        at = end;
    }
    while (!wrapped.empty() && wrapped.back() == ' ') wrapped.pop_back();
    return wrapped;
}

}  // namespace platform
