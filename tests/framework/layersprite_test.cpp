// Layer sprites: animation, movement, timers, removal, interpolation, drawing and the editor format.
#include "framework/scene/layersprite.h"

#include "framework/media/sound.h"
#include "platform/bank.h"
#include "platform/stream.h"
#include "tests/support/scene_fixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace scenetest;

namespace {

// Counts Always, Update and Outro calls; OnUpdate runs inside Update, so a test can act on the
// lists while the engine walks them.
class Probe : public mTLayerSprite {
public:
    int Always_ = 0, Updates = 0, Outros = 0;
    std::function<void(Probe&)> OnUpdate;
    int Always() override {
        ++Always_;
        return 0;
    }
    int Update() override {
        ++Updates;
        if (OnUpdate) OnUpdate(*this);
        return 0;
    }
    int Outro() override {
        ++Outros;
        return 0;
    }
};

class LayerSprite : public SceneTest {};

}  // namespace

// Each case starts at a frame, applies one animation call per expected value and records the frame
// after each; the range calls pass 2 and 5 as ends, so from 0 the range goes first to 5, and a
// step of −1 goes from 2 back round to 5.
TEST_F(LayerSprite, AnimationSteps) {
    struct Case {
        const char* Name;
        int Frames, Start, FrameOffset;
        std::function<void(mTLayerSprite&)> Op;
        std::vector<int> Expected;
    } cases[] = {
        // clang-format off
        {"range from its last frame wraps to the first", 8, 5, 1,
         [](mTLayerSprite& s) { s.Animation(2, 5, 1, 0); }, {2, 3, 4, 5, 2}},
        {"range from below it goes to its last frame", 8, 0, 1,
         [](mTLayerSprite& s) { s.Animation(2, 5, 1, 0); }, {5, 2}},
        {"range stepping backwards", 8, 3, 1, [](mTLayerSprite& s) { s.Animation(2, 5, -1, 0); }, {2, 5, 4}},
        {"loop backwards from 0", 8, 0, -1, [](mTLayerSprite& s) { s.AnimationLoop(0); }, {7, 6}},
        {"loop forwards wraps", 4, 2, 1, [](mTLayerSprite& s) { s.AnimationLoop(0); }, {3, 0, 1}},
        {"ping-pong", 4, 0, 1, [](mTLayerSprite& s) { s.AnimationPingPong(0); }, {1, 2, 3, 2, 1, 0, 1}},
        {"skip shows each frame skip + 1 steps", 4, 0, 1,
         [](mTLayerSprite& s) { s.AnimationLoop(2); }, {1, 1, 1, 2, 2, 2, 3}},
        // clang-format on
    };
    for (const auto& c : cases) {
        // The third SolidImage argument sets the frame count, so the loop cases wrap at 8 or 4.
        auto sprite = Add(0, 0, SolidImage(2, 2, c.Frames));
        sprite->FramePointer = c.Start;
        sprite->FrameOffset = c.FrameOffset;
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.Expected.size(); ++i) {
            c.Op(*sprite);
            seen.push_back(sprite->FramePointer);
        }
        EXPECT_EQ(seen, c.Expected) << c.Name;
    }
}

// With skip 2 each frame is held 3 calls; after frame 2 the next step reaches 3, past the last of
// 3 frames, and the sprite is removed.
TEST_F(LayerSprite, AnimationOnceShowsEachFrameForSkipPlusOneStepsThenRemovesTheSprite) {
    auto sprite = Add(0, 0, SolidImage(2, 2, 3));
    std::vector<int> seen;
    // The loop stops once the sprite leaves the layer; 20 bounds it if it never does.
    for (int i = 0; i < 20 && InLayer(*layer, sprite); ++i) {
        seen.push_back(sprite->FramePointer);
        sprite->AnimationOnce(2);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 1, 1, 2, 2, 2}));
    EXPECT_FALSE(InLayer(*layer, sprite));
    EXPECT_EQ(sprite->FramePointer, 3) << "the frame number stays out of range";
}

