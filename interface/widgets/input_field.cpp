/*
 * Draws the text field and runs its per-frame character step. Render selects Font and the normal
 * look through Prepare, draws Text with Cursor appended during the visible blink phase, then takes
 * one character in GetInput and advances the blink counter. RenderGhost and RenderStatic only
 * draw.
 */
#include "interface/widgets/input_field.h"

#include "interface/widgets/look.h"
#include "platform/graphics.h"
#include "platform/input.h"

namespace {

// Codes compared with the value platform::GetChar returns.
constexpr int kBackspace = 8, kEnter = 13, kEscape = 27;

// C0 and C1 control characters and DEL (Latin-1).
bool IsControl(int ch) { return ch < 32 || ch == 127 || (ch >= 128 && ch < 160); }

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

void ToUpper(std::string& text) {
    for (char& c : text) c = UpperAscii(c);
}

}  // namespace

// The font is selected before anything measures, so the width limit in GetInput is measured in
// Font.
void mTGuiInput::Prepare(void (*look)(mTGui&)) {
    SetScale_(ScaleX, ScaleY);
    platform::SetRotation(Rotation);
    platform::SetImageFont(Font);
    look(*this);
}

int mTGuiInput::Render() {
    Prepare(NormalLook);
    DrawText_(CursorTimer < CursorTime ? Text + Cursor : Text, x, y);
    GetInput();
    // With CursorTime 20 the cursor shows while the timer is 0 to 19 and hides from 20 to 40; the
    // timer reaches 41 and returns to 0.
    CursorTimer = byte(CursorTimer + 1);
    if (int(CursorTimer) > 2 * int(CursorTime)) CursorTimer = 0;
    return 0;
}

int mTGuiInput::RenderGhost() {
    Prepare(GhostLook);
    DrawText_(Text, x, y);
    return 0;
}

int mTGuiInput::RenderStatic() {
    Prepare(NormalLook);
    DrawText_(Text, x, y);
    return 0;
}

int mTGuiInput::GetInput() {
    const int ch = platform::GetChar();
    if (ch == kBackspace) {
        if (!Text.empty()) Text.pop_back();
    } else if (ch == kEnter) {
        OnEnter();
    } else if (ch != 0 && ch != kEscape && !IsControl(ch)) {
        // Example: CharCount 3 and Text "abc" leave no room, because 3 is not below 3.
        const bool room = CharCount > 0 ? int(Text.size()) < CharCount : platform::TextWidth(Text) < Width;
        if (room) Text.push_back(char(ch));
    }
    // Emptying the field with Backspace fires no OnChange, since an empty Text is skipped.
    if (!Text.empty() && Text != PreviousText) OnChange();
    PreviousText = Text;
    // PreviousText is raised too, so the next frame compares upper case with upper case and does
    // not fire OnChange again for the same text.
    if (UpperCase) {
        // After OnChange, so the hook sees the character as it was typed.
        ToUpper(Text);
        ToUpper(PreviousText);
    }
    return 0;
}

int mTGuiInput::Keyboard() { return KeyboardVertical(); }
int mTGuiInput::GetWidth() { return TextWidthIn(Font, Text); }
int mTGuiInput::GetHeight() { return TextHeightIn(Font, Text); }
int mTGuiInput::MidPosx(int percent) { return GuiMidPosX(*this, percent); }
int mTGuiInput::MidPosy(int percent) { return GuiMidPosY(*this, percent); }
