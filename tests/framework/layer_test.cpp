// Layers: ordering, z sorting, scene clearing, drawing on several playfields, clipping and lines.
#include "framework/scene/layer.h"

#include "framework/scene/layerline.h"
#include "tests/support/scene_fixture.h"

#include <cmath>
#include <string>
#include <vector>

using namespace scenetest;

namespace {

// Records every draw: the playfield, the origin and the viewport it was drawn with.
class DrawProbe : public mTLayerSprite {
public:
    // One record per Render call: the playfield passed in, plus the origin and viewport read back
    // from the platform at that moment, so a test sees exactly what the layer set up before asking
    // the sprite to draw.
    struct Draw {
        mTPlayfield* Playfield;
        float OriginX, OriginY;
        int ViewX, ViewY, ViewW, ViewH;
    };
    // Kept in call order, so tests can match Draws[0], Draws[1] to the playfields in the order
    // they were rendered.
    std::vector<Draw> Draws;
    int Updates = 0;
    // Captures state instead of drawing anything; a test then learns only whether and with what
    // setup the sprite would have been drawn.
    int Render(mTPlayfield* playfield) override {
        Draw d{playfield, 0, 0, 0, 0, 0, 0};
        platform::GetOrigin(d.OriginX, d.OriginY);
        platform::GetViewport(d.ViewX, d.ViewY, d.ViewW, d.ViewH);
        Draws.push_back(d);
        return 0;
    }
    // Counting calls lets a test tell a layer updated once per step from one updated once per
    // playfield.
    int Update() override {
        ++Updates;
        return 0;
    }
};

// Builds on SceneTest, whose engine, playfield and current layer every test here starts from.
class Layers : public SceneTest {
protected:
    // Flattens a list to its layer names in list order, so an ordering can be compared as one
    // vector of strings.
    std::vector<std::string> Names(const mTList<mTLayer>& list) {
        std::vector<std::string> names;
        for (const auto& l : list) names.push_back(l->Name);
        return names;
    }
    // Goes through New, so while AutoSetEnabled is on the new layer also becomes the current one.
    std::shared_ptr<mTLayer> Named(const std::string& name, float z = 0) {
        auto l = New<mTLayer>();
        l->Name = name;
        l->z = z;
        return l;
    }
};

}  // namespace

// New makes a layer current only while AutoSetEnabled is nonzero; with it at 0 the current layer
// stays until Set is called. The last checks pin the defaults Mulu 1, Enabled 1, Tattoo 0.
TEST_F(Layers, NewLayersBecomeCurrentWhileAutoSetIsOn) {
    auto a = New<mTLayer>();
    EXPECT_EQ(engine->LayerPointer, a);
    AutoSetEnabled = 0;
    auto b = New<mTLayer>();
    EXPECT_EQ(engine->LayerPointer, a);
    b->Set();
    EXPECT_EQ(engine->LayerPointer, b);
    EXPECT_EQ(a->Mulu, 1.0f);
    EXPECT_EQ(a->Enabled, 1);
    EXPECT_EQ(a->Tattoo, 0);
}

// The playfield's layer list and the engine's layer list are checked separately: the playfield
// order follows the insert positions, while the engine list does not follow it, for example
// "before" ends up last there.
TEST_F(Layers, OrderingInTheEngineAndThePlayfield) {
    layer->Name = "base";
    auto front = Named("front");
    front->AddFirst(playfield.get());
    auto after = Named("after");
    after->InsertAfter(layer.get(), playfield.get());
    auto before = Named("before");
    before->InsertBefore(front.get(), nullptr);  // the current playfield
    EXPECT_EQ(Names(playfield->Layerlist), (std::vector<std::string>{"before", "front", "base", "after"}));
    EXPECT_EQ(Names(engine->Layerlist), (std::vector<std::string>{"front", "base", "after", "before"}));

    // A second playfield shows one of them: the engine lists it once.
    auto second = AddPlayfield();
    // The layer is already in the engine list, so showing it on a second playfield keeps the
    // engine count at 4.
    front->AddLast(second.get());
    EXPECT_EQ(engine->Layerlist.Count(), 4);
    EXPECT_EQ(Names(second->Layerlist), (std::vector<std::string>{"front"}));
}

