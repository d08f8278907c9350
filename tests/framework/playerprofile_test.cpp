// Player profiles: defaults, the twelve owned controls, the start level and joystick ports.
#include "framework/files/playerprofile.h"

#include "framework/settings.h"
#include "framework/system/input.h"
#include "platform/headless.h"
#include "platform/input.h"

#include <gtest/gtest.h>

#include <set>

// Checks that a fresh control set has key 0, joystick button -1 and empty text. A fresh profile
// must have twelve distinct controls reachable by index 0 to 11 and take its Level from StartLevel
// at creation. CreatePlayerProfiles must give player 1 port 1 only when the global JoystickCount,
// which counts the joysticks found at start, is at least two. Global state changed by a test is
// restored.
TEST(PlayerProfile, FreshControlSetAndProfile) {
    const auto control = New<mTPlayerControlSet>();
    EXPECT_EQ(control->Key, 0);
    EXPECT_EQ(control->JoystickButton, -1);
    EXPECT_EQ(control->Text, "");

    const auto profile = New<mTPlayerProfile>();
    EXPECT_EQ(profile->JoyPort, 0);
    EXPECT_EQ(profile->Lives, 3);
    EXPECT_EQ(profile->Name, "");
    const mTPlayerControlSetPtr declared[] = {profile->ControlUp,    profile->ControlDown, profile->ControlLeft,
                                              profile->ControlRight, profile->ControlA,    profile->ControlB,
                                              profile->ControlC,     profile->ControlD,    profile->ControlE,
                                              profile->ControlF,     profile->ControlG,    profile->ControlH};
    std::set<mTPlayerControlSet*> distinct;
    // Index order follows the declared array: Up, Down, Left, Right, then A to H.
    for (int i = 0; i < mTPlayerProfile::kControlCount; ++i) {
        ASSERT_NE(declared[i], nullptr);
        EXPECT_EQ(profile->Control(i), declared[i]) << i;
        EXPECT_EQ(declared[i]->Key, 0);
        EXPECT_EQ(declared[i]->JoystickButton, -1);
        distinct.insert(declared[i].get());
    }
    EXPECT_EQ(distinct.size(), 12u);
    // Indexes outside 0 to 11 give nullptr.
    EXPECT_EQ(profile->Control(-1), nullptr);
    EXPECT_EQ(profile->Control(12), nullptr);
    // Another profile has controls of its own.
    EXPECT_NE(New<mTPlayerProfile>()->ControlA, profile->ControlA);
}

TEST(PlayerProfile, LevelFollowsStartLevelAtCreation) {
    const int saved = StartLevel;
    EXPECT_EQ(New<mTPlayerProfile>()->Level, StartLevel);
    StartLevel = 7;
    const auto profile = New<mTPlayerProfile>();
    // StartLevel is restored before the check, which shows that Level was copied when the profile
    // was created.
    StartLevel = saved;
    EXPECT_EQ(profile->Level, 7);
}

TEST(PlayerProfile, JoystickPortsFollowTheJoysticksCountedAtStart) {
    const struct Case {
        int Counted, Connected;  // at start, and now (a joystick plugged in or out since)
        int Port0, Port1;
    } cases[] = {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 2, 0, 1}, {3, 3, 0, 1}, {1, 2, 0, 0}, {2, 0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Counted) + " counted, " + std::to_string(c.Connected) + " connected");
        platform::headless::Reset();
        for (int i = 0; i < c.Connected; ++i) platform::headless::AddJoystick();
        // After the reset, the platform's count equals the joysticks added, as the next assertion
        // checks.
        platform::ResetJoysticks();
        ASSERT_EQ(platform::JoystickCount(), c.Connected);
        JoystickCount = c.Counted;
        // Clearing the profiles lets CreatePlayerProfiles make new ones for each case.
        PlayerProfiles = {};
        CreatePlayerProfiles();
        ASSERT_NE(PlayerProfiles[0], nullptr);
        ASSERT_NE(PlayerProfiles[1], nullptr);
        EXPECT_NE(PlayerProfiles[0], PlayerProfiles[1]);
        EXPECT_EQ(PlayerProfiles[0]->JoyPort, c.Port0);
        EXPECT_EQ(PlayerProfiles[1]->JoyPort, c.Port1);
    }
    // Joysticks, the count and the profiles are reset for later tests.
    platform::headless::Reset();
    JoystickCount = 0;
    PlayerProfiles = {};
}
