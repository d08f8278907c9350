#include "launcher/launcher.h"

#include "framework/system/environment.h"
#include "launcher/art.h"
#include "launcher/download_manager.h"
#include "launcher/known_serials.h"
#include "launcher/update_signature.h"
#include "platform/builtin_files.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/process.h"
#include "platform/system.h"

std::string LauncherGameName = "Quellar";
std::string LauncherGameFile = "quellar";
int LauncherMaxPasses = 5;

namespace {

std::string WindowTitle = "Quellar";
// The install run's: the serial the check run that started it verified (its second argument).
std::optional<std::uint64_t> VerifiedByCheckRun;

void DrawBackground() {
    if (!LauncherImages[3] || !LauncherDrawingEnabled) return;
    platform::Cls();
    platform::SetColor(255, 255, 255);
    platform::SetAlpha(1);
    platform::DrawImage(LauncherImages[3], 0, 0);
    platform::Flip(-1);
}

void SetUpWindow() {
    const platform::ImagePtr& background = LauncherImages[3];
    if (background)
        platform::OpenGraphics(platform::ImageWidth(background), platform::ImageHeight(background), 0, 60);
    else
        platform::OpenGraphics(480, 192, 0, 60);
    platform::SetWindowTitle(WindowTitle);
    SetLauncherWindowIcon("quellar.ico");
    DrawBackground();
}

// A game that the player asked for and that did not start is said, with why.
std::string NotStarted(const std::string& why) {
    return LauncherGameName + " was not started: " + why + ". Please start " + LauncherGameName + " yourself.";
}

// Every ending lets go of the cache first (the run's own fresh folder goes with it). A question
// that cannot be shown counts as yes: the player never loses the game for want of a box.
[[noreturn]] void OfferGame(const std::string& question, mTDownloadManager& manager) {
    manager.ReleaseCache();
    manager.UnlockInstallation();
    if (platform::Confirm(question, false, platform::IfNotShown::Yes)) {
        manager.ExecuteMain(LauncherGameFile);
        if (!manager.StartRefused.empty()) platform::Notify(NotStarted(manager.StartRefused));
    }
    platform::End(0);
}

[[noreturn]] void EndWithNotice(const std::string& text, mTDownloadManager& manager) {
    manager.ReleaseCache();
    manager.UnlockInstallation();
    platform::Notify(text);
    platform::End(0);
}

std::string NotDownloaded() { return "The update of " + LauncherGameName + " could not be downloaded completely."; }

[[noreturn]] void NothingInstalled(mTDownloadManager& manager) {
    EndWithNotice(NotDownloaded() + " Nothing was installed; please try again later.", manager);
}

// Without a public key no update can be checked, so none is offered or installed.
std::string NotSetUp() { return "Updates of " + LauncherGameName + " are not set up on this installation."; }
std::string NotVerified() { return "The update of " + LauncherGameName + " could not be verified."; }
std::string Restart() { return " Do you want to (re)start " + LauncherGameName; }
const std::string kNothingWasInstalled = " Nothing was installed.";

enum class Signature { Holds, Fails, NotFetched };

// launcher.sig gets the passes a file gets: one that never arrives is a download that failed, to
// be tried again later, not a forgery. One that arrived and does not hold (for the list, the key,
// or an installed update of a higher serial) is not tried again.
Signature CheckSignature(mTDownloadManager& manager) {
    for (int pass = 0; pass < LauncherMaxPasses; ++pass) {
        if (manager.VerifyFilelist()) return Signature::Holds;
        if (!manager.SignatureMissing) return Signature::Fails;
    }
    return Signature::NotFetched;
}

}  // namespace

