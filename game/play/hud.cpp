// Everything the game playfield draws over the scene: the banners of animated letter pictures
// (get ready with the level number, level completed with its tally, life lost, game over, the
// end), the tally lines, the dashboard along the bottom edge, the radar and the white flash of a
// nuke. Banners and tally lines are widgets on the current page (the director removes them by
// fading the widgets out); the dashboard, radar and flash are drawn by Overlay every frame while
// the overlay is on.
//
// Every picture may be missing (null): it is simply not drawn. Counters shown as one digit (pods
// out, lives) draw nothing outside 0 to 9, and a level outside 0 to 50 gets a banner without a
// number.
// Depends on: the menu playfield and widgets, the game's globals and pictures (resources.h), the
// ship's public fields and the banner letters.
#include "game/play/hud.h"

#include "framework/files/playerprofile.h"
#include "framework/media/resourcemanager.h"
#include "framework/media/sound.h"
#include "framework/media/spriteimage.h"
#include "framework/numbers.h"
#include "framework/scene/drawing.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/scene/render_state.h"
#include "game/play/gameplayfield.h"
#include "game/play/playership.h"
#include "game/world/actor.h"
#include "game/world/globals.h"
#include "game/world/letters.h"
#include "game/world/scrolling.h"
#include "interface/menu/menu_style.h"
#include "interface/widgets/look.h"
#include "platform/graphics.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// ---- TScoreText ---------------------------------------------------------------------------------

TScoreText::TScoreText() { Alpha = 0; }

int TScoreText::Render() {
    if (EnginePaused()) return mTGuiText::Render();
    if (Timer > 0) {
        --Timer;
        return 0;
    }
    mTGuiText::Render();
    if (Flicker) {
        Alpha += AlphaOffset;
        if (Alpha < 0.5f) {
            Alpha = 0.5f;
            AlphaOffset = 0.02f;
        }
        if (Alpha > 1) {
            Alpha = 1;
            AlphaOffset = -0.02f;
        }
    } else {
        if (Alpha == 0) PlaySfx(SwoofSound, 2, 0, 0, 1);
        if (Alpha < 1) Alpha = Alpha + 0.1f > 1 ? 1.0f : Alpha + 0.1f;
    }
    return 0;
}

HudLamp AmmunitionLamp(int ammunition, int onAbove, int blinkAbove) {
    if (ammunition > onAbove) return HudLamp::kOn;
    if (ammunition > blinkAbove) return HudLamp::kBlinking;
    return HudLamp::kOff;
}

