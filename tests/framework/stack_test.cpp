// The current-object stack and the render-state stack: round trips and their limits.
#include "framework/scene/stack.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/scene/playfield.h"
#include "framework/scene/stack2d.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/headless.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A font stub with a fixed height and no glyphs; it gives the render-state test a distinct font
// pointer to compare after Out.
struct TestFont : platform::Font {
    int Height() const override { return 7; }
    const platform::Glyph* GetGlyph(std::uint8_t) override { return nullptr; }
};

class StackTest : public ::testing::Test {
protected:
    // Each test starts from a reset headless platform, no current engine and a fresh stack, so
    // nothing an earlier test pushed or made current leaks in. With AutoSetEnabled set, the tests
    // rely on New<mTEngine>() making the new engine current.
    void SetUp() override {
        platform::headless::Reset();
        AutoSetEnabled = 1;
        CurrentEngine.reset();
        stack = std::make_shared<mTStack>();
    }
    // Clears the global current engine so the engines a test made do not outlive it.
    void TearDown() override { CurrentEngine.reset(); }
    std::shared_ptr<mTStack> stack;
};

}  // namespace

// Out on an empty stack returns 0 and must leave the current engine and its playfield alone. The
// global Stack is checked too, since nothing has pushed onto it yet.
TEST_F(StackTest, OutOnAnEmptyStackChangesNothing) {
    auto engine = New<mTEngine>();
    auto playfield = New<mTPlayfield>();
    engine->PlayfieldPointer = playfield;
    EXPECT_EQ(Stack->Out(), 0);  // the global stack right after start-up
    EXPECT_EQ(stack->Out(), 0);
    EXPECT_EQ(CurrentEngine, engine);
    EXPECT_EQ(engine->PlayfieldPointer, playfield);
    EXPECT_EQ(stack->Pointer, 0);
}

// In returns 0 and records the current engine together with its PlayfieldPointer and LayerPointer.
// Out returns 1 and restores all three, even after the engine's own pointers were changed in
// between.
TEST_F(StackTest, RoundTripRestoresEngineWithItsPlayfieldAndLayer) {
    auto game = New<mTEngine>();
    auto playfield = New<mTPlayfield>();
    auto layer = New<mTLayer>();
    game->PlayfieldPointer = playfield;
    game->LayerPointer = layer;
    EXPECT_EQ(stack->In(), 0);
    EXPECT_EQ(stack->Pointer, 1);

    auto settings = New<mTEngine>();  // a second engine takes over
    EXPECT_EQ(CurrentEngine, settings);
    game->PlayfieldPointer = New<mTPlayfield>();  // and the game's current objects change meanwhile
    game->LayerPointer = nullptr;

    EXPECT_EQ(stack->Out(), 1);
    EXPECT_EQ(CurrentEngine, game);
    EXPECT_EQ(game->PlayfieldPointer, playfield);
    EXPECT_EQ(game->LayerPointer, layer);
    EXPECT_EQ(stack->Pointer, 0);
    // With its single entry taken, the stack is empty again, so a second Out returns 0.
    EXPECT_EQ(stack->Out(), 0);
}

// Traced with the test's numbers: the first Size - 1 Ins return 0 and raise Pointer to 1023. Every
// later In returns 1, leaves Pointer at 1023 and replaces the top entry, so that entry ends up
// holding the last engine.
TEST_F(StackTest, AtTheLimitTheTopEntryIsOverwritten) {
    std::vector<std::shared_ptr<mTEngine>> engines;
    for (int i = 0; i < mTStack::Size + 5; ++i) {
        engines.push_back(New<mTEngine>());
        const int result = stack->In();
        EXPECT_EQ(result, i < mTStack::Size - 1 ? 0 : 1) << i;
    }
    EXPECT_EQ(stack->Pointer, 1023);
    EXPECT_EQ(stack->Engine[1023], engines.back());  // overwritten by every In at the limit
    // The first Out restores engines[1022], the last one pushed below the limit. 1022 more Outs
    // then walk down to engines[0], 1023 in all.
    EXPECT_EQ(stack->Out(), 1);
    EXPECT_EQ(CurrentEngine, engines[1022]);
    int outs = 1;
    while (stack->Out()) ++outs;
    EXPECT_EQ(outs, 1023);
    EXPECT_EQ(CurrentEngine, engines[0]);
}