int CheckForUpdates() {
    auto manager = New<TDownloadManager>();
    manager->LocalINI();
    SetUpWindow();
    if (!manager->PublicKey) OfferGame(NotSetUp() + Restart(), *manager);
    // Without the list there is nothing to compare; the player who asked still gets a word and
    // the game back.
    if (!manager->DownloadFilelist())
        OfferGame("The update server for " + LauncherGameName + " could not be reached. Do you want to (re)start " +
                      LauncherGameName,
                  *manager);
    // Only a signed list is compared and offered (the installed files are compared with its
    // digests); the install run checks it again, and every file. No update is taken that is older
    // than one this user's check runs verified for this installation before.
    manager->MinimumSerial = RememberedSerial(DataFolder, platform::CurrentFolder());
    switch (CheckSignature(*manager)) {
        case Signature::Holds: break;
        case Signature::Fails: OfferGame(NotVerified() + Restart(), *manager);
        case Signature::NotFetched: OfferGame(NotDownloaded() + Restart(), *manager);
    }
    manager->CreateDataBase();
    const bool differs = manager->CalculateTotalBytes() > 0;
    // The serial verified is kept, installed or not, so no later run goes back to an older update.
    manager->KeepVerifiedSerial(!differs);
    if (differs) {
        // Nothing is installed on a question nobody could answer.
        if (platform::Confirm("There seems to be an update for " + LauncherGameName + ". Do you want to install?",
                              false, platform::IfNotShown::No)) {
            DrawBackground();
            // The install run is watched until it runs: a cancelled or refused password prompt, or
            // no pkexec, is said, and the game offered. It takes no update older than this one.
            if (platform::StartElevated(platform::ProgramFolder() + "/launcher",
                                        {"1", std::to_string(*manager->SignedSerial)}))
                platform::End(0);
            OfferGame("The update of " + LauncherGameName + " could not be started." + Restart(), *manager);
        }
        OfferGame("Do you want to (re)start " + LauncherGameName, *manager);
    }
    OfferGame("Sorry, no updates available. Do you want to (re)start " + LauncherGameName, *manager);
}

int PerformUpdate() {
    auto manager = New<TDownloadManager>();
    manager->LocalINI();
    SetUpWindow();
    if (!manager->PublicKey) EndWithNotice(NotSetUp() + kNothingWasInstalled, *manager);
    // One install run per installation at a time; the lock is held until this one has installed.
    if (!manager->LockInstallation())
        EndWithNotice("An update of " + LauncherGameName + " is already running." + kNothingWasInstalled, *manager);
    manager->MinimumSerial = VerifiedByCheckRun;
    if (!manager->DownloadFilelist()) NothingInstalled(*manager);
    // Nothing is fetched for a list that is not the signed one.
    switch (CheckSignature(*manager)) {
        case Signature::Holds: break;
        case Signature::Fails: EndWithNotice(NotVerified() + kNothingWasInstalled, *manager);
        case Signature::NotFetched: NothingInstalled(*manager);
    }
    manager->CreateDataBase();
    manager->ClearCache();
    manager->CreateIncomingDirs();
    // A file that never arrives intact must not keep the run in its passes for ever; then nothing
    // is installed, so the installation stays as it was. Nor is anything installed once a file
    // proved to be another than the one signed.
    int failed = 1;
    for (int pass = 0; pass < LauncherMaxPasses && failed > 0 && manager->Unverified.empty(); ++pass)
        failed = manager->Downloading();
    if (!manager->Unverified.empty()) EndWithNotice(NotVerified() + kNothingWasInstalled, *manager);
    if (failed > 0) NothingInstalled(*manager);
    manager->InstallUpdates();
    manager->UnlockInstallation();
    // Another install run put in a newer update meanwhile: this older one is not put over it.
    if (manager->SerialOvertaken) EndWithNotice(NotVerified() + kNothingWasInstalled, *manager);
    // A file that could not be installed (a folder in its way, no rights, a full disk) is said, with
    // the first of them: this is not the latest version.
    if (!manager->NotInstalled.empty())
        OfferGame("Some files of the update for " + LauncherGameName + " could not be installed, the first of them \"" +
                      manager->NotInstalled.front() + "\". Do you want to start " + LauncherGameName + "?",
                  *manager);
    // Lines of the list refused as unsafe were never fetched: this is not the latest version.
    if (!manager->Refused.empty())
        OfferGame("Some files of the update for " + LauncherGameName +
                      " were refused as unsafe and not installed. Do you want to start " + LauncherGameName + "?",
                  *manager);
    OfferGame(
        "The latest version of " + LauncherGameName + " is installed. Do you want start " + LauncherGameName + "?",
        *manager);
}

int LauncherMain(const std::vector<std::string>& args) {
    if (!args.empty() && args[0].empty()) return 0;
    platform::RegisterBuiltinFiles();
    InitEnvironmentGlobals();
    LoadLauncherArt();
    StripUpdateSuffix = 0;
    LauncherGameFile = "quellar";
    // The game's data folder, named but not made: the update manager writes nothing outside its
    // cache and the installation (an elevated run would leave the folder owned by another user).
    DataFolder = CommonAppDataFolder + "/Brinmoor/" + LauncherGameName;
    if (!args.empty()) {
        WindowTitle = LauncherGameName + " - Update Manager";
        // A second argument that is no serial (an older check run gives none) sets no floor.
        VerifiedByCheckRun = args.size() > 1 ? SerialFromText(args[1]) : std::nullopt;
        PerformUpdate();
    } else {
        WindowTitle = LauncherGameName;
        CheckForUpdates();
    }
    return 0;
}