namespace {

// One letter of a banner: its picture's index in the set, its offset from the banner's left
// edge, its start delay and whether it goes behind (first) or in front of (last) the others.
struct BannerLetter {
    int Image;
    int Dx;
    int Delay;
    bool Last;
};

constexpr int kBannerDy = 208;      // letters rest at StartY 264
constexpr int kLevelDigitDy = 190;  // the level number a little higher

// Each banner's letters, four to a line: the formatter leaves the tables as they are laid out.
// clang-format off
constexpr std::array<BannerLetter, 16> kGetReadyLetters{{
    {0, 0, 50, true},     {1, 40, 45, true},    {2, 80, 30, true},    {3, 140, 25, true},
    {4, 181, 20, true},   {5, 220, 10, true},   {6, 260, 5, true},    {7, 300, 10, true},
    {8, 367, 15, true},   {9, 409, 20, true},   {10, 449, 25, true},  {11, 502, 30, true},
    {12, 537, 35, false}, {13, 574, 40, false}, {14, 611, 45, false}, {15, 648, 50, false},
}};

constexpr std::array<BannerLetter, 14> kLevelCompletedLetters{{
    {4, 0, 40, true},     {3, 42, 35, true},    {2, 88, 30, true},    {1, 127, 25, true},
    {0, 171, 20, true},   {5, 255, 10, true},   {6, 296, 5, true},    {7, 336, 10, true},
    {8, 386, 15, false},  {9, 425, 20, false},  {10, 463, 25, false}, {11, 501, 30, false},
    {12, 539, 35, false}, {13, 577, 40, false},
}};

constexpr std::array<BannerLetter, 13> kFailedLetters{{
    {0, 0, 35, true},     {1, 42, 30, true},    {2, 84, 25, true},    {3, 116, 20, true},
    {4, 157, 15, true},   {5, 217, 10, true},   {6, 258, 5, true},    {7, 298, 10, true},
    {8, 368, 15, false},  {9, 407, 20, false},  {10, 445, 25, false}, {11, 481, 30, false},
    {12, 509, 35, false},
}};

constexpr std::array<BannerLetter, 8> kGameOverLetters{{
    {0, 0, 20, true},   {1, 51, 15, true},   {2, 102, 10, true},  {3, 167, 5, true},
    {4, 263, 10, false}, {5, 308, 15, false}, {6, 353, 20, false}, {7, 398, 25, false},
}};

constexpr std::array<BannerLetter, 6> kTheEndLetters{{
    {0, 0, 5, true}, {1, 66, 10, true}, {2, 133, 15, true}, {3, 237, 20, true}, {4, 297, 25, false}, {5, 357, 30, false},
}};
// clang-format on

template <std::size_t N, std::size_t M>
void AddBanner(TGamePlayfield& playfield, float x0, const std::array<BannerLetter, N>& letters,
               const std::array<platform::ImagePtr, M>& images) {
    for (const BannerLetter& letter : letters) {
        const platform::ImagePtr image = std::size_t(letter.Image) < M ? images[std::size_t(letter.Image)] : nullptr;
        playfield.AddLetter(x0, image, letter.Delay, letter.Dx, kBannerDy, letter.Last ? 1 : 0);
    }
}

int ProfileLevel() { return PlayerProfiles[0] ? PlayerProfiles[0]->Level : 0; }
int ProfileLives() { return PlayerProfiles[0] ? PlayerProfiles[0]->Lives : 0; }

platform::FontPtr TallyFont(int size) { return ResourceManager->ImageFont("fonts/bd.ttf", size, 4); }

// A line of text shown in the tip's colour, pulsing, centred on the playfield.
void CentreHighlightedLine(TScoreText& line) {
    line.Red = 64;
    line.Green = 160;
    line.Blue = 255;
    line.Flicker = 1;
    line.PosX(50);
    line.MidPosx(50);
}

}  // namespace

// ---- Banners --------------------------------------------------------------------------------------

float TGamePlayfield::Pos(int w) { return float(Width / 2 - w / 2); }

int TGamePlayfield::AddLetter(float x0, const platform::ImagePtr& image, int delay, int dx, int dy, byte addLast) {
    const auto letter = New<TQuellarLetter>();
    if (addLast)
        letter->AddLast(this, -1);
    else
        letter->AddFirst(this, -1);
    letter->ImagePointer = image;
    letter->x = x0 + float(dx);
    letter->StartY = dy + 56;
    letter->ScaleX = letter->ScaleY = 0;
    letter->Enabled = byte(delay & 0xFF);
    return 0;
}

int TGamePlayfield::GetReady() {
    ClearGui(1, 0);
    const int level = ProfileLevel();
    float x0 = Pos(794);
    if (level >= 10 && level <= 19) x0 = Pos(844);
    if (level >= 20) x0 = Pos(860);
    AddBanner(*this, x0, kGetReadyLetters, GrFontImages);

    // The level number: a units digit, or a tens picture and the units digit.
    const auto digit = [](int n) { return GrnumFontImages[std::size_t(n)]; };
    if (level >= 0 && level <= 9) {
        AddLetter(x0, digit(level), 55, 706, kLevelDigitDy, 0);
    } else if (level >= 10 && level <= 19) {
        AddLetter(x0, digit(10), 55, 706, kLevelDigitDy, 0);
        AddLetter(x0, digit(level % 10), 60, 746, kLevelDigitDy, 0);
    } else if (level >= 20 && level <= 50) {
        AddLetter(x0, digit(9 + level / 10), 55, 706, kLevelDigitDy, 0);
        AddLetter(x0, digit(level % 10), 60, 762, kLevelDigitDy, 0);
    }

    if (!PlayerShip || PlayerShip->ScoreBoard == 0) {
        const auto tip = New<TScoreText>();
        tip->AddLast(this, -1);
        tip->Text = "SAVE THE PODS, COLLECT WEAPONS AND KILL THE INVADERS!";
        tip->Font = TallyFont(18);
        CentreHighlightedLine(*tip);
        tip->y = 283;
        tip->Timer = 65;
    }
    GuiAlphaFade = 1;
    return 0;
}

