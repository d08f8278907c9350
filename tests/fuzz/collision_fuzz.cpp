// Fuzzes the collision layers with arbitrary frames and placements (any float, NaN and infinities
// included): no crash, no hang, each pair test within its bound of steps, and the
// direct test agrees with itself both ways round and with the layers.
#include "platform/collision.h"
#include "platform/graphics.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct Reader {
    const std::uint8_t* Data;
    std::size_t Size;
    std::uint8_t Byte() {
        if (Size == 0) return 0;
        --Size;
        return *Data++;
    }
    float Float() {
        std::uint8_t bytes[4] = {Byte(), Byte(), Byte(), Byte()};
        float v;
        std::memcpy(&v, bytes, 4);
        return v;
    }
};

platform::ImagePtr Frame(Reader& in) {
    const int w = 1 + in.Byte() % 16, h = 1 + in.Byte() % 16;
    platform::Pixmap p(w, h);
    for (int i = 0; i < w * h; i += 8) {
        const std::uint8_t bits = in.Byte();
        for (int b = 0; b < 8 && i + b < w * h; ++b)
            if (bits & (1 << b)) p.Pixels[std::size_t(i + b)] = platform::Argb(255, 255, 255, 255);
    }
    auto image = platform::CreateImage(p, 0);
    // Read in order: the order in which a call's arguments are worked out differs between
    // compilers, and an input must mean the same in every build.
    const float handleX = in.Float();
    const float handleY = in.Float();
    platform::SetImageHandle(image, handleX, handleY);
    return image;
}

struct Placement {
    float X, Y, Rotation, ScaleX, ScaleY;
};

Placement Place(Reader& in) { return {in.Float(), in.Float(), in.Float(), in.Float(), in.Float()}; }

// The most steps one pair test may take (collision.h).
constexpr std::int64_t kStepBound = std::int64_t(16) << 20;

// Aborts when the pair tests since `before` took more steps than `pairs` tests may.
void CheckSteps(std::int64_t before, int pairs) {
    if (platform::CollisionTestSteps() - before >= kStepBound * pairs) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in{data, size};
    auto a = Frame(in), b = Frame(in);
    const Placement pa = Place(in), pb = Place(in);
    std::int64_t before = platform::CollisionTestSteps();
    const bool ab = platform::ImagesCollide2(a, pa.X, pa.Y, 0, pa.Rotation, pa.ScaleX, pa.ScaleY, b, pb.X, pb.Y, 0,
                                             pb.Rotation, pb.ScaleX, pb.ScaleY);
    const bool ba = platform::ImagesCollide2(b, pb.X, pb.Y, 0, pb.Rotation, pb.ScaleX, pb.ScaleY, a, pa.X, pa.Y, 0,
                                             pa.Rotation, pa.ScaleX, pa.ScaleY);
    CheckSteps(before, 2);
    if (ab != ba) std::abort();

    platform::ResetCollisions(-1);
    auto id = std::make_shared<int>(0);
    platform::SetRotation(pa.Rotation);
    platform::SetScale(pa.ScaleX, pa.ScaleY);
    const int layers = int(in.Byte()) | 1;
    platform::CollideImage(a, pa.X, pa.Y, 0, 0, layers, id);
    platform::SetRotation(pb.Rotation);
    platform::SetScale(pb.ScaleX, pb.ScaleY);
    before = platform::CollisionTestSteps();
    const auto hits = platform::CollideImage(b, pb.X, pb.Y, 0, -1, 0);
    CheckSteps(before, std::popcount(unsigned(layers)));  // a is tested once per layer it is in
    if (hits.size() != (ab ? 1u : 0u)) std::abort();
    platform::ResetCollisions(-1);
    return 0;
}
