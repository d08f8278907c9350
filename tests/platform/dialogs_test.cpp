#include "platform/dialogs.h"
#include "platform/backend.h"
#include "platform/input.h"
#include "platform/os/termination.h"

#include "tests/support/scoped_env.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

using namespace platform;

TEST(Dialogs, HeadlessQuestionsTakeTheScriptedAnswersAndEveryTextIsRecorded) {
    ASSERT_TRUE(IsHeadless());
    headless::ClearDialogs();
    headless::ScriptDialogAnswers({true, false});
    EXPECT_TRUE(Confirm("Install the updates?"));
    Notify("Done.");
    EXPECT_FALSE(Confirm("Second?"));
    EXPECT_FALSE(Confirm("Nothing scripted left?")) << "an exhausted script answers no";
    auto shown = headless::RecordedDialogs();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_TRUE(shown[0].Question);
    EXPECT_EQ(shown[0].Text, "Install the updates?");
    EXPECT_FALSE(shown[1].Question);
    EXPECT_EQ(shown[1].Text, "Done.");
    headless::ClearDialogs();
    EXPECT_TRUE(headless::RecordedDialogs().empty());
}

// Where no box can be shown, a question counts as what its asker chose, so that a question whether
// to start the game never loses the player the game.
TEST(Dialogs, AQuestionThatCannotBeShownCountsAsItsAskerChose) {
    headless::ClearDialogs();
    headless::ScriptDialogAnswers({false, false, false});
    headless::ScriptDialogsCannotShow(true);
    EXPECT_TRUE(Confirm("Start the game?", false, IfNotShown::Yes));
    EXPECT_FALSE(Confirm("Install?", false, IfNotShown::No));
    EXPECT_FALSE(Confirm("Install, by default?"));
    EXPECT_EQ(headless::RecordedDialogs().size(), 3u);
    headless::ClearDialogs();
    // Shown, the answer is the player's, whatever the asker chose.
    headless::ScriptDialogAnswers({false});
    EXPECT_FALSE(Confirm("Start the game?", false, IfNotShown::Yes));
    headless::ClearDialogs();
}

