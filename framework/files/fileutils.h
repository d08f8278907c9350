// The framework's environment and folder globals, the data folder, and its file and system
// utilities. Paths use "/".
#pragma once
#include "framework/files/container.h"
#include "framework/files/inifile.h"
#include "framework/object.h"

#include <string>
#include <vector>

// Set by InitEnvironmentGlobals, once, at program start.
extern std::string ComputerName;          // the host name
extern std::string UserName;              // $USER
extern std::string FontsFolder;           // the system's fonts folder
extern std::string TempFolder;            // $TMPDIR, else /tmp
extern std::string UserProfileFolder;     // $HOME
extern std::string LocalAppDataFolder;    // $XDG_DATA_HOME, else ~/.local/share
extern std::string CommonAppDataFolder;   // the same
extern std::string DataFolder;            // TempFolder until SetDataFolder
extern std::string CurrentFolder;         // the current folder at start (the program's own folder)
// and JoystickCount (framework/system/input.h): the joysticks connected at start.

// The start-up block both programs run before anything else of the framework.
void InitEnvironmentGlobals();

// Folders by their Windows shell numbers: 0x14 fonts, 0x1c local and 0x23 common application
// data; "" for any other.
std::string GetSpecialFolder(int csidl);
// DataFolder = CommonAppDataFolder + "/" + maker + "/" + application, created with its parents.
int SetDataFolder(const std::string& application, const std::string& maker);

// Starts the program detached (never through a shell). A relative program is taken from the
// current folder. 1 when it started.
byte StartDetachedProcess(const std::string& program, const std::vector<std::string>& args = {});

byte FileLoadable(const std::string& path);     // 1 when the path (or "incbin::" name) can be read
int FileSum(const std::string& path);           // the sum of the bytes, wrapping at 32 bits; 0 when unreadable
// The modification time in local time through the strftime pattern (at most 255 characters);
// "" when the file is missing.
std::string FileTimeString(const std::string& path, const std::string& format);
// Every sub-folder / file below path, recursively, as absolute paths appended to list. Links are
// neither followed nor listed as folders. With lower set, the first level is lower-cased; entries
// below it are always reported in lower case (the folders are still opened by their real names).
TextList& ListFolders(const std::string& path, TextList& list, bool lower);
TextList& ListFiles(const std::string& path, TextList& list, bool lower);

// 32-bit little-endian ints: all whole ints of the file (an empty array when unreadable);
// saving writes them atomically.
std::vector<int> LoadIntArray(const std::string& path);
bool SaveIntArray(const std::vector<int>& values, const std::string& path);

// "http::" + host + path: the Content-Length a HEAD request reports, or -1.
int RemoteFileSize(const std::string& url);
