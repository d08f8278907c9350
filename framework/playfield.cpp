#include "framework/playfield.h"

#include "framework/gui.h"
#include "framework/guipage.h"

mTPlayfield::mTPlayfield() { Guilist.push_back(std::make_shared<mTGuiPage>()); }

int mTPlayfield::AutoFades() { return 0; }

int mTPlayfield::ClearGui(byte force, int page) {
    if (page == -1) page = GuiPagePointer;
    if (page < 0 || std::size_t(page) >= Guilist.size() || !Guilist[std::size_t(page)]) return 0;
    mTGuiPage& widgets = *Guilist[std::size_t(page)];
    if (force) {
        widgets.KeyboardSupportEnabled = 0;
        widgets.Clear();
        widgets.Name.clear();
        return 0;
    }
    for (auto it = widgets.begin(); it != widgets.end(); ++it)
        if (*it && !(*it)->Tattoo) widgets.RemoveLink(it.GetLink());
    return 0;
}

int mTPlayfield::GuiKeyboardSupport() { return 0; }
int mTPlayfield::Previous() { return 0; }
int mTPlayfield::Render(bool) { return 0; }
int mTPlayfield::Update() { return 0; }
