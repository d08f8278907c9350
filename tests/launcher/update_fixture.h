// Shared by the update manager's tests and benchmark: an installation folder (made the current
// folder), a private temporary root for the cache, the headless back-end with its recordings, a
// throwaway signing key that the installation's "launcher.ini" trusts, and a loopback HTTP server
// that serves an update folder built and signed by MakeUpdateFolder.
#pragma once
#include "framework/system/environment.h"
#include "launcher/art.h"
#include "launcher/download_manager.h"
#include "launcher/launcher.h"
#include "launcher/update_folder.h"
#include "launcher/update_signature.h"
#include "platform/backend.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/process.h"
#include "platform/stream.h"
#include "platform/system.h"
#include "tests/support/http_server.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

#include <pwd.h>
#include <unistd.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace launchertest {

namespace fs = std::filesystem;

inline void WriteText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string& path) {
    auto bytes = platform::ReadWholeFile(path, platform::kMaxLoadBytes);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Every file below root (relative name -> content); links and folders as markers. The lock file
// that every install run leaves in the installation is not part of it.
inline std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> tree;
    if (!fs::exists(root)) return tree;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        std::string name = fs::relative(it->path(), root).string();
        if (name == kLockFileName) continue;
        if (it->is_symlink())
            tree[name] = "<link>";
        else if (it->is_directory())
            tree[name] = "<folder>";
        else
            tree[name] = ReadText(it->path().string());
    }
    return tree;
}

// A new key pair, for one test only.
struct ThrowawayKey {
    platform::SigningPublicKey Public{};
    platform::SigningSecretKey Secret;
    ThrowawayKey() { platform::MakeSigningKeys(Public, Secret); }
    std::string Hex() const { return HexText(Public.data(), Public.size()); }
};

// Barely compressible bytes, as pictures and sounds are.
inline std::string Noise(std::size_t size, std::uint32_t seed = 99) {
    std::string text(size, '\0');
    for (char& c : text) {
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
    }
    return text;
}

// The user id of "nobody", another user than the one running the tests.
inline unsigned NobodyUid() {
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_uid : 65534;
}
inline unsigned NobodyGid() {
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_gid : 65534;
}

// Serves every file of the folder under prefix + "/" + its relative name.
inline void ServeFolder(testsupport::HttpServer& server, const fs::path& folder, const std::string& prefix) {
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            server.Serve(prefix + "/" + fs::relative(entry.path(), folder).string(), ReadText(entry.path().string()));
}

// The update manager of a player who closes the window at CloseAt: asked for the close request
// from then on, it is there.
class ClosingManager : public TDownloadManager {
public:
    std::chrono::steady_clock::time_point CloseAt = std::chrono::steady_clock::time_point::max();
    int Asked = 0;  // how often the close request was asked for
    bool CloseRequested() override {
        ++Asked;
        if (!closed_ && std::chrono::steady_clock::now() >= CloseAt) {
            platform::headless::RequestClose();
            closed_ = true;
        }
        return TDownloadManager::CloseRequested();
    }

private:
    bool closed_ = false;
};

class UpdateFixture {
public:
    testsupport::TempDir Root;  // holds install/, tmp/ (the temporary root) and staging folders
    std::string Install, Temp;
    std::unique_ptr<testsupport::HttpServer> Server = std::make_unique<testsupport::HttpServer>();
    std::string Before;  // the current folder before the test
    ThrowawayKey Key;    // signs what Publish and ServeList serve; launcher.ini trusts it
    // The SHA-256 of every file published so far, by name: what ServeList signs.
    std::map<std::string, platform::Sha256Digest> Digests;
    std::uint64_t Serial = 1;  // what Publish and ServeList sign with