// A box does not wrap its text: one long line makes a box as wide as the line.
TEST(Dialogs, BoxTextIsWrappedAtBlanksIntoReadableLines) {
    struct Case {
        const char* What;
        std::string Text;
        std::size_t Columns;
        std::string Wrapped;
    };
    const std::vector<Case> cases = {
        {"short", "Do you want to (re)start Quellar", 64, "Do you want to (re)start Quellar"},
        {"at blanks", "one two three four", 9, "one two\nthree\nfour"},
        {"a line exactly full", "abcd efgh", 4, "abcd\nefgh"},
        {"runs of blanks", "one    two  ", 5, "one\ntwo"},
        {"own breaks stay", "first line\nsecond", 20, "first line\nsecond"},
        {"a word longer than a line", "see /a/very/long/path ok", 8, "see\n/a/very/\nlong/pat\nh ok"},
        {"never inside a character", "\xC3\xA9\xC3\xA9\xC3\xA9", 3, "\xC3\xA9\n\xC3\xA9\n\xC3\xA9"},
        // A box's lines hold 64 columns: a line of exactly 64 stays whole, one more breaks it.
        {"64 columns in a box", "The update of Quellar could not be started. Please try it again.", kDialogColumns,
         "The update of Quellar could not be started. Please try it again."},
        {"65 columns in a box", "The update of Quellar could not be started. Please, try it again.", kDialogColumns,
         "The update of Quellar could not be started. Please, try it\nagain."},
        {"a word of 64 in a box", std::string(64, 'x'), kDialogColumns, std::string(64, 'x')},
        {"a word of 65 in a box", std::string(65, 'x'), kDialogColumns, std::string(64, 'x') + "\nx"},
    };
    for (const Case& c : cases) EXPECT_EQ(WrapDialogText(c.Text, c.Columns), c.Wrapped) << c.What;
    // The longest message of the update manager, in lines no wider than the default.
    const std::string refusal =
        "Quellar was not started: the user who asked for the update is not known (user 2000000000 (PKEXEC_UID) is "
        "not known on this system). Please start Quellar yourself.";
    const std::string wrapped = WrapDialogText(refusal);
    std::size_t longest = 0, lines = 0;
    for (std::size_t start = 0; start <= wrapped.size(); ++lines) {
        const std::size_t end = std::min(wrapped.find('\n', start), wrapped.size());
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    EXPECT_LE(longest, kDialogColumns);
    EXPECT_GE(lines, 3u);
}

namespace {

// Signal handlers and the watching thread stay for the life of a process, so each case runs in a
// child of the test program. Returns the child's wait status; a child still running after half a
// minute is killed (and reported as killed).
int InChildProcess(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    int status = 0;
    for (int waited = 0; ::waitpid(child, &status, WNOHANG) == 0; ++waited) {
        if (waited == 3000) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
}

// A stand-in for the child process in which a message box is shown: it waits until it is ended.
pid_t StartBoxProcess() {
    const pid_t box = ::fork();
    if (box == 0) {
        for (;;) ::pause();
    }
    return box;
}

}  // namespace

TEST(Dialogs, ATerminationSignalClosesTheOpenDialogAndAnswersEveryLaterQuestionNo) {
    const int status = InChildProcess([] {
        ::setenv("QUELLAR_DIALOG_ANSWERS", "yes,yes", 1);
        SelectBackend(Backend::Sdl);
        detail::WatchTerminationRequests();
        if (!Confirm("before")) return 1;
        if (AppTerminate()) return 2;
        {
            // A signal that reaches only the box's process (Ctrl+C reaches both) closes that box alone.
            detail::DialogChildren dialog;
            const pid_t box = StartBoxProcess();
            ::kill(box, SIGINT);
            int boxStatus = 0;
            ::waitpid(box, &boxStatus, 0);
            if (!WIFSIGNALED(boxStatus) || WTERMSIG(boxStatus) != SIGINT) return 3;
            if (detail::TerminationRequested()) return 4;
        }
        {
            detail::DialogChildren dialog;
            const pid_t box = StartBoxProcess();
            ::kill(::getpid(), SIGTERM);
            int boxStatus = 0;
            ::waitpid(box, &boxStatus, 0);  // returns only once the box is ended for us
            if (!WIFSIGNALED(boxStatus)) return 5;
        }
        if (Confirm("after")) return 6;  // the script would say yes
        if (!AppTerminate() || !AppTerminate()) return 7;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the step that failed";
}

TEST(Dialogs, AProgramThatDoesNotEndItselfIsEndedByTheTerminationSignal) {
    for (int signal : {SIGTERM, SIGINT}) {
        const int status = InChildProcess([signal]() -> int {
            SelectBackend(Backend::Sdl);
            detail::WatchTerminationRequests();
            ::kill(::getpid(), signal);
            for (;;) ::pause();  // never looks at AppTerminate
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << signal;
        EXPECT_EQ(WTERMSIG(status), signal);
    }
}

// Runs last in this program: it switches to the real back-end, where the environment answers.
TEST(Dialogs, TheEnvironmentAnswersRealQuestionsInOrderWithoutShowingThem) {
    testsupport::ScopedEnv answers("QUELLAR_DIALOG_ANSWERS", "yes, NO,1,no");
    SelectBackend(Backend::Sdl);
    EXPECT_TRUE(Confirm("first"));
    EXPECT_FALSE(Confirm("second"));
    EXPECT_TRUE(Confirm("third"));
    Notify("a notice is not shown either");
    EXPECT_FALSE(Confirm("fourth"));
    EXPECT_FALSE(Confirm("beyond the list"));
    SelectBackend(Backend::Headless);
}
