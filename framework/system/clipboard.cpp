/*
 * Passes clipboard reads and writes through to the platform; setting empty text is skipped.
 */
#include "framework/system/clipboard.h"

#include "platform/system.h"

std::string GetClipboardText() { return platform::GetClipboardText(); }

void SetClipboardText(const std::string& text) {
    if (!text.empty()) platform::SetClipboardText(text);
}