    UpdateFixture() {
        platform::SelectBackend(platform::Backend::Headless);
        platform::headless::Reset();
        platform::headless::ClearDialogs();
        platform::headless::ClearProcessStarts();
        platform::headless::ScriptDialogAnswers({});
        Install = Root / "install";
        Temp = Root / "tmp";
        fs::create_directories(Install);
        fs::create_directories(Temp);
        Before = platform::CurrentFolder();
        platform::ChangeFolder(Install);
        // The launcher's start-up reads the temporary root from the environment again.
        tmp_.emplace("TMPDIR", Temp);
        // Run as root, the test's runs stand for a run raised through pkexec by another user (nobody):
        // the game then runs as that user, the one who asked for the update.
        if (::geteuid() == 0) pkexecUid_.emplace("PKEXEC_UID", std::to_string(NobodyUid()));
        InitEnvironmentGlobals();
        LauncherDrawingEnabled = true;
        LauncherMaxPasses = 5;
        WriteText(Install + "/launcher.ini",
                  "home = http://" + Server->Address() +
                      "/\r\npath = sub/updates/quellar/linux\r\ncache = ../evil\r\nkey = " + Key.Hex() + "\r\n");
    }
    ~UpdateFixture() {
        platform::ChangeFolder(Before);
        if (platform::GraphicsOpen()) platform::CloseGraphics();
    }

    std::string CacheFolder() const { return Temp + "/brinmoor/quellar"; }
    static std::string ServerPath() { return "/sub/updates/quellar/linux"; }

    // Builds the update folder from a map of name -> content, signed with Key, and serves it;
    // returns the list lines.
    std::vector<std::string> Publish(const std::map<std::string, std::string>& files) {
        std::string release = Root / ("release" + std::to_string(publishes_));
        std::string folder = Root / ("server" + std::to_string(publishes_++));
        for (const auto& [name, content] : files) {
            WriteText(release + "/" + name, content);
            Digests[name] = platform::Sha256(content.data(), content.size());
        }
        UpdateFolderResult made = MakeUpdateFolder(release, folder, {}, &Key.Secret, Serial);
        if (!made.Ok) return {};
        ServeFolder(*Server, folder, ServerPath());
        return LoadTextList(folder + "/launcher.dat");
    }
    // Serves a list of these lines and, unless told not to, its launcher.sig signed with Key: the
    // digests of the published files, a digest of nothing for names never published.
    void ServeList(const std::vector<std::string>& lines, bool sign = true) {
        std::string text;
        for (const auto& line : lines) text += line + "\n";
        Server->Serve(ServerPath() + "/launcher.dat", text);
        if (sign) Server->Serve(ServerPath() + "/launcher.sig", SignatureFor(text));
    }
    // The launcher.sig that Key gives this list text (names as the update manager reads them).
    std::string SignatureFor(const std::string& list, const platform::SigningSecretKey* key = nullptr) const {
        std::vector<SignedFile> files;
        for (const std::string& name :
             ListedNames(SplitTextLines(reinterpret_cast<const std::uint8_t*>(list.data()), list.size()))) {
            auto digest = Digests.find(name);
            files.push_back({name, digest != Digests.end() ? digest->second : platform::Sha256("", 0)});
        }
        return MakeUpdateSignature(platform::Bank(list.begin(), list.end()), files, Serial, key ? *key : Key.Secret);
    }
    std::vector<std::string> RequestedPaths() const {
        std::vector<std::string> paths;
        for (const auto& r : Server->Requests()) paths.push_back(r.Path);
        return paths;
    }
    int Requests(const std::string& name) const {
        int n = 0;
        for (const auto& r : Server->Requests()) n += r.Path == ServerPath() + "/" + name;
        return n;
    }
    // A manager of type M ready for its download passes, as the install run makes it: the
    // installation's settings read, the list fetched and verified, the database made, the cache
    // chosen. Null when the list cannot be fetched or verified.
    template <class M = TDownloadManager>
    std::shared_ptr<M> ReadyManager() {
        auto manager = New<M>();
        manager->LocalINI();
        if (!manager->DownloadFilelist() || !manager->VerifyFilelist()) return nullptr;
        manager->CreateDataBase();
        manager->ClearCache();
        manager->CreateIncomingDirs();
        return manager;
    }
    std::vector<std::string> DialogTexts() const {
        std::vector<std::string> texts;
        for (const auto& d : platform::headless::RecordedDialogs()) texts.push_back(d.Text);
        return texts;
    }

private:
    int publishes_ = 0;
    std::optional<testsupport::ScopedEnv> tmp_, pkexecUid_;
};

// Runs a launcher body until it ends the program (the headless End throws); the code, or -1 when it
// returned normally.
template <class F>
int RunToEnd(F body) {
    try {
        body();
    } catch (const platform::ProgramEnd& end) {
        return end.Code;
    }
    return -1;
}

}  // namespace launchertest
