// Internal to platform/: the drawing batcher (batch.cpp), between the primitives (graphics.cpp) and
// the renderer. Shapes arrive in window pixels with their vertex colour; they are queued per
// texture and blend mode and sent with one SDL_RenderGeometry when either changes, when the clip
// changes, and before pixels are read or presented (FlushDrawing, detail/render.h).
#pragma once
#include "platform/detail/render.h"

#include <cstddef>
#include <vector>

namespace platform::detail {

// Room for a shape of that many vertices with this texture and blend: what was queued with other
// settings (or would overflow the queue) is sent first.
void BatchFor(SDL_Texture* texture, SDL_BlendMode mode, std::size_t vertices);
// The renderer's clip rectangle becomes want (what was queued is sent first when it changes).
void ClipTo(const SDL_Rect& want);
const SDL_Rect& AppliedClip();  // the clip last set by ClipTo

// A shape is drawable when its coordinates are sane and its bounding box reaches into the clip.
bool Drawable(const SDL_FPoint* points, std::size_t count);
// A quad (corners in drawing order) with the texture coordinates of its corners 0 and 2. An upright
// quad too large for a software renderer to stretch in one piece is cut down to what shows.
void QueueQuad(const SDL_FPoint (&p)[4], const SDL_Color& colour, float u0, float v0, float u1, float v1);
// A triangle fan around points[0] (exact for convex shapes), drawn with the white texel.
void QueueFan(const std::vector<SDL_FPoint>& points, const SDL_Color& colour);

// A texture of white texels for the renderer in force: coloured shapes are drawn with it.
SDL_Texture* WhiteTexel();

// The canvas opened or is closing: nothing queued stays, no clip counts as set.
void ResetBatch();

}  // namespace platform::detail
