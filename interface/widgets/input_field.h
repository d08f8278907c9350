// mTGuiInput: a one-line text input. Each drawn frame it takes one character from the platform's
// character queue: Backspace removes the last character, Enter calls OnEnter, Esc is ignored, and
// any other printable character is appended while the limit allows. The limit is CharCount
// characters, or with CharCount 0 the pixel Width (the text so far must be narrower; the last
// character may pass it). Other control characters are never taken into the text: a line feed
// in a name would break the line-based files names are stored in.
//
// The field has no hit test and no focus of its own: drawn with Render, it reads the queue. A page
// should hold at most one, and only while text entry is wanted.
#pragma once
#include "framework/gui/gui.h"
#include "platform/font.h"

#include <string>

class mTGuiInput : public mTGui {
public:
    int CharCount = 0;         // most characters; 0: limited by Width instead
    std::string Cursor = "|";  // drawn after the text in the visible phase of the blink
    byte CursorTime = 20;      // visible phase in drawn frames; a blink lasts 2 x CursorTime + 1
    byte CursorTimer = 0;
    platform::FontPtr Font;    // null: the platform's default font
    std::string PreviousText;  // the text after the previous character step
    float Rotation = 0;
    std::string Text;
    byte UpperCase = 0;  // the text is turned to upper case after every step
    int Width = 320;     // pixel limit while CharCount is 0

    int Render() override;     // draws, takes one character, advances the blink; returns 0
    int GetHeight() override;  // of Text in Font
    int GetWidth() override;
    int Keyboard() override;      // only the vertical focus moves (left and right belong to typing)
    int RenderGhost() override;   // the text without cursor, ghost look, no input
    int RenderStatic() override;  // the text without cursor, normal look, no input
    // One character step (the current font measures the width limit). Returns 0.
    virtual int GetInput();
    virtual int MidPosx(int percent);
    virtual int MidPosy(int percent);

private:
    void Prepare(void (*look)(mTGui&));
};
