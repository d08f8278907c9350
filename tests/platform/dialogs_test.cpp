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
