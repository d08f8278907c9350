// Fuzzes the layer sprite file reader and the layer settings reader with arbitrary bytes: records
// stay within what the bytes can hold, the detail filter holds, and what was read writes and
// reads back as the same sprites.
#include "framework/files/scenefiles.h"
#include "framework/scene/layer.h"
#include "framework/scene/layersprite.h"
#include "framework/settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::Bank bytes(data, data + size);
    DetailLevel = size > 0 ? byte(data[0] % 4) : 0;
    auto layer = New<mTLayer>();
    const int records = ReadLayerSprites(bytes, layer.get());
    // Every record is at least a detail byte, a line end and 40 bytes of numbers.
    if (std::size_t(records) * (kLayerSpriteRecordSize + 1) > size) std::abort();
    if (layer->Spritelist.Count() > records) std::abort();
    for (const auto& sprite : layer->Spritelist)
        if (sprite->Detail > DetailLevel || sprite->Layer.lock() != layer) std::abort();

    const platform::Bank written = LayerSpriteBytes(*layer);
    auto again = New<mTLayer>();
    if (ReadLayerSprites(written, again.get()) != layer->Spritelist.Count()) std::abort();
    auto a = layer->Spritelist.begin();
    for (const auto& sprite : again->Spritelist) {
        if (sprite->Name != (*a)->Name || sprite->Detail != (*a)->Detail) std::abort();
        ++a;
    }
    layer->Spritelist.Clear();
    again->Spritelist.Clear();

    ApplyLayerSettings(*layer, SplitTextLines(data, size));
    return 0;
}