// Every piece of render state gets a non-default value before In and a different one after it.
// Each getter after Out therefore shows whether that piece was saved and restored. Graphics are
// opened first for these setters and getters.
TEST_F(StackTest, RenderStateRoundTrip) {
    ASSERT_TRUE(platform::OpenGraphics(320, 200));
    auto font = std::make_shared<TestFont>();
    platform::SetColor(10, 20, 30);
    platform::SetClsColor(1, 2, 3);
    platform::SetMaskColor(4, 5, 6);
    platform::SetOrigin(7.5f, 8.5f);
    platform::SetViewport(10, 20, 100, 50);
    platform::SetBlend(platform::LightBlend);
    platform::SetAlpha(0.5f);
    platform::SetRotation(45);
    platform::SetScale(2, 3);
    platform::SetLineWidth(4);
    platform::SetImageFont(font);
    platform::SetVirtualResolution(640, 400);
    auto stack2d = std::make_shared<mTStack2d>();
    EXPECT_EQ(stack2d->In(), 0);

    platform::SetColor(255, 255, 255);
    platform::SetClsColor(9, 9, 9);
    platform::SetMaskColor(0, 0, 0);
    platform::SetOrigin(0, 0);
    platform::SetViewport(0, 0, 5, 5);
    platform::SetBlend(platform::SolidBlend);
    platform::SetAlpha(1);
    platform::SetRotation(0);
    platform::SetScale(1, 1);
    platform::SetLineWidth(1);
    platform::SetImageFont(nullptr);
    platform::SetVirtualResolution(320, 200);

    EXPECT_EQ(stack2d->Out(), 1);
    int r, g, b, x, y, w, h;
    float fx, fy;
    platform::GetColor(r, g, b);
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({10, 20, 30}));
    platform::GetClsColor(r, g, b);
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({1, 2, 3}));
    platform::GetMaskColor(r, g, b);
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({4, 5, 6}));
    platform::GetOrigin(fx, fy);
    EXPECT_FLOAT_EQ(fx, 7.5f);
    EXPECT_FLOAT_EQ(fy, 8.5f);
    platform::GetViewport(x, y, w, h);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({10, 20, 100, 50}));
    EXPECT_EQ(platform::GetBlend(), platform::LightBlend);
    EXPECT_FLOAT_EQ(platform::GetAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(platform::GetRotation(), 45);
    platform::GetScale(fx, fy);
    EXPECT_FLOAT_EQ(fx, 2);
    EXPECT_FLOAT_EQ(fy, 3);
    EXPECT_FLOAT_EQ(platform::GetLineWidth(), 4);
    EXPECT_EQ(platform::GetImageFont(), font);
    EXPECT_FLOAT_EQ(platform::VirtualResolutionWidth(), 640);
    EXPECT_FLOAT_EQ(platform::VirtualResolutionHeight(), 400);
    // The one entry is gone, so a further Out returns 0.
    EXPECT_EQ(stack2d->Out(), 0);
    platform::CloseGraphics();
}

// The same limits hold on the render-state stack: Out on empty returns 0, Size - 1 Ins succeed,
// and each In beyond returns 1 and rewrites Entries[1023]. ColorRed reading 2, not 1, shows the
// second push at the limit replaced the first.
TEST_F(StackTest, RenderStateStackLimits) {
    auto stack2d = std::make_shared<mTStack2d>();
    EXPECT_EQ(stack2d->Out(), 0);
    for (int i = 0; i < mTStack2d::Size - 1; ++i) ASSERT_EQ(stack2d->In(), 0) << i;
    platform::SetColor(1, 1, 1);
    EXPECT_EQ(stack2d->In(), 1);
    platform::SetColor(2, 2, 2);
    EXPECT_EQ(stack2d->In(), 1);  // overwrites the top entry again
    EXPECT_EQ(stack2d->Pointer, 1023);
    EXPECT_EQ(stack2d->Entries[1023].ColorRed, 2);
    // Outs run until one returns 0; from Pointer 1023 down to 0 that is 1023 successful Outs.
    int outs = 0;
    while (stack2d->Out()) ++outs;
    EXPECT_EQ(outs, 1023);
}