// The comparators compare truncated z values, so 1.7, 1.2 and 1.9 all count as 1 and keep their
// list order after sorting; only c at −2 and b at 3 move.
TEST_F(Layers, ZSortingIsStableForTheTruncatingComparators) {
    layer->Name = "base";
    layer->z = 1.7f;
    for (auto [name, z] : std::vector<std::pair<const char*, float>>{{"a", 1.2f}, {"b", 3}, {"c", -2}, {"d", 1.9f}})
        Named(name, z)->AddLast(playfield.get());
    // Index 1 holds "a" at z 1.2; both it and base truncate to 1, so the result is 0.
    EXPECT_EQ(CompareLayersZ(layer, playfield->Layerlist.ValueAtIndex(1)), 0) << "1.7 and 1.2 compare equal";
    // A second argument of 1 sorts ascending: c (−2), then the tie group base, a, d (all 1), then
    // b (3).
    SortLayers(playfield.get(), 1);
    EXPECT_EQ(Names(playfield->Layerlist), (std::vector<std::string>{"c", "base", "a", "d", "b"}));
    // A null playfield means the current one and 0 sorts descending: b first, c last, with the tie
    // group still base, a, d.
    SortLayers(nullptr, 0);
    EXPECT_EQ(Names(playfield->Layerlist), (std::vector<std::string>{"b", "base", "a", "d", "c"}));
    EXPECT_EQ(Names(engine->Layerlist), (std::vector<std::string>{"base", "a", "b", "c", "d"}))
        << "the update order is not sorted";

    // Makes the base layer current so the following Add calls put the sprites there.
    layer->Set();
    auto s1 = Add(), s2 = Add(), s3 = Add();
    s1->z = 5;
    s2->z = 0.5f;
    s3->z = 0.9f;
    // 0.5 and 0.9 both truncate to 0, so s2 stays ahead of s3 as it was added first, and s1 at 5
    // goes last.
    SortSprites(nullptr, 1);
    EXPECT_EQ(layer->Spritelist.ValueAtIndex(0), s2);
    EXPECT_EQ(layer->Spritelist.ValueAtIndex(1), s3);
    EXPECT_EQ(layer->Spritelist.ValueAtIndex(2), s1);

    // The new playfield keeps its z while the fixture playfield is raised to 2, so an ascending
    // sort puts the new one first.
    auto p2 = AddPlayfield();
    playfield->z = 2;
    SortPlayfields(nullptr, 1);
    EXPECT_EQ(engine->Playfieldlist.First(), p2);
    CompareSpritesZ(s1, nullptr);  // null entries compare equal, never crash
    // The two z values differ by about 6e38, far outside int; the comparator must still report the
    // sign and not wrap to a negative value.
    s1->z = 3e38f;
    s2->z = -3e38f;
    EXPECT_GT(CompareSpritesZ(s1, s2), 0) << "a difference beyond the int range saturates";
}

// Not forced: a tattooed sprite stays in its layer and the collision list, and keeps Enabled only
// when the keep flag is set; every removed sprite ends with Enabled 0. Forced, every sprite goes
// whatever its tattoo.
TEST_F(Layers, ClearSpritesOverForceTattooAndKeepEnabled) {
    struct Case {
        byte Force, Tattoo, Keep;
        bool StaysInLayer;
        int Enabled;
    } cases[] = {
        {0, 0, 0, false, 0}, {0, 0, 1, false, 0}, {0, 1, 0, true, 0},  {0, 1, 1, true, 7},
        {1, 0, 0, false, 0}, {1, 0, 1, false, 0}, {1, 1, 0, false, 0}, {1, 1, 1, false, 0},
    };
    // Each case adds one fresh sprite and clears both lists afterwards, so a survivor of one case
    // cannot affect the next.
    for (const auto& c : cases) {
        auto sprite = Add();
        sprite->SetCollisionName("Attacker");
        sprite->Tattoo = c.Tattoo;
        // 7 is distinct from the default 1, so a kept value is clearly the sprite's own and not a
        // reset.
        sprite->Enabled = 7;
        ClearSprites(c.Force, layer.get(), c.Keep);
        const std::string name = "force " + std::to_string(c.Force) + " tattoo " + std::to_string(c.Tattoo) + " keep " +
                                 std::to_string(c.Keep);
        EXPECT_EQ(InLayer(*layer, sprite), c.StaysInLayer) << name;
        EXPECT_EQ(Colliding(sprite), c.StaysInLayer) << name;
        EXPECT_EQ(sprite->Enabled, c.Enabled) << name;
        // Cleared directly, since tattooed survivors would otherwise still be listed in the next
        // case.
        layer->Spritelist.Clear();
        engine->Collisionlist.Clear();
    }
}

