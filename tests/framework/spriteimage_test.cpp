// Sprite images: the defaults of a new image, the side file read with the settings-file rules
// (a 0 never applies, blend names in any case, first line wins), Flush, and the current engine's
// list of named images.
#include "framework/media/spriteimage.h"

#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/scene/layersprite.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

TEST(SpriteImage, ANewImageHasTheDefaultLook) {
    mTSpriteImage image;
    EXPECT_EQ(image.Alpha, 1.0f);
    // Blend 3 is the value the name AlphaBlend maps to in the LoadConfig test.
    EXPECT_EQ(image.Blend, 3);
    EXPECT_EQ(image.Red, 255);
    EXPECT_EQ(image.Green, 255);
    EXPECT_EQ(image.Blue, 255);
    EXPECT_EQ(image.Rotation, 0);
    EXPECT_EQ(image.ScaleX, 1.0f);
    EXPECT_EQ(image.ScaleY, 1.0f);
    EXPECT_EQ(image.TotalFrames, 0);
    EXPECT_EQ(image.LastFrame, 0);
    EXPECT_FALSE(image.ImagePointer);
    EXPECT_FALSE(image.MaskPointer);
    EXPECT_EQ(image.GetWidth(), 0);
}

TEST(SpriteImage, TheSideFileSitsBesideTheImage) {
    EXPECT_EQ(SideFilePath("gfx/ship.png"), "gfx/ship.ini");
    // Always drops the last four characters and appends ".ini": "walk.jpeg" becomes "walk." plus
    // ".ini", and a name shorter than four leaves only ".ini".
    EXPECT_EQ(SideFilePath("walk.jpeg"), "walk..ini");  // always the last four characters
    EXPECT_EQ(SideFilePath("a"), ".ini");
}

struct SideCase {
    const char* Text;
    float Alpha;
    int Blend;
    float Red, Green, Blue, Rotation, ScaleX, ScaleY;
};

TEST(SpriteImage, SideFileKeysFollowTheSettingsRules) {
    // Each case applies its text to a fresh image and lists every field afterwards; values parse
    // like a number prefix, so "0.5=9" and "0.5x" both give 0.5, and lines with no key or no '='
    // are skipped.
    const std::vector<SideCase> cases = {
        {"", 1, 3, 255, 255, 255, 0, 1, 1},
        {"alpha=0\nred=0\nscalex=0\nblend=", 1, 3, 255, 255, 255, 0, 1, 1},  // 0 and empty never apply
        {"alpha = 0.5\r\nblend = LIGHTBLEND\r\n", 0.5f, 4, 255, 255, 255, 0, 1, 1},
        {"  ALPHA  =0.25\nBlend=lightblend", 0.25f, 4, 255, 255, 255, 0, 1, 1},
        {"blend=shadeblend\nblend=solidblend", 1, 5, 255, 255, 255, 0, 1, 1},        // the first line wins
        {"blend=glowing", 1, 0, 255, 255, 255, 0, 1, 1},                             // an unknown name is 0
        {"red=12\ngreen=34.9\nblue=-5\nrotation=45.7", 1, 3, 12, 34, -5, 45, 1, 1},  // whole numbers
        {"scalex=2.5\nscaley=0.5=9\nalpha=0.5x", 0.5f, 3, 255, 255, 255, 0, 2.5f, 0.5f},
        {" alpha=0.5\n# comment\nred\n=7", 0.5f, 3, 255, 255, 255, 0, 1, 1},
        {"alpha=1e39\nscalex=nan", 1, 3, 255, 255, 255, 0, 1, 1},  // not a finite number: not applied
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        std::vector<std::string> lines;
        std::string text = c.Text;
        // Splits like a line reader: on '\n', dropping one trailing '\r', and keeping a final
        // empty line, so "" yields a single empty line.
        for (std::size_t start = 0;;) {
            const std::size_t nl = text.find('\n', start);
            std::string line = text.substr(start, nl - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
        mTSpriteImage image;
        ApplySideFile(image, lines);
        EXPECT_EQ(image.Alpha, c.Alpha);
        EXPECT_EQ(image.Blend, c.Blend);
        EXPECT_EQ(image.Red, c.Red);
        EXPECT_EQ(image.Green, c.Green);
        EXPECT_EQ(image.Blue, c.Blue);
        EXPECT_EQ(image.Rotation, c.Rotation);
        EXPECT_EQ(image.ScaleX, c.ScaleX);
        EXPECT_EQ(image.ScaleY, c.ScaleY);
    }
}

TEST(SpriteImage, LoadConfigReadsTheFileBesideAndIgnoresAMissingOne) {
    testsupport::TempDir dir;
    testsupport::WriteText(dir / "ship.ini", "alpha = 0.75\r\nrotation = 90\r\nblend = AlphaBlend\r\n");
    mTSpriteImage image;
    // LoadConfig is given the image path and reads ship.ini beside it, with CRLF line ends and a
    // mixed-case blend name.
    image.LoadConfig(dir / "ship.png");
    EXPECT_EQ(image.Alpha, 0.75f);
    EXPECT_EQ(image.Rotation, 90);
    EXPECT_EQ(image.Blend, 3);
    mTSpriteImage untouched;
    // There is no rock.ini: the defaults stay and nothing fails.
    untouched.LoadConfig(dir / "rock.png");
    EXPECT_EQ(untouched.Alpha, 1.0f);
    EXPECT_EQ(untouched.Rotation, 0);
}

}  // namespace

namespace {

class SpriteImageListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a fresh engine as the current one, so the image list starts empty;
        // TearDown puts the previous engine back.
        previous = CurrentEngine;
        engine = New<mTEngine>();
        engine->Set();
    }
    void TearDown() override { CurrentEngine = previous; }
    mTSpriteImagePtr Named(const std::string& name) {
        auto image = New<mTSpriteImage>();
        image->Name = name;
        // Appends to the current engine's list, so lookups and counts below include every call,
        // duplicates too.
        AddSpriteImage(image);
        return image;
    }
    std::shared_ptr<mTEngine> previous, engine;
};

