// Question (yes/no) and notice boxes.
//  - SDL back-end: SDL message boxes, unless the environment variable QUELLAR_DIALOG_ANSWERS is
//    set (e.g. "yes,no"): then questions take its answers in order without being shown (an
//    exhausted list answers no) and notices go to standard error. Being in the environment, the
//    variable is passed on to the programs these start.
//    Once the program is asked to end (SIGTERM, SIGINT, a close of the window), questions answer
//    no and notices go to standard error, without being shown; a dialog open at that moment is
//    closed and counts as answered no.
//  - headless back-end: questions take the scripted answers (no when none is left); every text
//    shown is recorded for tests.
#pragma once
#include <string>
#include <vector>

namespace platform {

bool Confirm(const std::string& text, bool serious = false);  // true for yes
void Notify(const std::string& text, bool serious = false);

namespace headless {
void ScriptDialogAnswers(const std::vector<bool>& answers);  // replaces the queue
struct DialogRecord {
    bool Question;
    std::string Text;
};
std::vector<DialogRecord> RecordedDialogs();
void ClearDialogs();
}  // namespace headless

}  // namespace platform
