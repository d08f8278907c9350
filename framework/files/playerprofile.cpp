/*
 * Builds player profiles with one control set per input and fills the global PlayerProfiles array.
 * Control maps an index to those sets in the fixed order Up, Down, Left, Right, then A to H.
 * CreatePlayerProfiles replaces every slot with a fresh profile.
 */
#include "framework/files/playerprofile.h"

#include "framework/settings.h"
#include "framework/system/input.h"

mTPlayerProfile::mTPlayerProfile()
    : ControlUp(New<mTPlayerControlSet>()),
      ControlDown(New<mTPlayerControlSet>()),
      ControlLeft(New<mTPlayerControlSet>()),
      ControlRight(New<mTPlayerControlSet>()),
      ControlA(New<mTPlayerControlSet>()),
      ControlB(New<mTPlayerControlSet>()),
      ControlC(New<mTPlayerControlSet>()),
      ControlD(New<mTPlayerControlSet>()),
      ControlE(New<mTPlayerControlSet>()),
      ControlF(New<mTPlayerControlSet>()),
      ControlG(New<mTPlayerControlSet>()),
      ControlH(New<mTPlayerControlSet>()),
      Level(StartLevel) {}

mTPlayerControlSetPtr mTPlayerProfile::Control(int index) const {
    const std::array<const mTPlayerControlSetPtr*, kControlCount> controls = {
        &ControlUp, &ControlDown, &ControlLeft, &ControlRight, &ControlA, &ControlB,
        &ControlC,  &ControlD,    &ControlE,    &ControlF,     &ControlG, &ControlH};
    // Index 0 is ControlUp and 11 is ControlH; any index out of range gives null.
    return index >= 0 && index < kControlCount ? *controls[std::size_t(index)] : nullptr;
}

int CreatePlayerProfiles() {
    const int joysticks = JoystickCount;
    for (int i = 0; i < int(PlayerProfiles.size()); ++i) {
        auto profile = New<mTPlayerProfile>();
        // Only the first JoystickCount profiles get a port, which is their own index; the rest
        // keep the default JoyPort.
        if (i < joysticks) profile->JoyPort = i;
        PlayerProfiles[std::size_t(i)] = profile;
    }
    return 0;
}
