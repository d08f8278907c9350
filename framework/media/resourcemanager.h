// The resource manager: a registry of images and fonts known by a path and an optional short
// name, loaded through the resource loaders on first use and kept. A path or name is registered
// once; a failed load leaves the slot empty so the next request tries again; nothing is unloaded.
#pragma once
#include "framework/object.h"
#include "platform/font.h"
#include "platform/image.h"

#include <memory>
#include <string>
#include <vector>

class mTResource : public mTObject {
public:
    platform::ImagePtr Image;
    std::vector<platform::FontPtr> ImageFont;  // indexed by pixel size
    std::string Name;
    std::string Path;
};
using mTResourcePtr = std::shared_ptr<mTResource>;

class mTResourceManager : public mTObject {
public:
    std::string Root;  // put before every path when loading
    std::vector<mTResourcePtr> Resourcelist;

    // A new resource, or null (nothing added) when Check(path, name) is 1.
    virtual mTResourcePtr AddLast(const std::string& path, const std::string& name);
    // The animation image of the resource with that path or name (shares the slot with Image).
    virtual platform::ImagePtr AnimImage(const std::string& key, int cellWidth, int cellHeight, int firstCell,
                                         int cellCount, int flags);
    // 1 when a resource has the path, or the name is not empty and a resource has that name.
    virtual byte Check(const std::string& path, const std::string& name);
    // The image of the resource with that path or name, loaded on first use; later calls return
    // the kept image whatever flags they pass. Null when nothing matches or the load failed.
    virtual platform::ImagePtr Image(const std::string& key, int flags);
    // The font of that pixel size, cached by size only (the style of the first request wins).
    virtual platform::FontPtr ImageFont(const std::string& key, int size, int style);

    // The first resource whose path or name equals the key (case matters), else null.
    mTResourcePtr Find(const std::string& key) const;
};
using mTResourceManagerPtr = std::shared_ptr<mTResourceManager>;

inline mTResourceManagerPtr ResourceManager = New<mTResourceManager>();
