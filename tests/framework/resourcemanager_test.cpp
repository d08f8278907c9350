// The resource registry: registration rules (a path or a non-empty name once), lookup by path or
// name, lazy loading kept for later requests, a failed load retried, and fonts cached per size.
#include "framework/media/resourcemanager.h"
#include "framework/media/fonts.h"
#include "platform/backend.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SelectBackend(platform::Backend::Headless); }
    testsupport::TempDir dir;
    mTResourceManager manager;
};

TEST_F(ResourceManagerTest, APathOrANonEmptyNameIsRegisteredOnce) {
    ASSERT_TRUE(manager.AddLast("gfx/a.png", ""));
    EXPECT_FALSE(manager.AddLast("gfx/a.png", ""));
    EXPECT_EQ(manager.Resourcelist.size(), 1u);
    EXPECT_TRUE(manager.AddLast("gfx/b.png", ""));  // another empty name is no clash
    EXPECT_TRUE(manager.AddLast("gfx/c.png", "button"));
    EXPECT_FALSE(manager.AddLast("gfx/d.png", "button"));
    EXPECT_FALSE(manager.AddLast("gfx/c.png", "other"));
    EXPECT_EQ(manager.Resourcelist.size(), 3u);

    EXPECT_EQ(manager.Check("gfx/a.png", ""), 1);
    EXPECT_EQ(manager.Check("gfx/x.png", "button"), 1);
    EXPECT_EQ(manager.Check("gfx/x.png", ""), 0);
    EXPECT_EQ(manager.Check("GFX/A.PNG", "BUTTON"), 0);  // case matters
}

TEST_F(ResourceManagerTest, ImagesLoadOnFirstUseByPathOrNameAndAreKept) {
    const std::string path = dir / "b.png";
    testsupport::WritePng(path, testsupport::PixmapOf(5, 3, [](int, int) { return 0xFF102030u; }));
    manager.AddLast(path, "b");
    EXPECT_FALSE(manager.Resourcelist[0]->Image);  // nothing loaded at registration

    const platform::ImagePtr image = manager.Image("b", 1);
    ASSERT_TRUE(image);
    EXPECT_EQ(platform::ImageWidth(image), 5);
    EXPECT_EQ(platform::ImageHeight(image), 3);
    std::filesystem::remove(path);  // a second load would fail now
    EXPECT_EQ(manager.Image("b", 2), image);
    EXPECT_EQ(manager.Image(path, 1), image);
    EXPECT_EQ(manager.AnimImage("b", 1, 1, 0, 15, 1), image);  // one slot for both kinds
    EXPECT_FALSE(manager.Image("c", 1));
}

TEST_F(ResourceManagerTest, AFailedLoadIsTriedAgainAndRootPrefixesPaths) {
    manager.Root = dir.Path().string() + "/";
    manager.AddLast("late.png", "");
    EXPECT_FALSE(manager.Image("late.png", 1));
    EXPECT_FALSE(manager.Resourcelist[0]->Image);
    testsupport::WritePng(dir / "late.png", testsupport::PixmapOf(8, 2, [](int, int) { return 0xFFFFFFFFu; }));
    const platform::ImagePtr strip = manager.AnimImage("late.png", 2, 2, 0, 4, 1);
    ASSERT_TRUE(strip);
    EXPECT_EQ(platform::ImageFrames(strip), 4);
    EXPECT_EQ(platform::ImageWidth(strip), 2);
}

TEST_F(ResourceManagerTest, FontsAreCachedBySizeOnly) {
    RegisterStreamFontLoader();
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir / "font.ttf");
    manager.AddLast(dir / "font.ttf", "font");
    const platform::FontPtr f18 = manager.ImageFont("font", 18, 0);
    ASSERT_TRUE(f18);
    EXPECT_EQ(f18->PixelSize(), 18);
    const platform::FontPtr f14 = manager.ImageFont("font", 14, 0);
    ASSERT_TRUE(f14);
    EXPECT_EQ(f14->PixelSize(), 14);
    EXPECT_EQ(manager.Resourcelist[0]->ImageFont.size(), 19u);
    EXPECT_EQ(manager.ImageFont("font", 18, 1), f18);
    EXPECT_EQ(manager.ImageFont("font", 14, 0), f14);
    // Sizes that cannot index the cache give no font instead of a huge array.
    EXPECT_FALSE(manager.ImageFont("font", -1, 0));
    EXPECT_FALSE(manager.ImageFont("font", 2000000000, 0));
    EXPECT_EQ(manager.Resourcelist[0]->ImageFont.size(), 19u);

    testsupport::WriteText(dir / "junk.ttf", std::string(4000, 'j'));
    manager.AddLast(dir / "junk.ttf", "junk");
    EXPECT_FALSE(manager.ImageFont("junk", 12, 0));
    EXPECT_FALSE(manager.ImageFont("nothing", 12, 0));
}

}  // namespace