// With a null layer ClearSprites walks every layer of every playfield, here one layer on each of
// two playfields.
TEST_F(Layers, ClearSpritesWithoutALayerEmptiesEveryLayerOfEveryPlayfield) {
    auto second = AddPlayfield();
    auto other = New<mTLayer>();
    other->AddLast(second.get());
    auto a = Add();  // in other, the current layer
    // Moves a into the base layer, so each of the two layers holds one sprite.
    a->AddLast(layer.get());
    auto b = Add();
    ClearSprites(0, nullptr, 0);
    EXPECT_TRUE(layer->Spritelist.IsEmpty());
    EXPECT_TRUE(other->Spritelist.IsEmpty());
    EXPECT_EQ(b->Enabled, 0);
}

// A tattooed layer is only disabled by Remove and keeps both its engine entry and its sprites; an
// untattooed one leaves the engine and the given playfield and drops all its sprites, tattooed
// ones included.
TEST_F(Layers, RemoveSparesTattooedLayersAndClearsTheOthers) {
    auto kept = Add();
    kept->Tattoo = 1;
    kept->Enabled = 4;
    auto gone = Add();
    layer->Tattoo = 1;
    layer->Remove();
    EXPECT_EQ(layer->Enabled, 0);
    EXPECT_TRUE(engine->Layerlist.Contains(layer));
    EXPECT_TRUE(InLayer(*layer, gone)) << "a tattooed layer is only disabled";

    layer->Tattoo = 0;
    layer->Enabled = 1;
    // Passing the playfield also takes the layer out of that playfield's list.
    layer->Remove(playfield.get());
    EXPECT_FALSE(engine->Layerlist.Contains(layer));
    EXPECT_FALSE(playfield->Layerlist.Contains(layer));
    EXPECT_FALSE(InLayer(*layer, gone));
    EXPECT_FALSE(InLayer(*layer, kept)) << "sprites go with force";
}

// ClearLayers works only on the playfield passed in, and a null playfield means the current one.
TEST_F(Layers, ClearLayersActsOnThePlayfieldItIsGiven) {
    auto second = AddPlayfield();  // not current
    auto plain = Named("plain");
    plain->AddLast(second.get());
    auto tattooed = Named("tattooed");
    tattooed->Tattoo = 1;
    tattooed->AddLast(second.get());
    // Not forced: the tattooed layer survives, and the removed one also leaves the engine's list.
    ClearLayers(0, second.get());
    EXPECT_EQ(Names(second->Layerlist), (std::vector<std::string>{"tattooed"}));
    EXPECT_FALSE(engine->Layerlist.Contains(plain));
    EXPECT_TRUE(playfield->Layerlist.Contains(layer)) << "the current playfield is left alone";
    // Forced: tattooed layers go as well.
    ClearLayers(1, second.get());
    EXPECT_TRUE(second->Layerlist.IsEmpty());
    ClearLayers(0, nullptr);
    EXPECT_TRUE(playfield->Layerlist.IsEmpty());
}

// Without force a tattooed playfield survives; removing a playfield also removes its layers from
// the engine list.
TEST_F(Layers, ClearPlayfieldsSparesTattooedOnesUnlessForced) {
    auto second = AddPlayfield();
    second->Tattoo = 1;
    ClearPlayfields(0, engine.get());
    EXPECT_EQ(engine->Playfieldlist.Count(), 1);
    EXPECT_EQ(engine->Playfieldlist.First(), second);
    EXPECT_FALSE(engine->Layerlist.Contains(layer)) << "the removed playfield's layers went with it";
    // Forced with a null engine, the tattooed playfield goes too and the fixture engine ends
    // empty.
    ClearPlayfields(1, nullptr);
    EXPECT_TRUE(engine->Playfieldlist.IsEmpty());
}

// The two images are made alike, so b staying shows that the match is on the image object itself,
// not on its pixels.
TEST_F(Layers, RemoveSpritesWithImage) {
    auto rock = SolidImage(2, 2), star = SolidImage(2, 2);
    auto a = Add(0, 0, rock), b = Add(0, 0, star), c = Add(0, 0, rock);
    RemoveSpritesWithImage(layer.get(), rock.get());
    EXPECT_EQ(layer->Spritelist.Count(), 1);
    EXPECT_TRUE(InLayer(*layer, b));
}

