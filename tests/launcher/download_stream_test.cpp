// A large file from a slow loopback server: the progress and the redraws follow the bytes while
// they arrive, a close request ends the run before the file is complete, and the memory of one
// file stays near its listed size plus the unpacked result.
#include "tests/launcher/update_fixture.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

using namespace launchertest;

// The replacement below pairs malloc with free, which the compiler cannot see through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Heap bytes held by the test's own thread, and the most held since the mark was reset.
namespace {
std::thread::id MainThread = std::this_thread::get_id();
std::atomic<std::int64_t> LiveBytes{0}, PeakBytes{0};

void Track(void* p, bool allocated) {
    if (!p || std::this_thread::get_id() != MainThread) return;
    std::int64_t size = std::int64_t(malloc_usable_size(p));
    std::int64_t live = LiveBytes += allocated ? size : -size;
    if (live > PeakBytes) PeakBytes = live;
}
}  // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    Track(p, true);
    return p;
}
void operator delete(void* p) noexcept {
    Track(p, false);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
// The temporary buffers of the stable algorithms come from the nothrow form: it must be ours as
// well, or the sanitizer's would be freed above.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

namespace {

constexpr std::size_t FileBytes = std::size_t(4) << 20;

// Records each redraw with the bytes counted and the bytes the server had sent by then. Each
// redraw takes a display frame (17 ms) of the scripted clock, as drawing does.
class WatchedManager : public TDownloadManager {
public:
    struct Redraw {
        std::int64_t Counted;
        std::size_t Sent;
    };
    testsupport::HttpServer* Server = nullptr;
    std::string Served;  // the file's path on the server
    std::vector<Redraw> Redraws;
    int CloseAfter = -1;  // asks the window to close once this many bytes were counted

    int Render() override {
        Redraws.push_back({ByteCounter, Server->BytesSent(Served)});
        if (CloseAfter >= 0 && ByteCounter >= CloseAfter) platform::headless::RequestClose();
        platform::headless::AdvanceTime(17);
        return 0;
    }
};

class DownloadStream : public ::testing::Test, public UpdateFixture {
protected:
    std::string Packed;  // the file as the server holds it
    std::shared_ptr<WatchedManager> Manager;

    void SetUp() override {
        auto lines = Publish({{"big.bin", Noise(FileBytes)}});
        ASSERT_EQ(lines.size(), 1u);
        Packed = ReadText(Root / "server0/big.bin");
        // 64 KB every 2 ms: the transfer takes about a tenth of a second.
        Server->Slow(ServerPath() + "/big.bin", Packed, 65536, 2);
        Manager = New<WatchedManager>();
        Manager->Server = Server.get();
        Manager->Served = ServerPath() + "/big.bin";
        Manager->LocalINI();
        Manager->Home = "http::" + Server->Address();
        Manager->Path = "sub/updates/quellar/linux";
        ASSERT_TRUE(Manager->DownloadFilelist());
        ASSERT_TRUE(Manager->VerifyFilelist());
        Manager->CreateDataBase();
        Manager->ClearCache();
        Manager->CreateIncomingDirs();
        Manager->Redraws.clear();
    }
};

TEST_F(DownloadStream, ProgressAndRedrawsFollowTheBytesWhileTheyArriveInBoundedMemory) {
    const std::int64_t before = LiveBytes;
    PeakBytes = before;
    EXPECT_EQ(Manager->Downloading(), 0);
    const std::int64_t peak = PeakBytes - before;

    ASSERT_EQ(Manager->Fetched.size(), 1u);
    EXPECT_EQ(Manager->ByteCounter, int(Packed.size()));
    // Redraws while the body was still on its way, each showing more than the one before.
    int during = 0;
    for (std::size_t i = 1; i < Manager->Redraws.size(); ++i) {
        const auto& r = Manager->Redraws[i];
        EXPECT_GE(r.Counted, Manager->Redraws[i - 1].Counted);
        if (r.Counted > 0 && r.Sent < Packed.size()) ++during;
    }
    EXPECT_GT(during, 10);
    // One redraw per 1024 bytes at the most, never two in one display frame (the clock moves a
    // frame per redraw here, so each 1024 bytes may draw).
    EXPECT_LE(Manager->Redraws.size(), Packed.size() / 1024 + 4);
    // The body and the unpacked file, not a buffered copy of the response on top.
    EXPECT_LT(peak, std::int64_t(Packed.size() + FileBytes + (std::size_t(1) << 20)));
}

TEST_F(DownloadStream, ACloseRequestDuringTheTransferEndsTheProgramBeforeTheFileIsComplete) {
    Manager->CloseAfter = 256 << 10;
    EXPECT_EQ(RunToEnd([&] { Manager->Downloading(); }), 0);
    EXPECT_GE(Manager->ByteCounter, Manager->CloseAfter);
    EXPECT_LE(Manager->ByteCounter, Manager->CloseAfter + 2048);
    EXPECT_LT(Server->BytesSent(ServerPath() + "/big.bin"), Packed.size());
    EXPECT_TRUE(Manager->Fetched.empty());
    EXPECT_FALSE(fs::exists(CacheFolder() + "/big.bin"));
}

TEST_F(DownloadStream, AConnectionFasterThanTheDisplayIsNotSlowedToTheDrawingRate) {
    // Drawing takes no time here and the clock stands still, so within the display frame of the
    // pass's first redraw nothing more is drawn: not per 1024 bytes, nor at the file's start and end.
    class Frozen : public WatchedManager {
    public:
        int Render() override {
            Redraws.push_back({ByteCounter, 0});
            return 0;
        }
    };
    auto frozen = New<Frozen>();
    frozen->Home = Manager->Home;
    frozen->Path = Manager->Path;
    frozen->Cache = Manager->Cache;
    frozen->CacheRoot = Manager->CacheRoot;
    frozen->Filelist = Manager->Filelist;
    frozen->SignedDigests = Manager->SignedDigests;
    frozen->CreateDataBase();
    frozen->CreateIncomingDirs();
    EXPECT_EQ(frozen->Downloading(), 0);
    ASSERT_EQ(frozen->Redraws.size(), 2u) << "the pass's start and end";
    EXPECT_EQ(frozen->Redraws[0].Counted, 0);
    EXPECT_EQ(frozen->Redraws[1].Counted, int(Packed.size()));
}

// The close request while data arrives, at several speeds: the window's events are fetched at
// most once per 5 ms of the clock, yet a close is seen within 2 KB of data or 10 ms, whichever
// comes later.
TEST_F(DownloadStream, TheCloseCheckFetchesTheWindowsEventsOncePerFiveMillisecondsYetSeesACloseSoon) {
    class Fed : public TDownloadManager {
    public:
        using mTDownloadManager::Progress;
        int Render() override { return 0; }
    };
    struct Case {
        double MsPerKilobyte;
        double CloseAfterMs;  // after the first kilobyte
    };
    for (const Case c : {Case{0, 0}, Case{0.01, 0.5}, Case{0.25, 3}, Case{1, 4.5}, Case{4, 1}, Case{20, 7}}) {
        SCOPED_TRACE(testing::Message() << c.MsPerKilobyte << " ms per kilobyte, close after " << c.CloseAfterMs);
        platform::headless::Reset();
        auto fed = New<Fed>();
        const double start = platform::PreciseMillisecs();
        int closedAt = -1;
        double closedMs = 0;
        constexpr int Kilobytes = 4000;
        const int ended = RunToEnd([&] {
            for (int kb = 0; kb < Kilobytes; ++kb) {
                fed->Progress(1024);
                const double now = platform::PreciseMillisecs() - start;
                if (closedAt < 0 && kb > 0 && now >= c.CloseAfterMs) {
                    platform::headless::RequestClose();
                    closedAt = fed->ByteCounter;
                    closedMs = now;
                }
                platform::headless::AdvanceTime(c.MsPerKilobyte);
            }
        });
        if (c.MsPerKilobyte == 0) {
            // The clock stands still after the first fetch: the events are never fetched again.
            EXPECT_EQ(ended, -1);
            EXPECT_EQ(fed->ByteCounter, Kilobytes * 1024);
            continue;
        }
        EXPECT_EQ(ended, 0);
        ASSERT_GE(closedAt, 0);
        const double bytesAfter = fed->ByteCounter - closedAt;
        const double msAfter = platform::PreciseMillisecs() - start - closedMs;
        EXPECT_LE(bytesAfter, std::max(2048.0, 10 / c.MsPerKilobyte * 1024));
        EXPECT_LE(msAfter, std::max(10.0, 2 * c.MsPerKilobyte));
    }
}

}  // namespace