// Each Move adds the offset, then multiplies it by the factor: x goes 10, 10 + 5, 15 + 2.5; y adds
// −4 three times to −12. The angles wrap by 360: 358 + 1.5 = 359.5 becomes −0.5, and 1 − 2 = −1
// becomes 359.
TEST_F(LayerSprite, MoveSlowsByTheFactorsAndWrapsTheAngles) {
    auto sprite = Add();
    sprite->OffsetX = 10;
    sprite->MuluX = 0.5f;
    sprite->OffsetY = -4;
    std::vector<float> xs;
    for (int i = 0; i < 3; ++i) {
        sprite->Move();
        xs.push_back(sprite->x);
    }
    EXPECT_EQ(xs, (std::vector<float>{10, 15, 17.5f}));
    EXPECT_FLOAT_EQ(sprite->y, -12);

    sprite->Sine = 358;
    sprite->OffsetSine = 1.5f;
    sprite->Cosine = 1;
    sprite->OffsetCosine = -2;
    sprite->Move();
    EXPECT_FLOAT_EQ(sprite->Sine, -0.5f) << "359.5 is above 359";
    EXPECT_FLOAT_EQ(sprite->Cosine, 359);
}

// x adds CosineRadius × cos(Cosine) and y adds SineRadius × sin(Sine): cos 90 is 0, so x stays
// 100, y is 50 + 20 = 70, and at 180 x is 100 − 10 = 90.
TEST_F(LayerSprite, RealPositionAddsTheCircularOffsets) {
    auto sprite = Add(100, 50);
    sprite->CosineRadius = 10;
    sprite->Cosine = 90;
    sprite->SineRadius = 20;
    sprite->Sine = 90;
    EXPECT_NEAR(sprite->RealX(), 100, 1e-4);
    EXPECT_NEAR(sprite->RealY(), 70, 1e-4);
    sprite->Cosine = 180;
    EXPECT_NEAR(sprite->RealX(), 90, 1e-4);
}

// The first call leaves the sprite opaque, the next 99 lower Alpha by 0.01 each down to 0.01, and
// call 101 removes it.
TEST_F(LayerSprite, TimerFadeKeepsOpaqueThenFadesOverNinetyNineCallsAndRemoves) {
    auto sprite = Add();
    std::vector<float> alphas;
    int calls = 0;
    while (InLayer(*layer, sprite) && calls < 200) {
        sprite->OnTimerFade();
        ++calls;
        alphas.push_back(sprite->Alpha);
    }
    EXPECT_EQ(calls, 101);
    EXPECT_FLOAT_EQ(alphas[0], 1.0f);
    EXPECT_FLOAT_EQ(alphas[1], 0.99f);
    EXPECT_FLOAT_EQ(alphas[99], 0.01f);

    // Timer 3 adds three more opaque calls before fading starts.
    auto delayed = Add();
    delayed->Timer = 3;
    for (int i = 0; i < 4; ++i) delayed->OnTimerFade();
    EXPECT_FLOAT_EQ(delayed->Alpha, 1.0f) << "t + 1 calls stay opaque";
    delayed->OnTimerFade();
    EXPECT_FLOAT_EQ(delayed->Alpha, 0.99f);
}

// Timer 2 holds for two calls and the third one acts; only the outro variant calls Outro, once.
TEST_F(LayerSprite, TimerRemoveAndOutroWaitForTheTimer) {
    auto a = Add<Probe>();
    auto b = Add<Probe>();
    a->Timer = b->Timer = 2;
    for (int i = 0; i < 2; ++i) {
        a->OnTimerRemove();
        b->OnTimerOutro();
    }
    EXPECT_TRUE(InLayer(*layer, a));
    EXPECT_TRUE(InLayer(*layer, b));
    a->OnTimerRemove();
    b->OnTimerOutro();
    EXPECT_FALSE(InLayer(*layer, a));
    EXPECT_FALSE(InLayer(*layer, b));
    EXPECT_EQ(a->Outros, 0);
    EXPECT_EQ(b->Outros, 1);
}