int TGamePlayfield::WaveCompleted() {
    ClearGui(1, 0);
    if (PlayerShip) {
        TPlayerShip& ship = *PlayerShip;
        ship.ScoreBoard += Playtime + PodsTransported + ProfileLevel() + ProfileLives() * 100 + ship.Weapons1 +
                           ship.Weapons2 + ship.Weapons3 + ship.Weapons4;
    }
    const float x0 = Pos(635);
    for (const BannerLetter& letter : kLevelCompletedLetters)
        AddLetter(x0, LcFontImages[std::size_t(letter.Image)], letter.Delay, letter.Dx,
                  letter.Image == 13 ? kBannerDy + 1 : kBannerDy, letter.Last ? 1 : 0);
    Scores(283, "SCORE : ", 0);
    if (PlayerShip) PlayerShip->FiredCounter = PlayerShip->MissedCounter = 0;
    GuiAlphaFade = 1;
    return 0;
}

int TGamePlayfield::Failed() {
    ClearGui(1, 0);
    AddBanner(*this, Pos(557), kFailedLetters, FaFontImages);
    GuiAlphaFade = 1;
    return 0;
}

int TGamePlayfield::GameOver() {
    ClearGui(1, 0);
    AddBanner(*this, Pos(482), kGameOverLetters, GoFontImages);
    GuiAlphaFade = 1;
    return 0;
}

int TGamePlayfield::TheEnd() {
    ClearGui(1, 0);
    AddBanner(*this, Pos(417), kTheEndLetters, TeFontImages);
    Scores(308, "SCORE : ", 1);
    if (PlayerShip) PlayerShip->FiredCounter = PlayerShip->MissedCounter = 0;
    GuiAlphaFade = 1;
    return 0;
}

int TGamePlayfield::Scores(int y, const std::string& label, byte final) {
    const int fired = PlayerShip ? PlayerShip->FiredCounter : 0;
    const int missed = PlayerShip ? PlayerShip->MissedCounter : 0;
    const int score = PlayerShip ? PlayerShip->ScoreBoard : 0;
    const int h = TextHeightIn(MenuTextFont, "A");
    const float centre = float(double(Width) / 100.0 * 50);
    int timer = 75;  // each line waits for the characters of the lines above it

    const auto addLine = [&](const std::string& text, int size) {
        const auto line = New<TScoreText>();
        line->AddLast(this, -1);
        line->Text = text;
        line->Font = TallyFont(size);
        line->x = centre - float(TextWidthBefore(text, ':', line->Font));
        line->y = float(y);
        line->Timer = timer;
        timer += int(text.size());
        return line;
    };
    const auto down = [&](float lines) { y = int(float(y) + float(h) * lines); };

    addLine("PODS : " + std::to_string(PodsTransported), 18);
    down(1.5f);
    addLine("FIRED : " + std::to_string(fired), 18);
    down(1.5f);
    addLine("HITS : " + std::to_string(fired - missed), 18);
    down(1.5f);
    addLine("MISSED : " + std::to_string(missed), 18);
    y += 2 * h;
    addLine(label + std::to_string(score), 24);

    const int level = ProfileLevel();
    std::string last;
    if (final)
        last = "(PRESS FIRE TO PLAY AGAIN)";
    else if (level >= 5 && level <= 45 && level % 5 == 0)
        last = "GAME LOCATION SAVED!";
    if (!last.empty()) {
        y += 3 * h;
        const auto line = addLine(last, 18);
        CentreHighlightedLine(*line);
    }
    return 0;
}

// ---- Drawing over the scene -----------------------------------------------------------------------

int TGamePlayfield::Render(bool pushRenderState) { return mTInterface_Playfield::Render(pushRenderState); }

int TGamePlayfield::RenderLayer(mTLayer& layer) {
    mTInterface_Playfield::RenderLayer(layer);
    if (!LayerScroll(&layer)) return 0;  // not scenery that wraps with the world
    // The origin is set for the layer: its point u is drawn at origin + u x ZoomX x ScaleX.
    float ox = 0, oy = 0;
    platform::GetOrigin(ox, oy);
    const double unit = double(ZoomX) * ScaleX;
    if (!(unit > 0)) return 0;
    const double left = double(TweenX()) * ScaleX, right = (double(TweenX()) + Width) * ScaleX;
    const double turn = LayerTurn(layer.Mulu) * unit;
    for (const int k : TurnsBeside(layer.Mulu, (left - ox) / unit, (right - ox) / unit)) {
        platform::SetOrigin(float(ox + k * turn), oy);
        mTInterface_Playfield::RenderLayer(layer);
    }
    platform::SetOrigin(ox, oy);
    return 0;
}

