// Program end, the clipboard and the scripted clock's reset in the headless back-end.
#include "platform/system.h"
#include "platform/clock.h"
#include "platform/headless.h"

#include <gtest/gtest.h>

namespace {

TEST(System, EndIsRecordedAndThrown) {
    platform::headless::Reset();
    EXPECT_FALSE(platform::headless::RecordedEnd().has_value());
    // End must throw ProgramEnd rather than return, and it must record its code.
    try {
        platform::End(3);
        FAIL() << "End returned";
    } catch (const platform::ProgramEnd& end) {
        EXPECT_EQ(end.Code, 3);
    }
    ASSERT_TRUE(platform::headless::RecordedEnd().has_value());
    EXPECT_EQ(*platform::headless::RecordedEnd(), 3);
    // Reset clears the recorded end.
    platform::headless::Reset();
    EXPECT_FALSE(platform::headless::RecordedEnd().has_value());
}

TEST(System, ClipboardKeepsTextAndIgnoresEmptyText) {
    platform::headless::Reset();
    platform::SetClipboardText("hello");
    // The empty text is ignored, so "hello" stays.
    platform::SetClipboardText("");
    EXPECT_EQ(platform::GetClipboardText(), "hello");
}

TEST(System, ResetPutsTheClockBackToZero) {
    // AdvanceTime moves the scripted clock forward by 500 ms. Reset must set it back to exactly
    // zero.
    platform::headless::AdvanceTime(500);
    platform::headless::Reset();
    EXPECT_EQ(platform::PreciseMillisecs(), 0.0);
}

}  // namespace
