// Pixel-mask collision layers: 32 layers that hold placed shapes until they are reset. A shape is
// the set of texels with alpha != 0 of one frame of an image, placed at a point through the image
// handle and turned and scaled like a drawn image (rotation clockwise on screen, scale first).
//
// Coverage is sampled at world pixel centres: a shape covers the pixel (px, py) when the centre
// (px + 0.5, py + 0.5), mapped back into the frame, lands on an opaque texel. Two shapes collide
// when they cover at least one common pixel, so two 8 x 8 squares side by side do not collide and
// a one-pixel overlap does.
//
// Cost: every stored shape keeps its world bounding box; a query rejects by boxes first and runs
// the pixel test only over the overlap of two boxes. An absurd overlap (beyond 4 million pixels,
// only reachable with huge scales) is tested on a coarser grid so that a query always ends fast:
// whatever the shapes, one pair test takes fewer than 16 million steps (a step: a pixel centre
// looked at, or a row the exact test passes over).
//
// A shape with a null image, a frame out of range, a zero scale or a non-finite position, angle
// or scale covers nothing: it is not stored and hits nothing.
//
// Ids are weak handles to the caller's objects: a stored shape never keeps its owner alive, and a
// shape whose owner has gone is never reported.
#pragma once
#include "platform/image.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

constexpr int kCollisionLayerCount = 32;

using CollisionId = std::weak_ptr<void>;

// Empties the layers whose bits are set in mask (-1: all of them).
void ResetCollisions(int mask);

// Places the frame at (x, y) with the current render state's rotation and scale. Returns the ids
// of the shapes stored in the layers of readMask that share at least one covered pixel with it
// (each id once, in the order the shapes were stored, layer 0 first; owners that have gone and
// shapes stored under the query's own id are left out); then stores the shape with the given id
// in every layer of writeMask.
std::vector<std::shared_ptr<void>> CollideImage(const ImagePtr& image, float x, float y, int frame, int readMask,
                                                int writeMask, const CollisionId& id = {});

// Tests two placed frames directly, each with its own rotation and scale, without the layers.
bool ImagesCollide2(const ImagePtr& image1, float x1, float y1, int frame1, float rotation1, float scaleX1,
                    float scaleY1, const ImagePtr& image2, float x2, float y2, int frame2, float rotation2,
                    float scaleX2, float scaleY2);

// The steps the pair tests have taken since the first call, which starts the count (0). For tests:
// defined with the headless back-end's controls, which the programs never link, so the programs
// never count.
std::int64_t CollisionTestSteps();

// The number of shapes stored in a layer (for tests and diagnostics); 0 for a layer out of range.
int CollisionLayerSize(int layer);

}  // namespace platform