// Remove takes the sprite out of its layer and the collision list, forgets its layer and collision
// names and disables it; with Countdown set it lowers the engine counter, but only on the first
// call while the sprite is out of a layer.
TEST_F(LayerSprite, RemoveLeavesLayerAndCollisionListAndCountsDownOnce) {
    auto sprite = Add();
    sprite->SetCollisionName("Attacker");
    sprite->AddCollisionMonitor("Ship");
    sprite->Countdown = 1;
    engine->SpriteCountdown = 5;
    sprite->Remove();
    sprite->Remove();
    EXPECT_EQ(engine->SpriteCountdown, 4) << "counted down once";
    EXPECT_FALSE(InLayer(*layer, sprite));
    EXPECT_FALSE(Colliding(sprite));
    EXPECT_TRUE(sprite->Layer.expired());
    EXPECT_TRUE(sprite->CollisionNamelist.empty());
    EXPECT_EQ(sprite->Enabled, 0);

    // Back in a layer it is live again: its next removal counts.
    sprite->Enabled = 1;
    sprite->AddLast(layer.get());
    sprite->Remove();
    sprite->Remove();
    EXPECT_EQ(engine->SpriteCountdown, 3);
}

// A tattooed sprite stays in every list and is only disabled, and the engine counter is left as it
// was.
TEST_F(LayerSprite, RemoveOfATattooedSpriteOnlyDisablesIt) {
    auto sprite = Add();
    sprite->SetCollisionName("Attacker");
    sprite->Tattoo = 1;
    sprite->Countdown = 1;
    sprite->Remove();
    EXPECT_TRUE(InLayer(*layer, sprite));
    EXPECT_TRUE(Colliding(sprite));
    EXPECT_EQ(sprite->Enabled, 0);
    EXPECT_EQ(engine->SpriteCountdown, 0);
}

TEST_F(LayerSprite, RemoveOfASpritePutIntoTheListsDirectlyLeavesThemAll) {
    // The game appends its actors to the lists itself, so Remove cannot rely on the sprite's own
    // record of where it is.
    auto sprite = New<mTLayerSprite>();
    layer->Spritelist.AddLast(sprite);      // its Layer is unknown
    engine->Collisionlist.AddLast(sprite);  // not through the collision operations
    engine->Collisionlist.AddLast(sprite);  // twice, even
    auto other = Add();
    other->SetCollisionName("Attacker");
    // Remove finds the sprite by searching the lists, so the layer entry and both collision
    // entries go while the other sprite stays.
    sprite->Remove();
    EXPECT_FALSE(InLayer(*layer, sprite));
    EXPECT_FALSE(Colliding(sprite));
    EXPECT_EQ(engine->Collisionlist.Count(), 1) << "the others stay";
    EXPECT_TRUE(Colliding(other));
}

// AddLast without a layer uses the current one; adding to another layer takes the sprite out of
// the old one and updates its Layer pointer.
TEST_F(LayerSprite, AddingMovesTheSpriteBetweenLayers) {
    auto other = New<mTLayer>();  // now the current layer
    auto a = New<mTLayerSprite>();
    a->AddLast();
    EXPECT_TRUE(InLayer(*other, a));
    EXPECT_EQ(a->Layer.lock(), other);
    auto b = Add();
    b->AddLast(layer.get());
    a->AddFirst(layer.get());
    EXPECT_FALSE(InLayer(*other, a));
    EXPECT_EQ(layer->Spritelist.First(), a);
    EXPECT_EQ(layer->Spritelist.Last(), b);
    EXPECT_FALSE(Colliding(a)) << "adding never makes a sprite collide";
}

// Enabled 3 delays the start: Always runs on every step, Update only from the third step on.
TEST_F(LayerSprite, EngineStepsHonourTheStartDelay) {
    auto sprite = Add<Probe>();
    sprite->Enabled = 3;
    Step();
    Step();
    EXPECT_EQ(sprite->Always_, 2);
    EXPECT_EQ(sprite->Updates, 0);
    Step();
    EXPECT_EQ(sprite->Always_, 3);
    EXPECT_EQ(sprite->Updates, 1) << "first updated in the third step";
}