int TGamePlayfield::Overlay() {
    if (Mode == TDirectorMode::kPlay) NukeUpdate();
    Readings();
    Radar();
    return 0;
}

int TGamePlayfield::NukeUpdate() {
    if (NukeAlpha <= 0) return 0;
    SetColor_(255, 255, 255);
    platform::SetBlend(platform::LightBlend);
    platform::SetRotation(0);
    SetScale_(1, 1);
    SetAlpha_(NukeAlpha);
    DrawRect_(0, 0, Width, Height);
    // 200 steps from full: what float rounding leaves of the last step counts as nothing.
    NukeAlpha -= 0.005f;
    if (NukeAlpha < 0.0025f) NukeAlpha = 0;
    return 0;
}

namespace {

// The dashboard's pictures are drawn through the playfield's helpers, so they follow its scale
// and the overlay's fade.
struct Dashboard {
    TGamePlayfield& Playfield;

    void Draw(const platform::ImagePtr& image, float x, float y, float alpha) {
        Playfield.SetAlpha_(alpha);
        Playfield.DrawImage_(image, x, y);
    }
    // The picture cut to its left `width` pixels (a gauge).
    void DrawCut(const platform::ImagePtr& image, float x, float y, int width, float alpha) {
        if (!image || width <= 0) return;
        if (width > platform::ImageWidth(image)) width = platform::ImageWidth(image);
        Playfield.SetAlpha_(alpha);
        const float w = float(width), h = float(platform::ImageHeight(image));
        platform::DrawSubImageRect(image, x * Playfield.ScaleX * Playfield.ZoomX,
                                   y * Playfield.ScaleY * Playfield.ZoomY, w, h, 0, 0, w, h, 0);
    }
    void Digit(int n, float x, float y) {
        if (n >= 0 && n <= 9) Draw(DashDigitImages[std::size_t(n)], x, y, 1);
    }
    void Lamp(HudLamp state, float x, float y) {
        const bool lit = state == HudLamp::kOn || (state == HudLamp::kBlinking && HudBlinkCounter < 20);
        Draw(lit ? DashLedOnImage : DashLedOffImage, x, y, 1);
    }
};

// Full while the gauge is above a quarter, else blinking between full and a quarter.
float StaminaAlpha(int stamina) {
    const float s = float(stamina) / 400.0f;
    if (s < 0.25f) return HudBlinkCounter < 25 ? 1.0f : 0.25f;
    return s;
}

}  // namespace