// Only a sprite gets drawn, on the current playfield; a layer and a null pointer produce no draw
// and no crash.
TEST_F(Layers, RenderGuiOrSpriteDrawsASpriteOnTheCurrentPlayfield) {
    auto probe = Add<DrawProbe>();
    RenderGuiOrSprite(probe.get());
    RenderGuiOrSprite(layer.get());  // neither a widget nor a sprite: nothing
    RenderGuiOrSprite(nullptr);
    ASSERT_EQ(probe->Draws.size(), 1u);
    EXPECT_EQ(probe->Draws[0].Playfield, playfield.get());
}

TEST_F(Layers, ALayerOnTwoPlayfieldsIsUpdatedOnceAndDrawnOnEach) {
    // Rendering needs an open graphics context; a failure there stops the test before any drawing.
    ASSERT_TRUE(platform::OpenGraphics(640, 480));
    auto second = AddPlayfield();
    layer->AddLast(second.get());
    auto probe = Add<DrawProbe>();
    // One step updates the shared layer once even though two playfields show it.
    Step();
    // Drawing follows the playfields in engine order, so the fixture playfield's draw comes first.
    EngineRender();
    EXPECT_EQ(probe->Updates, 1);
    ASSERT_EQ(probe->Draws.size(), 2u);
    EXPECT_EQ(probe->Draws[0].Playfield, playfield.get());
    EXPECT_EQ(probe->Draws[1].Playfield, second.get());
    platform::CloseGraphics();
}

// Each case sets one playfield transform and reads back the x origin used for the layer; the
// origin is −camera × Mulu, shifted by the zoom about its point and by the scale of the playfield
// x minus the camera.
TEST_F(Layers, TheOriginFollowsCameraParallaxAndZoom) {
    ASSERT_TRUE(platform::OpenGraphics(640, 480));
    auto probe = Add<DrawProbe>();
    struct Case {
        float Mulu, CameraX, ZoomX, ZoomPointX, ScaleX, X;
        float OriginX;
    } cases[] = {
        {1, 0, 1, 0, 1, 0, 0},      {0.5f, 100, 1, 0, 1, 0, -50},  // half the camera's movement
        {0, 100, 1, 0, 1, 0, 0},                                   // fixed on the view
        {1, 0, 2, 100, 1, 0, -100},                                // zoom about x 100: 100 × (1 − 2)
        {1, 10, 1, 0, 2, 30, 40},                                  // scale 2 of (30 − 10)
    };
    for (const auto& c : cases) {
        layer->Mulu = c.Mulu;
        playfield->CameraX = c.CameraX;
        playfield->ZoomX = c.ZoomX;
        playfield->ZoomPointX = c.ZoomPointX;
        playfield->ScaleX = c.ScaleX;
        playfield->x = c.X;
        probe->Draws.clear();
        // The fixture has just this one layer, so the single recorded draw carries the origin set
        // up for it.
        playfield->Render(false);
        ASSERT_EQ(probe->Draws.size(), 1u);
        EXPECT_FLOAT_EQ(probe->Draws[0].OriginX, c.OriginX) << "mulu " << c.Mulu << " camera " << c.CameraX;
    }
    platform::CloseGraphics();
}