// While updating, a removes itself and b; the walk must skip b, still reach c, and not keep a
// alive afterwards.
TEST_F(LayerSprite, ASpriteRemovingItselfAndTheNextDuringTheUpdateWalk) {
    auto a = Add<Probe>();
    auto b = Add<Probe>();
    auto c = Add<Probe>();
    a->OnUpdate = [&](Probe& self) {
        self.Remove();
        b->Remove();
    };
    std::weak_ptr<Probe> watch = a;
    // After this the layer's list holds the last reference, so the expired check shows that
    // removal released it.
    a.reset();  // only the layer holds it now
    Step();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(b->Updates, 0);
    EXPECT_EQ(c->Updates, 1);
    EXPECT_EQ(layer->Spritelist.Count(), 1);
}

// With tween 0.25 the drawn x is previous + 0.25 × (x − previous): 0 + 0.25 × 8 = 2. SetX sets the
// previous value as well, so the result is 100 at once.
TEST_F(LayerSprite, InterpolationAndSettersWithoutASlide) {
    TimingActive = 1;
    engine->Tween = 0.25;
    auto sprite = Add();
    sprite->Previous();
    sprite->x = 8;
    EXPECT_FLOAT_EQ(sprite->TweenX(), 2);
    sprite->SetX(100);
    EXPECT_FLOAT_EQ(sprite->TweenX(), 100) << "no interpolated slide";

    auto follower = Add();
    sprite->y = 40;  // previous 0, real 40
    // Relative to the reference: x 100 + 1, previous y 0 + 2, and current y 40 + 2 = 42, so the
    // tween gives 2 + 0.25 × (42 − 2) = 12; with timing off TweenY returns the current 42.
    follower->SetPosition(1, 2, sprite.get());
    EXPECT_FLOAT_EQ(follower->x, 101);
    EXPECT_FLOAT_EQ(follower->PreviousY, 2);
    EXPECT_FLOAT_EQ(follower->TweenY(), 12) << "it interpolates like its reference";
    TimingActive = 0;
    EXPECT_FLOAT_EQ(follower->TweenY(), 42);
}

// Playfield zoom and scale multiply into the draw: x 10 × 2 = 20, scale 2 and 3; colour and alpha
// are scaled by the fades: red 200 × 0.5 = 100, alpha 0.5 × 0.5 = 0.25.
TEST_F(LayerSprite, DrawStateFollowsThePlayfield) {
    auto image = MaskedImage(4, 4);
    auto sprite = Add(10, 0, image);
    sprite->Red = 200;
    sprite->Alpha = 0.5f;
    sprite->Rotation = 15;
    playfield->ColorFade = 0.5f;
    playfield->AlphaFade = 0.5f;
    playfield->ZoomX = 2;
    playfield->ScaleY = 3;
    mTSpriteDraw d = sprite->DrawState(playfield.get());
    EXPECT_TRUE(d.Drawn);
    EXPECT_FLOAT_EQ(d.X, 20);
    EXPECT_FLOAT_EQ(d.ScaleX, 2);
    EXPECT_FLOAT_EQ(d.ScaleY, 3);
    EXPECT_EQ(d.Red, 100);
    EXPECT_FLOAT_EQ(d.Alpha, 0.25f);
    EXPECT_FLOAT_EQ(d.Rotation, 15);
    EXPECT_EQ(d.Image, image->ImagePointer);
    // Ghost 2 swaps in the mask image instead of the picture.
    sprite->Ghost = 2;
    EXPECT_EQ(sprite->DrawState(playfield.get()).Image, image->MaskPointer) << "flashing";

    // Turning with the playfield: about the layer origin, then moved by the rotation point.
    playfield->ZoomX = 1;
    playfield->ScaleY = 1;
    playfield->Rotation = 90;
    playfield->RotationPointX = 5;
    playfield->RotationPointY = 7;
    sprite->PlayfieldRotation = 1;
    d = sprite->DrawState(playfield.get());
    EXPECT_NEAR(d.X, 0 + 5, 1e-4);
    EXPECT_NEAR(d.Y, 10 + 7, 1e-4);
    EXPECT_FLOAT_EQ(d.Rotation, 105);
}

