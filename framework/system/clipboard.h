// The system clipboard, as text (Latin-1).
#pragma once

#include <string>

std::string GetClipboardText();                  // "" when the clipboard cannot be read
void SetClipboardText(const std::string& text);  // an empty text changes nothing
