#pragma once
// The classes of game/resources/assetbundle/ (asset-bundle families and gatherers), one family of the resource manager
// core's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Pellings {
// A class of this folder joins the list in ResourceAssetBundleClasses.cpp; kClassCount grows with it (checked there).
struct ResourceAssetBundleClasses {
    static constexpr size_t kClassCount = 11;
    static void Register(managed::Image* image);
};
}  // namespace Pellings
