// Question (yes/no) and notice boxes.
//  - SDL back-end: SDL message boxes, their text wrapped (WrapDialogText), unless the environment
//    variable QUELLAR_DIALOG_ANSWERS is set (e.g. "yes,no"): then questions take its answers in
//    order without being shown (an exhausted list answers no) and notices go to standard error.
//    Being in the environment, the variable is passed on to the programs these start.
//    Once the program is asked to end (SIGTERM, SIGINT, a close of the window), questions answer
//    no and notices go to standard error, without being shown; a dialog open at that moment is
//    closed and counts as answered no. A box that cannot be shown (no message system reaches a
//    display) makes a question count as its IfNotShown, and a notice goes to standard error.
//  - headless back-end: questions take the scripted answers (no when none is left); every text
//    shown is recorded for tests.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// What a question counts as when no box can be shown (no display the boxes can reach, no message
// system): standard error says so, with the answer it counted as.
enum class IfNotShown { No, Yes };

bool Confirm(const std::string& text, bool serious = false, IfNotShown ifNotShown = IfNotShown::No);  // true: yes
void Notify(const std::string& text, bool serious = false);

// The text as a box shows it: broken into lines of at most `columns` bytes at blanks (a longer
// word is broken where it must be, never inside a UTF-8 character); its own line breaks stay.
inline constexpr std::size_t kDialogColumns = 64;
std::string WrapDialogText(const std::string& text, std::size_t columns = kDialogColumns);

namespace headless {
void ScriptDialogAnswers(const std::vector<bool>& answers);  // replaces the queue
// From now on no question can be shown (the answer each then counts as is the caller's); ClearDialogs
// ends it.
void ScriptDialogsCannotShow(bool cannot);
struct DialogRecord {
    bool Question;
    std::string Text;
};
std::vector<DialogRecord> RecordedDialogs();
void ClearDialogs();
}  // namespace headless

}  // namespace platform
