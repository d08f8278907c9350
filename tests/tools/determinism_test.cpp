// A second run of the generator writes exactly the bytes the build's run wrote.
#include <gtest/gtest.h>

#include <thread>

#include "tests/support/temp_dir.h"
#include "tests/tools/generated_files.h"
#include "tools/assetgen/data.h"

namespace {

TEST(AssetGenerator, SecondRunWritesIdenticalBytes) {
    testsupport::TempDir dir;
    const auto dist = dir.Path() / "dist", builtin = dir.Path() / "builtin";
    // The three writers share the same dist and builtin directories, but each keeps its own
    // manifest, so every generator's entries can be gathered separately afterwards.
    assetgen::Writer art(dist, builtin), audio(dist, builtin), data(dist, builtin);
    {
        // Art and then data run on this second thread while audio runs on the test's thread; data
        // comes after SetArtManifest, so it can see the art manifest. The jthread joins at the
        // closing brace, so every writer has finished before any manifest is read below.
        std::jthread pictures([&] {
            assetgen::GenerateArt(art);
            assetgen::SetArtManifest(&art.Manifest());
            assetgen::GenerateData(data);
        });
        assetgen::GenerateAudio(audio);
    }
    std::vector<assetgen::ManifestEntry> again;
    // The manifests are joined in art, audio, data order; the comparison below pairs entries by
    // position, so this order must match the build's manifest.
    for (const assetgen::Writer* w : {&art, &audio, &data})
        again.insert(again.end(), w->Manifest().begin(), w->Manifest().end());
    const auto built = gentest::Manifest();
    ASSERT_EQ(again.size(), built.size());
    int differ = 0;
    for (std::size_t i = 0; i < built.size(); ++i) {
        ASSERT_EQ(again[i].Path, built[i].Path);
        const auto first = gentest::ReadFile(assetgen::EntryFile(built[i], gentest::Dist(), gentest::Builtin()));
        const auto second = gentest::ReadFile(assetgen::EntryFile(again[i], dist, builtin));
        // Only the first ten differing files are reported, but differ keeps counting all of them.
        if (first != second && ++differ <= 10) ADD_FAILURE() << built[i].Program << ":" << built[i].Path << " differs";
    }
    EXPECT_EQ(differ, 0);
}

}  // namespace
