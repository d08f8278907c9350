/*
 * Registry lookups and loading on first use. Find and Check scan Resourcelist in order and skip
 * null entries, and AddLast appends only when Check finds no clash. Image, AnimImage and ImageFont
 * look the key up, put Root before the stored path, load through the resource loaders only while
 * the slot is null, and keep the result in the resource.
 */
#include "framework/media/resourcemanager.h"

#include "framework/media/image_loaders.h"
#include "platform/codecs/freetype.h"

mTResourcePtr mTResourceManager::Find(const std::string& key) const {
    for (const auto& resource : Resourcelist)
        if (resource && (resource->Path == key || resource->Name == key)) return resource;
    return nullptr;
}

byte mTResourceManager::Check(const std::string& path, const std::string& name) {
    for (const auto& resource : Resourcelist) {
        if (!resource) continue;
        // An empty name is never compared, so any number of resources may go without a name.
        if (resource->Path == path || (!name.empty() && resource->Name == name)) return 1;
    }
    return 0;
}

mTResourcePtr mTResourceManager::AddLast(const std::string& path, const std::string& name) {
    if (Check(path, name)) return nullptr;
    auto resource = New<mTResource>();
    resource->Path = path;
    resource->Name = name;
    Resourcelist.push_back(resource);
    return resource;
}

platform::ImagePtr mTResourceManager::Image(const std::string& key, int flags) {
    const mTResourcePtr resource = Find(key);
    if (!resource) return nullptr;
    // Only a null slot starts a load; a failed load leaves it null, so the next call tries again.
    if (!resource->Image) resource->Image = LoadResourceImage(Root + resource->Path, flags);
    return resource->Image;
}

platform::ImagePtr mTResourceManager::AnimImage(const std::string& key, int cellWidth, int cellHeight, int firstCell,
                                                int cellCount, int flags) {
    const mTResourcePtr resource = Find(key);
    if (!resource) return nullptr;
    if (!resource->Image)
        resource->Image =
            LoadResourceAnimImage(Root + resource->Path, cellWidth, cellHeight, firstCell, cellCount, flags);
    return resource->Image;
}

platform::FontPtr mTResourceManager::ImageFont(const std::string& key, int size, int style) {
    const mTResourcePtr resource = Find(key);
    // The array is indexed by size: a negative or absurd size would index outside it or make it
    // huge, so such requests get no font.
    if (!resource || size < 0 || size > platform::kMaxFontPixelSize) return nullptr;
    auto& fonts = resource->ImageFont;
    // The vector grows to size + 1. For example, a first request for size 12 makes 13 empty slots
    // and loads only slot 12.
    if (fonts.size() <= std::size_t(size)) fonts.resize(std::size_t(size) + 1);
    if (!fonts[std::size_t(size)]) fonts[std::size_t(size)] = LoadResourceImageFont(Root + resource->Path, size, style);
    return fonts[std::size_t(size)];
}
