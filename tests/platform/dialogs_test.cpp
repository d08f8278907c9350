#include "platform/backend.h"
#include "platform/dialogs.h"

#include "tests/support/scoped_env.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
