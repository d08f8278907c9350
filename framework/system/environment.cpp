/*
 * Fills the environment and folder globals once, from the platform's environment variables and
 * special folders. It also maps shell folder numbers to those folders and sets and creates the
 * data folder. Only the temp, profile and current folders pass through Slashes. DataFolder stays
 * equal to TempFolder until SetDataFolder runs.
 */
#include "framework/system/environment.h"

#include "framework/system/input.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/input.h"

#include <algorithm>

std::string ComputerName;
std::string UserName;
std::string FontsFolder;
std::string TempFolder;
std::string UserProfileFolder;
std::string LocalAppDataFolder;
std::string CommonAppDataFolder;
std::string DataFolder;
std::string CurrentFolder;

namespace {

// The string is taken by value, so the caller's copy is left unchanged; every '\\' becomes '/'.
std::string Slashes(std::string s) {
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

}  // namespace

void InitEnvironmentGlobals() {
    ComputerName = platform::GetEnvironment("COMPUTERNAME");
    UserName = platform::GetEnvironment("USERNAME");
    FontsFolder = platform::GetSpecialFolder(platform::SpecialFolder::Fonts);
    TempFolder = Slashes(platform::GetEnvironment("TEMP"));
    UserProfileFolder = Slashes(platform::GetEnvironment("USERPROFILE"));
    LocalAppDataFolder = platform::GetSpecialFolder(platform::SpecialFolder::LocalAppData);
    CommonAppDataFolder = platform::GetSpecialFolder(platform::SpecialFolder::CommonAppData);
    DataFolder = TempFolder;
    CurrentFolder = Slashes(platform::CurrentFolder());
    // JoystickCount is read only here; the latches and ports in input.h depend on this one value.
    JoystickCount = platform::JoystickCount();
}

std::string GetSpecialFolder(int csidl) {
    switch (csidl) {
        case 0x14: return platform::GetSpecialFolder(platform::SpecialFolder::Fonts);
        case 0x1c: return platform::GetSpecialFolder(platform::SpecialFolder::LocalAppData);
        case 0x23: return platform::GetSpecialFolder(platform::SpecialFolder::CommonAppData);
        default: return "";
    }
}

int SetDataFolder(const std::string& application, const std::string& maker) {
    // Maker "M" and application "A" give CommonAppDataFolder + "/M/A". The result of MakeFolders
    // is not checked, and 0 is returned either way.
    DataFolder = CommonAppDataFolder + "/" + maker + "/" + application;
    platform::MakeFolders(DataFolder);
    return 0;
}