// Each case spoils one field of a sprite that would otherwise draw; DrawState must report it
// undrawn and the sampled centre pixel must stay black.
TEST_F(LayerSprite, BadSpritesDrawNothingAndNeverCrash) {
    ASSERT_TRUE(platform::OpenGraphics(64, 64));
    auto pixel = [] { return platform::GrabPixmap(32, 32, 1, 1).Read(0, 0) & 0xFFFFFF; };
    auto draw = [&](mTLayerSprite& s) {
        platform::SetClsColor(0, 0, 0);
        platform::SetOrigin(0, 0);
        platform::SetViewport(0, 0, 64, 64);
        platform::Cls();
        s.Render(playfield.get());
        return pixel();
    };
    // The 8×8 image at (32,32) covers the sampled pixel, so a black pixel in the cases below means
    // nothing was drawn.
    auto good = Add(32, 32, SolidImage(8, 8));
    EXPECT_NE(draw(*good), 0u) << "a good sprite is seen";
    struct Case {
        const char* Name;
        std::function<void(mTLayerSprite&)> Spoil;
    } cases[] = {
        {"no image", [](mTLayerSprite& s) { s.SpriteImage = nullptr; }},
        {"image without pixels", [](mTLayerSprite& s) { s.SpriteImage = std::make_shared<mTSpriteImage>(); }},
        {"frame past the end", [](mTLayerSprite& s) { s.FramePointer = 1; }},
        {"negative frame", [](mTLayerSprite& s) { s.FramePointer = -1; }},
        {"zero scale", [](mTLayerSprite& s) { s.ScaleX = 0; }},
        {"position not a number", [](mTLayerSprite& s) { s.x = std::nanf(""); }},
    };
    for (const auto& c : cases) {
        auto sprite = Add(32, 32, SolidImage(8, 8));
        c.Spoil(*sprite);
        EXPECT_FALSE(sprite->DrawState(playfield.get()).Drawn) << c.Name;
        EXPECT_EQ(draw(*sprite), 0u) << c.Name;
    }
    // A sprite in no layer, rendered with a null playfield, draws nothing, and OnScreen reports 0.
    auto orphan = New<mTLayerSprite>();  // in no layer
    orphan->Render(nullptr);
    EXPECT_EQ(orphan->OnScreen(playfield.get()), 0);
    platform::CloseGraphics();
}

// The box uses half the image size times the absolute scale, and a box that only touches the
// view's edge is off screen: x −10 puts the right edge on 0, x −9 puts it at 1; the camera shift
// is multiplied by the layer's Mulu.
TEST_F(LayerSprite, OnScreenUsesTheBoxTheCameraAndTheParallax) {
    auto sprite = Add(0, 0, SolidImage(20, 10));  // half sizes 10 and 5
    playfield->Width = 100;
    playfield->Height = 50;
    struct Case {
        float X, Y, ScaleX, CameraX, Mulu;
        byte Expected;
    } cases[] = {
        {-10, 20, 1, 0, 1, 0},                              // right edge on the view's left edge
        {-9, 20, 1, 0, 1, 1},       {110, 20, 1, 0, 1, 0},  // left edge on the view's right edge
        {109, 20, 1, 0, 1, 1},      {-9, 20, -1, 0, 1, 1},  // mirrored: the same box
        {-19, 20, -2, 0, 1, 1},     {-19, 20, 2, 0, 1, 1},
        {191, 20, 1, 200, 1, 1},  // camera moved by 200: the view spans 200 to 300
        {215, 20, 1, 200, 1, 1},    {95, 20, 1, 200, 1, 0},
        {215, 20, 1, 200, 0.5f, 0},  // half the parallax: the view spans 100 to 200
        {95, 20, 1, 200, 0.5f, 1},
    };
    for (const auto& c : cases) {
        sprite->x = c.X;
        sprite->y = c.Y;
        sprite->ScaleX = c.ScaleX;
        playfield->CameraX = c.CameraX;
        layer->Mulu = c.Mulu;
        EXPECT_EQ(sprite->OnScreen(playfield.get()), c.Expected)
            << "x " << c.X << " scale " << c.ScaleX << " camera " << c.CameraX << " mulu " << c.Mulu;
    }
    // The box runs from y −10 to 0, so its bottom lies on the top edge and counts as off.
    sprite->x = 50;
    sprite->y = -5;
    EXPECT_EQ(sprite->OnScreen(playfield.get()), 0) << "bottom on the top edge";
}

