// A one-level save and restore of the whole render state, a viewport setter that tolerates
// negative origins, and a clear of the whole screen that leaves the render state alone.
#pragma once

// One level deep: each push overwrites the earlier save.
void PushRenderState();
void PopRenderState();
// Negative origins shrink the size instead (to 0 at the least), then the viewport is set.
void SetViewportClipped(int x, int y, int width, int height);
// Clears the whole screen in a colour, leaving the render state as it was.
void ClsColor(int red, int green, int blue);
