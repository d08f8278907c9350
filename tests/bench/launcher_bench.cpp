// The install run's download and install on loopback: a 50 MB update of 200 files, with the
// progress screen drawn and with drawing switched off, against fetching the same files with curl
// (and with the platform's bare HTTP GET, the floor under both); and the cost of one redraw of the
// progress screen. Drawing runs on the SDL back-end (SDL's dummy video driver and software
// renderer), whose clock is the real one: the download redraws as time passes, which the scripted
// clock of the headless canvas would never let it do. Bytes per second count the compressed bytes
// fetched. The update is signed, so each file's SHA-256 is checked too (after the download and
// again before it is installed; Digest gives its cost). LAUNCHER_BENCH_PHASES=1 prints the time of the download pass
// and of the install apart, and the number of redraws.
#include "tests/launcher/update_fixture.h"

#include "platform/input.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace launchertest;

namespace {

// Wall time: the headless clock is scripted.
double Now() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

constexpr int kFileCount = 200;
constexpr std::size_t kFileSize = (std::size_t(50) << 20) / kFileCount;

struct Update {
    testsupport::TempDir Root;
    ThrowawayKey Key;                                        // the update is signed
    std::vector<std::pair<std::string, std::string>> Files;  // server path -> body
    std::string List, Signature;                             // launcher.dat and launcher.sig
    std::int64_t Bytes = 0;

    Update() {
        platform::SelectBackend(platform::Backend::Headless);
        std::string release = Root / "release", folder = Root / "server";
        std::uint32_t seed = 12345;
        for (int i = 0; i < kFileCount; ++i) {
            std::string content(kFileSize, '\0');
            for (char& c : content) {
                seed = seed * 1664525u + 1013904223u;
                c = char(seed >> 24);  // barely compressible, as pictures and sounds are
            }
            WriteText(release + "/data/" + std::to_string(i / 20) + "/file" + std::to_string(i) + ".bin", content);
        }
        MakeUpdateFolder(release, folder, {}, &Key.Secret);
        List = ReadText(folder + "/launcher.dat");
        Signature = ReadText(folder + "/launcher.sig");
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().filename() != "launcher.dat" &&
                entry.path().filename() != "launcher.sig") {
                Files.emplace_back("/u/" + fs::relative(entry.path(), folder).string(),
                                   ReadText(entry.path().string()));
                Bytes += std::int64_t(Files.back().second.size());
            }
    }
    std::unique_ptr<testsupport::HttpServer> Serve() const {
        auto server = std::make_unique<testsupport::HttpServer>();
        for (const auto& [path, body] : Files) server->Serve(path, body);
        return server;
    }
    // The list and its signature from a server of their own: the files take all the connections
    // one test server accepts.
    std::unique_ptr<testsupport::HttpServer> ServeList() const {
        auto server = std::make_unique<testsupport::HttpServer>();
        server->Serve("/u/launcher.dat", List);
        server->Serve("/u/launcher.sig", Signature);
        return server;
    }
};

const Update& TheUpdate() {
    static Update update;
    return update;
}

// Opens the progress window on SDL's dummy video driver and software renderer (sdl) or on the
// headless canvas; false (the benchmark skipped) when SDL has no video driver here.
bool OpenWindow(benchmark::State& state, bool sdl) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_RENDER_DRIVER", "software", 0);
    platform::SelectBackend(sdl ? platform::Backend::Sdl : platform::Backend::Headless);
    platform::headless::Reset();
    if (platform::OpenGraphics(480, 192, 0, 60)) return true;
    platform::SelectBackend(platform::Backend::Headless);
    state.SkipWithError("no SDL video driver");
    return false;
}

void CloseWindow() {
    if (platform::GraphicsOpen()) platform::CloseGraphics();
    platform::SelectBackend(platform::Backend::Headless);
}

// Counts the redraws of the progress screen.
class CountingManager : public TDownloadManager {
public:
    int Redraws = 0;
    int Render() override {
        ++Redraws;
        return TDownloadManager::Render();
    }
};