// The viewport is scaled by ScaleX only, since ScaleY stays 1: ViewY is y 20 unscaled, and ViewH
// is Height 200 minus the bottom offset 106, giving 94.
TEST_F(Layers, ClippingModes) {
    ASSERT_TRUE(platform::OpenGraphics(640, 480));
    auto probe = Add<DrawProbe>();
    playfield->x = 10;
    playfield->y = 20;
    playfield->Width = 300;
    playfield->Height = 200;
    playfield->ScaleX = 2;
    probe->ClipLeftOffset = 5;
    probe->ClipBottomOffset = 106;
    platform::SetViewport(0, 0, 640, 480);

    // Mode 2 has no effect until the engine switch below turns clipping modes on, so the first
    // render still draws.
    probe->ClippingMode = 2;
    layer->Render(playfield.get());
    EXPECT_EQ(probe->Draws.size(), 1u) << "clipping modes are off in the engine";
    engine->SpriteClippingModeEnabled = 1;
    layer->Render(playfield.get());
    EXPECT_EQ(probe->Draws.size(), 1u) << "mode 2 hides the sprite";

    // Mode 1 draws with the viewport cut to the playfield less the sprite's clip offsets, then
    // puts the old viewport back.
    probe->ClippingMode = 1;
    layer->Render(playfield.get());
    ASSERT_EQ(probe->Draws.size(), 2u);
    const auto& d = probe->Draws[1];
    EXPECT_EQ(d.ViewX, 30);  // (10 + 5) × 2
    EXPECT_EQ(d.ViewY, 20);
    EXPECT_EQ(d.ViewW, 590);  // (300 − 5) × 2
    EXPECT_EQ(d.ViewH, 94);
    int x, y, w, h;
    platform::GetViewport(x, y, w, h);
    EXPECT_EQ(w, 640) << "the viewport is put back";

    // Left edge (−20 + 5) × 2 = −30: the 30 pixels off screen are cut from the 590 width, leaving
    // x 0 and width 560.
    playfield->x = -20;
    layer->Render(playfield.get());
    EXPECT_EQ(probe->Draws[2].ViewX, 0) << "a view reaching past the screen's left edge loses that part";
    EXPECT_EQ(probe->Draws[2].ViewW, 560);

    probe->Visible = 0;
    layer->Render(playfield.get());
    probe->Visible = 1;
    // An Enabled above 1 means the sprite is still waiting to start, as the step test in the
    // sprite tests shows, so it is skipped like an invisible one.
    probe->Enabled = 2;
    layer->Render(playfield.get());
    EXPECT_EQ(probe->Draws.size(), 3u) << "invisible and waiting sprites are not drawn";
    platform::CloseGraphics();
}

// From (0,0) to (30,40) is a 3-4-5 triangle, so the length is 50 and the angle atan2(40, 30) is
// about 53.13 degrees.
TEST_F(Layers, ALineIsItsImageStretchedAndTurnedBetweenItsPoints) {
    auto line = New<mTLayerLine>();
    line->SpriteImage = SolidImage(4, 2);
    line->AddLast();
    line->SetPosition(0, 0);
    line->SetPosition1(30, 40);
    EXPECT_FLOAT_EQ(line->LineLength(), 50);
    EXPECT_NEAR(line->LineAngle(), 53.13, 0.01);

    auto anchor = Add(100, 200);
    // With an anchor at (100,200) the offset gives x1 105 and y1 195, and the previous position is
    // set to the same point, so no interpolated slide follows.
    line->SetPosition1(5, -5, anchor.get());
    EXPECT_FLOAT_EQ(line->x1, 105);
    EXPECT_FLOAT_EQ(line->PreviousY1, 195);

    // Drawn: turned to the angle, stretched to the length.
    ASSERT_TRUE(platform::OpenGraphics(64, 64));
    platform::SetOrigin(0, 0);
    platform::SetViewport(0, 0, 64, 64);
    platform::SetClsColor(0, 0, 0);
    platform::Cls();
    // Puts the handle at the left of the middle row of the 4×2 image, so the image turns about the
    // line's first point.
    platform::SetImageHandle(line->SpriteImage->ImagePointer, 0, 1);
    line->SetPosition(10, 30);
    line->SetPosition1(50, 30);
    // From (10,30) to (50,30) is length 40 at angle 0, so the 4-pixel image is stretched tenfold:
    // x 45 lies inside the line and x 55 past its end.
    line->Render(nullptr);
    EXPECT_FLOAT_EQ(line->Rotation, 0);
    EXPECT_NE(platform::GrabPixmap(45, 30, 1, 1).Read(0, 0) & 0xFFFFFF, 0u) << "stretched past its 4 pixels";
    EXPECT_EQ(platform::GrabPixmap(55, 30, 1, 1).Read(0, 0) & 0xFFFFFF, 0u);
    // Straight down 30 pixels: angle 90, and (10,55) lies on the turned line.
    line->SetPosition1(10, 60);
    platform::Cls();
    line->Render(nullptr);
    EXPECT_FLOAT_EQ(line->Rotation, 90);
    EXPECT_NE(platform::GrabPixmap(10, 55, 1, 1).Read(0, 0) & 0xFFFFFF, 0u);
    platform::CloseGraphics();

    // The second point is saved for interpolation with the first.
    line->x1 = 70;
    // Previous copies the current second point into the previous one, here x1 70.
    line->Previous();
    EXPECT_FLOAT_EQ(line->PreviousX1, 70);
    // With tween 0.5 the second point is drawn halfway: 70 + 0.5 × (80 − 70) = 75.
    TimingActive = 1;
    engine->Tween = 0.5;
    line->x1 = 80;
    EXPECT_FLOAT_EQ(line->TweenX1(), 75);
}