// FlagCS(3, 4) clears bit 3 and sets bit 4; bit 31 shows the top bit of the word works too.
TEST_F(LayerSprite, FlagsSetTestAndClear) {
    auto sprite = Add();
    sprite->FlagSet(3);
    sprite->FlagSet(31);
    EXPECT_EQ(sprite->FlagTest(3), 1);
    EXPECT_EQ(sprite->FlagTest(31), 1);
    sprite->FlagCS(3, 4);
    EXPECT_EQ(sprite->FlagTest(3), 0);
    EXPECT_EQ(sprite->FlagTest(4), 1);
}

// The look (alpha, blend, colour, scale) comes from the image, but Rotation stays 0 despite the
// image's 45.
TEST_F(LayerSprite, AutoConfigCopiesTheImagesLookButNotItsRotation) {
    auto image = SolidImage(2, 2);
    image->Alpha = 0.5f;
    image->Blend = 4;
    image->Red = 10;
    image->ScaleY = 3;
    image->Rotation = 45;
    auto sprite = Add(0, 0, image);
    sprite->AutoConfig();
    EXPECT_FLOAT_EQ(sprite->Alpha, 0.5f);
    EXPECT_EQ(sprite->Blend, 4);
    EXPECT_FLOAT_EQ(sprite->Red, 10);
    EXPECT_FLOAT_EQ(sprite->ScaleY, 3);
    EXPECT_FLOAT_EQ(sprite->Rotation, 0);
}

// The saved record is binary: detail byte, image name line, blend int, then alpha, red, green,
// blue, rotation, scale x, scale y, and x and y truncated toward zero, with nothing after.
TEST_F(LayerSprite, EditorFormatWritesTheRecordAndReadsTheTextLayout) {
    auto image = SolidImage(2, 2);
    image->Name = "rock.png";
    engine->SpriteImagelist.AddLast(image);
    auto sprite = Add(12.75f, -3.5f, image);
    sprite->Detail = 2;
    sprite->Blend = 4;
    sprite->Alpha = 0.5f;
    sprite->Green = 7;
    sprite->ScaleX = 2;

    auto bank = platform::CreateBank();
    auto out = platform::CreateBankStream(bank, true);
    sprite->SaveEditorFormat(*out);
    auto in = platform::CreateBankStream(bank);
    EXPECT_EQ(in->ReadByte(), 2);
    EXPECT_EQ(in->ReadLine(), "rock.png");
    EXPECT_EQ(in->ReadInt(), 4);
    EXPECT_FLOAT_EQ(in->ReadFloat(), 0.5f);  // alpha
    in->ReadFloat();                         // red
    EXPECT_FLOAT_EQ(in->ReadFloat(), 7);     // green
    in->ReadFloat();                         // blue
    in->ReadFloat();                         // rotation
    EXPECT_FLOAT_EQ(in->ReadFloat(), 2);     // scale x
    in->ReadFloat();                         // scale y
    EXPECT_FLOAT_EQ(in->ReadFloat(), 12);    // x truncated
    EXPECT_FLOAT_EQ(in->ReadFloat(), -3);    // y truncated toward zero
    EXPECT_EQ(in->Pos(), in->Size());

    auto text = platform::CreateBank();
    auto lines = platform::CreateBankStream(text, true);
    // The text layout read back is different from the saved one: eight lines of image name, blend,
    // alpha, rotation, scale x, scale y, x and y.
    for (const char* line : {"rock.png", "5", "0.25", "90", "1.5", "garbage", "-20", "33.5"}) lines->WriteLine(line);
    auto loaded = New<mTLayerSprite>();
    loaded->LoadEditorFormat(*platform::CreateBankStream(text));
    EXPECT_EQ(loaded->SpriteImage, image);
    EXPECT_EQ(loaded->Blend, 5);
    EXPECT_FLOAT_EQ(loaded->Alpha, 0.25f);
    EXPECT_FLOAT_EQ(loaded->Rotation, 90);
    EXPECT_FLOAT_EQ(loaded->ScaleX, 1.5f);
    EXPECT_FLOAT_EQ(loaded->ScaleY, 0) << "text that is no number reads as 0";
    EXPECT_FLOAT_EQ(loaded->x, -20);
    EXPECT_FLOAT_EQ(loaded->y, 33.5f);

    // A stream holding only an unknown image name leaves the image null and the remaining fields
    // at 0.
    auto truncated = New<mTLayerSprite>();
    auto few = platform::CreateBank();
    platform::CreateBankStream(few, true)->WriteLine("missing.png");
    truncated->LoadEditorFormat(*platform::CreateBankStream(few));
    EXPECT_EQ(truncated->SpriteImage, nullptr) << "an unknown image name";
    EXPECT_FLOAT_EQ(truncated->x, 0);
}

