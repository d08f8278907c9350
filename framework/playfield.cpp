#include "framework/playfield.h"

#include "framework/guipage.h"

mTPlayfield::mTPlayfield() { Guilist.push_back(std::make_shared<mTGuiPage>()); }

int mTPlayfield::AutoFades() { return 0; }
int mTPlayfield::GuiKeyboardSupport() { return 0; }
int mTPlayfield::Previous() { return 0; }
int mTPlayfield::Render(bool) { return 0; }
int mTPlayfield::Update() { return 0; }