void InstallRun(benchmark::State& state) {
    const Update& update = TheUpdate();
    LauncherDrawingEnabled = state.range(0) != 0;
    platform::headless::Reset();
    if (LauncherDrawingEnabled) {
        if (!OpenWindow(state, true)) return;
        LoadLauncherArt();
    }
    std::string before = platform::CurrentFolder();
    for (auto _ : state) {
        state.PauseTiming();
        auto server = update.Serve();
        auto made = std::make_unique<testsupport::TempDir>();
        const testsupport::TempDir& install = *made;
        platform::ChangeFolder(install.Path().string());
        TempFolder = install / "tmp";
        fs::create_directories(TempFolder);
        auto manager = New<CountingManager>();
        manager->LocalINI();
        manager->Path = "u";
        manager->PublicKey = update.Key.Public;
        auto listServer = update.ServeList();
        manager->Home = "http::" + listServer->Address();
        const bool verified = manager->DownloadFilelist() && manager->VerifyFilelist();
        manager->Home = "http::" + server->Address();
        state.ResumeTiming();
        if (!verified) {
            state.SkipWithError("the list is not verified");
            break;
        }

        manager->CreateDataBase();
        manager->ClearCache();
        manager->CreateIncomingDirs();
        double t0 = Now();
        int failed = manager->Downloading();
        double t1 = Now();
        manager->InstallUpdates();
        double t2 = Now();
        if (std::getenv("LAUNCHER_BENCH_PHASES"))
            std::fprintf(stderr, "download %.0f ms, install %.0f ms, %d redraws\n", t1 - t0, t2 - t1, manager->Redraws);

        state.PauseTiming();
        const bool arrived = failed == 0 && fs::exists(install / "data/9/file199.bin");
        platform::ChangeFolder(before);
        server.reset();
        manager.reset();
        made.reset();  // removing the files is no part of the run
        state.ResumeTiming();
        if (!arrived) {
            state.SkipWithError("the update did not arrive");
            break;
        }
    }
    CloseWindow();
    LauncherDrawingEnabled = true;
    state.SetBytesProcessed(state.iterations() * update.Bytes);
    state.counters["files"] = kFileCount;
}
BENCHMARK(InstallRun)->ArgName("drawing")->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void Curl(benchmark::State& state) {
    const Update& update = TheUpdate();
    for (auto _ : state) {
        state.PauseTiming();
        auto server = update.Serve();
        auto out = std::make_unique<testsupport::TempDir>();
        std::string command = "curl -s -f";
        int i = 0;
        for (const auto& [path, body] : update.Files)
            command += " -o '" + *out / std::to_string(i++) + "' http://" + server->Address() + path;
        state.ResumeTiming();

        int rc = std::system(command.c_str());

        state.PauseTiming();
        if (rc != 0) state.SkipWithError("curl failed");
        server.reset();
        out.reset();  // as for the install run, removing the files is not timed
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * update.Bytes);
}
BENCHMARK(Curl)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void RawGets(benchmark::State& state) {
    const Update& update = TheUpdate();
    for (auto _ : state) {
        state.PauseTiming();
        auto server = update.Serve();
        state.ResumeTiming();
        for (const auto& [path, body] : update.Files)
            benchmark::DoNotOptimize(platform::LoadBank("http::" + server->Address() + path));
        state.PauseTiming();
        server.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * update.Bytes);
}
BENCHMARK(RawGets)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The SHA-256 that every downloaded file costs twice (after it arrives, and before it is installed).
void Digest(benchmark::State& state) {
    const std::string& body = TheUpdate().Files.front().second;
    for (auto _ : state) benchmark::DoNotOptimize(platform::Sha256(body.data(), body.size()));
    state.SetBytesProcessed(state.iterations() * std::int64_t(body.size()));
}
BENCHMARK(Digest)->Unit(benchmark::kMicrosecond);

// One redraw of the progress screen, on the headless canvas (0) and on SDL's software renderer (1).
void Redraw(benchmark::State& state) {
    if (!OpenWindow(state, state.range(0) != 0)) return;
    LoadLauncherArt();
    auto manager = New<TDownloadManager>();
    manager->TotalBytes = 50 << 20;
    for (auto _ : state) {
        manager->ByteCounter = (manager->ByteCounter + 1024) % manager->TotalBytes;
        manager->Render();
    }
    CloseWindow();
}
BENCHMARK(Redraw)->ArgName("sdl")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The close check made every 1024 bytes: on SDL it pumps the window's events.
void CloseCheck(benchmark::State& state) {
    if (!OpenWindow(state, true)) return;
    for (auto _ : state) benchmark::DoNotOptimize(platform::AppTerminate());
    CloseWindow();
}
BENCHMARK(CloseCheck)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