TEST_F(LayerSprite, SoundLoopKeepsASoundGoingAndCountsItsRepeats) {
    // 4410 mono 16-bit frames take 2 bytes each, and at 44100 Hz they make one tenth of a second
    // of silence.
    std::vector<std::uint8_t> pcm(2 * 4410, 0);
    auto sample = platform::CreateStaticAudioSample(std::make_shared<const platform::Bank>(pcm), 0, 4410, 44100,
                                                    platform::AudioMono16LE);
    auto sound = platform::LoadSound(sample);
    ASSERT_TRUE(sound);

    auto endless = Add();
    endless->SoundLoop(sound, 1, 0, 0, 1);
    auto first = endless->Channel;
    ASSERT_TRUE(first);
    // A call while the channel still plays leaves it alone; once it is stopped the next call
    // starts a new channel, and the endless sprite's counter reads −1 after the restart.
    endless->SoundLoop(sound, 1, 0, 0, 1);
    EXPECT_EQ(endless->Channel, first) << "still playing: left alone";
    platform::StopChannel(first);
    endless->SoundLoop(sound, 1, 0, 0, 1);
    EXPECT_NE(endless->Channel, first) << "started again";
    EXPECT_TRUE(platform::ChannelPlaying(endless->Channel));
    EXPECT_EQ(endless->ChannelLoopCounter, -1);

    auto counted = Add();
    // A counter of 2 allows two starts: after each restart it drops, and at 0 later calls start
    // nothing.
    counted->ChannelLoopCounter = 2;
    std::vector<ChannelPtr> starts;
    for (int i = 0; i < 5; ++i) {
        counted->SoundLoop(sound, 1, 0, 0, 1);
        // A channel is recorded only when it differs from the last one, so each start counts once.
        if (starts.empty() || starts.back() != counted->Channel) starts.push_back(counted->Channel);
        platform::StopChannel(counted->Channel);
    }
    EXPECT_EQ(starts.size(), 2u);
    EXPECT_EQ(counted->ChannelLoopCounter, 0);

    auto silent = Add();
    // A null sound gets no channel, so the following call with a real sound starts one.
    silent->SoundLoop(nullptr, 1, 0, 0, 1);
    EXPECT_FALSE(silent->Channel) << "no sound: no channel, and the next call tries again";
    silent->SoundLoop(sound, 1, 0, 0, 1);
    EXPECT_TRUE(silent->Channel);
    // Channels are stopped here so no sound outlives the test.
    platform::StopChannel(silent->Channel);
    platform::StopChannel(endless->Channel);
}
