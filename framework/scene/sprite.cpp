/*
 * Sets the platform state from the sprite's fields, then draws its frame; a sprite without an
 * image changes nothing.
 */
#include "framework/scene/sprite.h"

#include "platform/graphics.h"

void mTSprite::Render() {
    if (!ImagePointer) return;
    platform::SetBlend(Blend);
    platform::SetAlpha(Alpha);
    platform::SetColor(int(Red), int(Green), int(Blue));
    platform::SetScale(ScaleX, ScaleY);
    platform::SetRotation(Rotation);
    platform::DrawImage(ImagePointer, x, y, FramePointer);
}
