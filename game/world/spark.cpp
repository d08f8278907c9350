// The flash that sticks to its owner.
#include "game/world/spark.h"

#include "game/world/globals.h"
#include "platform/graphics.h"

// Adds the spark to the back of the current layer. Partner slot 0 links to the owner only when the
// owner is a TQuellarSprite; any other owner places the spark once here, and Update then leaves it
// in place.
std::shared_ptr<TSpark> TSpark::Setup(mTLayerSprite* owner, int offsetX, int offsetY, int offsetRotation, int radius,
                                      float scale, const mTSpriteImagePtr& image, byte red, byte green, byte blue) {
    if (!owner) return nullptr;
    auto spark = New<TSpark>();
    spark->AddLast();
    spark->SpriteImage = image ? image : GameSpriteImage("spa");
    spark->Blend = platform::LightBlend;
    spark->Red = red;
    spark->Green = green;
    spark->Blue = blue;
    spark->ScaleX = spark->ScaleY = scale;
    spark->SetPartner(1);
    if (auto* actor = dynamic_cast<TQuellarSprite*>(owner)) spark->Partner[0] = actor->SelfActor();
    spark->OwnerOffsetX = offsetX;
    spark->OwnerOffsetY = offsetY;
    spark->OffsetRotation = offsetRotation;
    spark->Radius = radius;
    spark->Follow(*owner);
    // Previous position equals the first place, so the first drawn frame does not tween in from
    // where the sprite was created.
    spark->PreviousX = spark->x;
    spark->PreviousY = spark->y;
    return spark;
}

void TSpark::Follow(mTLayerSprite& owner) {
    // Owner's position plus the fixed offset plus its sway, turned by OffsetRotation and
    // lengthened by Radius. For example, owner x 100, Cosine 0, OffsetRotation 90, OwnerOffsetX 0:
    // cos 90 is 0, so x is 100.
    x = float(owner.x + OwnerOffsetX + CosDeg(double(owner.Cosine) + OffsetRotation) * (owner.CosineRadius + Radius));
    y = float(owner.y + OwnerOffsetY + SinDeg(double(owner.Sine) + OffsetRotation) * (owner.SineRadius + Radius));
    Rotation = owner.Rotation + float(OffsetRotation);
}

int TSpark::Update() {
    // An owner that left the game leaves the spark where it was, fading.
    if (auto owner = PartnerAt(0)) Follow(*owner);
    // The spark fades every update, with or without an owner.
    FadeAway(AlphaOffset);
    return 0;
}