int TGamePlayfield::Readings() {
    SetColor_(255, 255, 255);
    platform::SetBlend(platform::AlphaBlend);
    platform::SetRotation(0);
    SetScale_(1, 1);
    Dashboard board{*this};
    const TPlayerShip* ship = PlayerShip.Get();
    const float column = float(Width) / 100.0f;
    const float pods = column * 5, weapons = column * 15, hull = column * 90;
    const float row = 716;

    board.Draw(DashPodSurfaceImage, pods, row, 1);
    board.Draw(DashPodSurfaceImage, weapons, row, 1);
    board.Draw(DashNukeOnImage, weapons - 22, row, ship && ship->Weapons6 ? 1.0f : 0.25f);
    board.Draw(DashTrackerOnImage, weapons + 1, row, ship && ship->Weapons5 ? 1.0f : 0.25f);
    const int laser = ship ? ship->Weapons4 : 0;
    float laserAlpha = 0.25f;
    if (laser > 20)
        laserAlpha = 1;
    else if (laser > 0)
        laserAlpha = HudBlinkCounter < 25 ? 1.0f : 0.25f;
    board.Draw(DashLaserOnImage, weapons + 24, row, laserAlpha);
    board.Draw(DashPodImage, pods - 14, row, PodIn ? 1.0f : 0.25f);
    board.Digit(DBPodsOut, pods + 20, row);

    board.Draw(DashShipSurfaceImage, hull, row, 1);
    SetScale_(-1, 1);
    board.Draw(DashBoostOnImage, hull - 56, 713, 0.25f);
    if (ship) {
        const int width = TruncToInt(double(ship->Turbo) / 150.0 * 97.0);
        board.DrawCut(DashBoostOnImage, hull - 56, 713, width, !ship->TurboEnabled && ship->Turbo == 150 ? 1.0f : 0.5f);
    }
    SetScale_(1, 1);
    if (ship && ship->Enabled) board.Draw(DashShipImage, hull + 24, row, StaminaAlpha(ship->Stamina));
    if (ship && ship->Shield && ship->Shield->Enabled)
        board.Draw(DashShipShieldImage, hull + 24, row, StaminaAlpha(ship->Shield->Stamina));
    board.Digit(ProfileLives(), hull + 79, row);

    const int w1 = ship ? ship->Weapons1 : 0, w2 = ship ? ship->Weapons2 : 0, w3 = ship ? ship->Weapons3 : 0;
    board.Lamp(AmmunitionLamp(w1, 100, 0), hull - 88, 734);
    board.Lamp(AmmunitionLamp(w1, 450, 375), hull - 76, 734);
    board.Lamp(AmmunitionLamp(w2, 25, 0), hull - 60, 734);
    board.Lamp(AmmunitionLamp(w2, 180, 150), hull - 48, 734);
    board.Lamp(AmmunitionLamp(w3, 20, 0), hull - 32, 734);
    board.Lamp(AmmunitionLamp(w3, 150, 125), hull - 20, 734);

    HudBlinkCounter = byte(HudBlinkCounter + 1);
    if (HudBlinkCounter > 40) HudBlinkCounter = 0;
    return 0;
}

int TGamePlayfield::Radar() {
    // The box: 600 x 67 at the bottom centre.
    const int left = Width / 2 - 300;
    platform::SetOrigin(float(left), y + 684);
    SetViewportClipped(left, TruncToInt(double(y) + 684), 600, 67);
    platform::SetBlend(platform::AlphaBlend);
    platform::SetAlpha(0.85f);
    platform::SetScale(1, 1);
    platform::SetRotation(0);
    platform::SetColor(8, 8, 8);
    platform::DrawRect(0, 0, 600 * ScaleX, 67 * ScaleY);

    // Every actor that shows on the radar, as a small copy of itself at its world position.
    if (const auto engine = CurrentEngine) {
        for (const auto& layer : engine->Layerlist) {
            if (!layer || !layer->Enabled) continue;
            for (const auto& entry : layer->Spritelist) {
                auto* actor = dynamic_cast<TQuellarSprite*>(entry.get());
                if (!actor || actor->Enabled != 1 || !actor->Visible || !actor->VisibleOnRadar) continue;
                if (!actor->SpriteImage) continue;
                TQuellarSprite& sprite = *actor;
                platform::SetColor(TruncToInt(double(sprite.Red) * ColorFade),
                                   TruncToInt(double(sprite.Green) * ColorFade),
                                   TruncToInt(double(sprite.Blue) * ColorFade));
                platform::SetBlend(sprite.Blend);
                platform::SetAlpha(sprite.Alpha * AlphaFade);
                platform::SetRotation(sprite.Rotation);
                platform::SetScale(sprite.RadarSize * sprite.ScaleX * ScaleX,
                                   sprite.RadarSize * sprite.ScaleY * ScaleY);
                platform::DrawImage(sprite.SpriteImage->ImagePointer, sprite.TweenX() * ScaleX * sprite.RadarSize,
                                    sprite.TweenY() * ScaleY * sprite.RadarSize, sprite.FramePointer);
            }
        }
    }

    // The frame around it.
    platform::SetBlend(platform::LightBlend);
    platform::SetAlpha(1);
    platform::SetScale(ScaleX, ScaleY);
    platform::SetRotation(0);
    platform::SetColor(255, 255, 255);
    const int frameLeft = Width / 2 - 312;
    platform::SetOrigin(float(frameLeft), y + 672);
    SetViewportClipped(frameLeft, TruncToInt(double(y) + 672), 624, 91);
    if (RadarGlowImage)
        platform::DrawImage(RadarGlowImage, float(platform::ImageWidth(RadarGlowImage)) * ScaleX / 2,
                            float(platform::ImageHeight(RadarGlowImage)) * ScaleY / 2, 0);
    return 0;
}
