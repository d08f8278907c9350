// The framework's environment and folder globals, set once at program start, and the data folder.
// Paths use "/".
#pragma once

#include <string>

// Set by InitEnvironmentGlobals, once, at program start.
extern std::string ComputerName;         // the host name
extern std::string UserName;             // $USER
extern std::string FontsFolder;          // the system's fonts folder
extern std::string TempFolder;           // $TMPDIR, else /tmp
extern std::string UserProfileFolder;    // $HOME
extern std::string LocalAppDataFolder;   // $XDG_DATA_HOME, else ~/.local/share
extern std::string CommonAppDataFolder;  // the same
extern std::string DataFolder;           // TempFolder until SetDataFolder
extern std::string CurrentFolder;        // the current folder at start (the program's own folder)
// and JoystickCount (framework/system/input.h): the joysticks connected at start.

// The start-up block both programs run before anything else of the framework.
void InitEnvironmentGlobals();

// Folders by their Windows shell numbers, for callers that still speak them: 0x14 fonts, 0x1c local
// and 0x23 common application data; "" for any other. The framework itself asks the platform by
// name (platform::SpecialFolder).
std::string GetSpecialFolder(int csidl);
// DataFolder = CommonAppDataFolder + "/" + maker + "/" + application, created with its parents.
int SetDataFolder(const std::string& application, const std::string& maker);