TEST_F(SpriteImageListTest, LookupsByNameOnTheCurrentEngine) {
    const auto ship = Named("ship.png");
    const auto rock = Named("rock.png");
    Named("ship.png");  // a later one of the same name is never found first
    // FindSpriteImage returns 1 or 0 and compares names with case.
    EXPECT_EQ(FindSpriteImage("ship.png"), 1);
    EXPECT_EQ(FindSpriteImage("Ship.png"), 0);
    // Property returns the first image of that name, here the earlier ship, not the later
    // duplicate.
    EXPECT_EQ(mTSpriteImage::Property("ship.png"), ship);
    EXPECT_EQ(mTSpriteImage::Property("rock.png"), rock);
    EXPECT_FALSE(mTSpriteImage::Property("none.png"));
    EXPECT_EQ(engine->SpriteImagelist.Count(), 3);
    ClearSpriteImages();
    EXPECT_EQ(engine->SpriteImagelist.Count(), 0);
    EXPECT_EQ(FindSpriteImage("ship.png"), 0);

    CurrentEngine = nullptr;  // without an engine: nothing, no crash
    EXPECT_EQ(FindSpriteImage("ship.png"), 0);
    // With no engine, adding is ignored and clearing reports 0.
    AddSpriteImage(ship);
    EXPECT_EQ(ClearSpriteImages(), 0);
}

TEST_F(SpriteImageListTest, FlushingDropsOnlyImagesNoSpriteNames) {
    Named("a.png");
    const auto used = Named("b.png");
    Named("c.png");
    auto layer = New<mTLayer>();
    engine->Layerlist.AddLast(layer);
    auto sprite = New<mTLayerSprite>();
    sprite->Name = "b.png";
    layer->Spritelist.AddLast(sprite);
    // An image counts as in use when a sprite in any layer of the engine carries its name.
    EXPECT_EQ(SpriteImageInUse("a.png"), 0);
    EXPECT_EQ(SpriteImageInUse("b.png"), 1);
    FlushUnusedSpriteImages();
    ASSERT_EQ(engine->SpriteImagelist.Count(), 1);
    EXPECT_EQ(engine->SpriteImagelist.First(), used);
    EXPECT_EQ(FindSpriteImage("b.png"), 1);
}

TEST(SpriteImage, FlushDropsBothPicturesAndTheDefaultImageIsOneWhitePixel) {
    // The first call creates the default image; a second call keeps the same pointer, as checked
    // below.
    InitSpriteImages();
    ASSERT_TRUE(DefaultSpriteImage);
    const platform::Pixmap* pixel = platform::ImagePixels(DefaultSpriteImage->ImagePointer, 0);
    ASSERT_TRUE(pixel);
    EXPECT_EQ(pixel->Width, 1);
    EXPECT_EQ(pixel->Height, 1);
    EXPECT_EQ(pixel->Read(0, 0), 0xFFFFFFFFu);
    const auto same = DefaultSpriteImage;
    InitSpriteImages();
    EXPECT_EQ(DefaultSpriteImage, same);

    mTSpriteImage image;
    image.ImagePointer = platform::CreateImage(platform::Pixmap(3, 2, 0xFF00FF00u), 0);
    // The mask shares the image's handle; Flush must clear both fields, after which the width
    // reads 0.
    image.MaskPointer = image.ImagePointer;
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(image.GetHeight(), 2);
    image.Flush();
    EXPECT_FALSE(image.ImagePointer);
    EXPECT_FALSE(image.MaskPointer);
    EXPECT_EQ(image.GetWidth(), 0);
}

}  // namespace
