/*
 * Packs several textures into one atlas and reports where each landed as normalized rectangles.
 * PackTextures drops nulls and repeats, then PackAtlas sorts the images by area, places them in an
 * AtlasNode tree and enlarges the atlas or shrinks the images until all fit. Only then is the
 * atlas texture created and filled, either by copying DXT blocks or by blitting pixels. The items
 * point into the tree, so it has to outlive the copying. The atlas itself must not be an input.
 */
#include "Runtime/Textures/TexturePacking.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Textures/Image.h"

namespace {

const int kAtlasMaxShrinkAttempts = 100;
const int kAtlasMinimumMaxSize = 8;

enum AtlasBlockMode { kAtlasNoBlocks = 0, kAtlasDXT1Blocks = 1, kAtlasDXT5Blocks = 2 };

// Sorting moves the items around, so index remembers which output rectangle belongs to each. The
// width and height are the packed size, which may be smaller than the texture. The node is owned
// by the tree in PackAtlas and is valid only until that tree is rebuilt.
struct AtlasPackItem {
    Morva::Texture2D* texture = nullptr;
    int index = 0;  // position in the caller's list
    int width = 0, height = 0;
    AtlasNode* node = nullptr;
};

// Gives 1 for zero or negative input and stops at 2^30, since one more doubling would overflow an
// int.
int AtlasNextPowerOfTwo(int64_t v) {
    int p = 1;
    while (p < v && p < (1 << 30)) p <<= 1;
    return p;
}

// Each side is halved on its own, so the aspect ratio can change. With a maximum of 1024, 3000
// becomes 1500 and then 750. The reduced flag is only ever set, never cleared, so one flag
// collects the result over all images.
int AtlasReduceToMaximum(int size, int maximum, bool& reduced) {
    // Stops at a size of 9 or less: the maximum is at least 8, so such a size is shrunk by the
    // attempts below instead.
    while (size > maximum && size > 9) {
        size /= 2;
        reduced = true;
    }
    return size;
}

bool AtlasDeviceSamples(TextureFormat format) { return GetGraphicsCaps().supportsTextureFormat[format]; }

// Copies the texture's levels block by block into the DXT atlas.
void CopyAtlasBlocks(Morva::Texture2D* atlas, const AtlasPackItem& item, AtlasBlockMode mode) {
    Morva::Texture2D* texture = item.texture;
    if (texture->GetRawImageData() == nullptr) {
        ErrorString(
            FormatString("Could not read texture data for texture '%s'. Make sure that Read/Write access is "
                         "enabled in the texture importer advanced settings\n",
                         texture->GetName()));
        return;
    }
    const TextureFormat sourceFormat = texture->GetTextureFormat();
    const TextureFormat atlasFormat = atlas->GetTextureFormat();
    // A 4x4 block takes 8 bytes in DXT1 and 16 in DXT5; this is the atlas's block size, which can
    // differ from the source's.
    const size_t blockBytes = mode == kAtlasDXT1Blocks ? 8 : 16;
    const int levels = std::min(texture->CountDataMipmaps(), atlas->CountDataMipmaps());
    int x = int(item.node->x), y = int(item.node->y);
    int nodeWidth = int(item.node->width), nodeHeight = int(item.node->height);
    int w = item.width, h = item.height;
    int atlasWidth = atlas->GetDataWidth(), atlasHeight = atlas->GetDataHeight();
    // The smaller of the real buffer and the calculated image size bounds the reads below, and a
    // negative calculated size counts as 0.
    const size_t sourceSize =
        std::min(texture->GetRawImageDataSize(), size_t(std::max(0, texture->GetCompleteImageSize())));
    for (int level = 0; level < levels; ++level) {
        // The texture's own level sizes locate its data; the copy never leaves its level or the atlas.
        const int sourceWidth = std::max(1, texture->GetDataWidth() >> level);
        const int sourceHeight = std::max(1, texture->GetDataHeight() >> level);
        const size_t sourceOffset = size_t(
            uint32_t(CalculateMipMapOffset(texture->GetDataWidth(), texture->GetDataHeight(), sourceFormat, level)));
        const size_t atlasOffset =
            size_t(uint32_t(CalculateMipMapOffset(atlas->GetDataWidth(), atlas->GetDataHeight(), atlasFormat, level)));
        const size_t atlasRow = blockBytes * size_t((atlasWidth + 3) / 4);
        // Stops before a level that would reach past the atlas or start beyond the source data.
        // The minimum of 4 is there because even a 1x1 or 2x2 level is stored as a whole block.
        if (x + sourceWidth > std::max(atlasWidth, 4) || y + sourceHeight > std::max(atlasHeight, 4) ||
            sourceOffset >= sourceSize)
            break;
        // Positions are in texels and blocks cover 4x4 of them, hence the divisions. In level 0 of
        // a 64-wide DXT1 atlas a block row is 8 * 16 = 128 bytes, so x = 8, y = 4 lies at 128 * 1
        // + 8 * 2 = 144.
        uint8_t* destination =
            atlas->GetRawImageData() + atlasOffset + atlasRow * size_t(y / 4) + blockBytes * size_t(x / 4);
        const uint8_t* source = texture->GetRawImageData() + sourceOffset;
        if (sourceFormat == atlasFormat) {
            CopyCompressedImage(atlasFormat, source, sourceSize - sourceOffset, sourceWidth, sourceHeight, destination,
                                atlasWidth, atlasHeight - y, false);
        } else {
            // A DXT1 source going into a DXT5 atlas is converted block by block. The converter is
            // not given the source length, so the whole level is checked first, at 8 bytes per
            // source block.
            const size_t needed = 8 * size_t((sourceWidth + 3) / 4) * size_t((sourceHeight + 3) / 4);
            if (needed > sourceSize - sourceOffset) break;
            ConvertDXT1BlocksToDXT5(source, sourceWidth, sourceHeight, destination, atlasWidth);
        }
        // An area under 8 texels would halve to less than one block and start sharing blocks with
        // its neighbours. The remaining levels keep the zeros PackAtlas wrote.
        if (nodeWidth < 8 || nodeHeight < 8) break;
        x /= 2;
        y /= 2;
        nodeWidth = std::max(4, nodeWidth / 2);
        nodeHeight = std::max(4, nodeHeight / 2);
        w = std::max(4, w / 2);
        h = std::max(4, h / 2);
        atlasWidth = std::max(4, atlasWidth / 2);
        atlasHeight = std::max(4, atlasHeight / 2);
        // Blocks can only be placed at multiples of 4. An image at x = 12 is copied at level 0,
        // but its level 1 position would be 6, so it stops there.
        if (x % 4 != 0 || y % 4 != 0) break;
    }
}

// Blits the texture's levels into the uncompressed atlas, scaled to its packed size.
void BlitAtlasImages(Morva::Texture2D* atlas, const AtlasPackItem& item, int padding) {
    Morva::Texture2D* texture = item.texture;
    const int levels = std::min(texture->CountDataMipmaps(), atlas->CountDataMipmaps());
    int x = int(item.node->x), y = int(item.node->y);
    int nodeWidth = int(item.node->width), nodeHeight = int(item.node->height);
    int w = item.width, h = item.height;
    for (int level = 0; level < levels; ++level) {
        ImageReference atlasLevel;
        if (!atlas->GetWriteImageReference(&atlasLevel, 0, level)) break;
        // The padding is kept at full width on each level, so the image may have to give way. A
        // 64-wide image with padding 2 has a 66-wide area; at level 1 the area is 33 and the image
        // 32, so it is drawn 33 - 2 = 31 wide.
        const int dw = std::max(1, std::min(nodeWidth - padding, w)),
                  dh = std::max(1, std::min(nodeHeight - padding, h));
        ImageReference destination = atlasLevel.GetSubImage(x, y, dw, dh);
        ImageReference source;
        if (texture->GetWriteImageReference(&source, 0, level)) {
            // Equal sizes are copied unchanged; an image that was shrunk to fit, or narrowed by
            // the padding above, is filtered instead.
            const bool same =
                source.GetWidth() == destination.GetWidth() && source.GetHeight() == destination.GetHeight();
            destination.BlitImage(source, same ? kBlitCopy : kBlitBilinear);
        } else {
            // Compressed or without a CPU copy: decode level 0 at the packed size of this level.
            Morva::Image decoded(std::max(1, w), std::max(1, h), kTexFormatRGBA32);
            // When extraction fails, the area is left at zero and the loop goes on, so the pack
            // still succeeds without this image.
            if (texture->ExtractImage(&decoded, 0)) {
                const bool same =
                    decoded.GetWidth() == destination.GetWidth() && decoded.GetHeight() == destination.GetHeight();
                destination.BlitImage(decoded, same ? kBlitCopy : kBlitBilinear);
            }
        }
        x /= 2;
        y /= 2;
        nodeWidth /= 2;
        nodeHeight /= 2;
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
}

}  // namespace

AtlasNode* AtlasNode::Insert(bool blockAligned, int w, int h, int padding) {
    // An area that has been split no longer holds an image itself. The second half is tried only
    // when the first has no room, which fills early gaps before opening new space.
    if (first) {
        if (AtlasNode* found = first->Insert(blockAligned, w, h, padding)) return found;
        return second->Insert(blockAligned, w, h, padding);
    }
    if (used) return nullptr;
    const float pad = float(padding);
    // Padding is required once per axis, and the half texel absorbs float rounding. A 64-wide
    // image fits a 64-wide area without padding, but with padding 2 it does not, as 62.5 is below
    // 64.
    if (width - pad + 0.5f < float(w) || height - pad + 0.5f < float(h)) return nullptr;
    const float dw = width - float(w), dh = height - float(h);
    // The area is taken whole when the space left over is too small to be worth splitting: up to
    // twice the padding on both axes, or less than one block in block mode.
    if ((dw <= 2.0f * pad && dh <= 2.0f * pad) || (blockAligned && dw < 4.0f && dh < 4.0f)) {
        used = true;
        return this;
    }
    first = std::make_unique<AtlasNode>();
    second = std::make_unique<AtlasNode>();
    // The cut goes across the axis with more space left, which keeps the larger remainder in one
    // piece. A 64x32 image in an empty 256x256 area without padding leaves 192 and 224, so it is
    // cut into 256x32 and 256x224; the recursion then cuts 64x32 off the first.
    if (dw > dh) {
        int split = int(float(w) + pad);
        // Only the start of the second area is rounded up. For a 30-wide image without padding the
        // first area stays 30 wide and the second begins at 32.
        if (blockAligned) split = (split + 3) & ~3;
        *first = AtlasNode{nullptr, nullptr, x, y, float(w) + pad, height, false};
        *second = AtlasNode{nullptr, nullptr, x + float(split), y, width - float(split), height, false};
    } else {
        int split = int(float(h) + pad);
        if (blockAligned) split = (split + 3) & ~3;
        *first = AtlasNode{nullptr, nullptr, x, y, width, float(h) + pad, false};
        *second = AtlasNode{nullptr, nullptr, x, y + float(split), width, height - float(split), false};
    }
    return first->Insert(blockAligned, w, h, padding);
}

// Texture pointers are used without a null check. A false result means that the images did not fit
// after repeated shrinking or that the atlas could not be created; rectsOut may already be filled
// in the second case.
bool PackAtlas(Morva::Texture2D* atlas, int maximumSize, int count, Morva::Texture2D* const* textures, Rectf* rectsOut,
               int padding, int textureFlags) {
    maximumSize = std::max(maximumSize, kAtlasMinimumMaxSize);
    std::vector<AtlasPackItem> items(size_t(std::max(count, 0)));
    bool reduced = false, allDXT1 = true, allDXT = true, anyDXT5 = false, anyMips = false, allMips = true;
    bool all16Bit = true;
    for (int i = 0; i < count; ++i) {
        AtlasPackItem& item = items[size_t(i)];
        item.texture = textures[i];
        item.index = i;
        item.width = AtlasReduceToMaximum(item.texture->GetDataWidth(), maximumSize, reduced);
        item.height = AtlasReduceToMaximum(item.texture->GetDataHeight(), maximumSize, reduced);
        const TextureFormat format = item.texture->GetTextureFormat();
        allDXT1 = allDXT1 && format == kTexFormatDXT1;
        allDXT = allDXT && (format == kTexFormatDXT1 || format == kTexFormatDXT5);
        anyDXT5 = anyDXT5 || format == kTexFormatDXT5;
        all16Bit = all16Bit && (format == kTexFormatARGB4444 || format == kTexFormatRGBA4444);
        const bool mips = item.texture->HasMipMap();
        anyMips = anyMips || mips;
        allMips = allMips && mips;
    }
    // DXT1 inputs alone keep DXT1, and a mix with DXT5 becomes DXT5, since DXT1 blocks can be
    // converted to it.
    AtlasBlockMode blockMode = allDXT1 ? kAtlasDXT1Blocks : (allDXT && anyDXT5 ? kAtlasDXT5Blocks : kAtlasNoBlocks);
    // Blocks cannot be rescaled, so a reduced image rules out block copying. So does a mix of
    // textures with and without mip levels, because the block path only copies levels the source
    // has.
    if (reduced || (anyMips && !allMips)) blockMode = kAtlasNoBlocks;

    // Largest first: big images placed early leave the small ones to fill the gaps.
    std::stable_sort(items.begin(), items.end(), [](const AtlasPackItem& a, const AtlasPackItem& b) {
        // Areas are compared in 64 bits so that large sides do not overflow, and the stable sort
        // keeps equal areas in the caller's order.
        return int64_t(a.width) * a.height > int64_t(b.width) * b.height;
    });

    int64_t total = 0;
    for (const AtlasPackItem& item : items) total += int64_t(item.width) * item.height;
    // Starts from a near-square guess by total area. Three 256x256 images cover 196608 texels with
    // a root of 443, so the width is 512, and 196608 / 512 = 384 rounds up to a height of 512.
    // Padding is not counted; the loop below makes up for it.
    int width = std::min(maximumSize, AtlasNextPowerOfTwo(int64_t(std::floor(std::sqrt(double(total))))));
    int height = std::min(maximumSize, AtlasNextPowerOfTwo(total / width));

    AtlasNode root;
    int shrinkCount = 0;
    for (;;) {
        // Each try starts with an empty tree, which destroys the old nodes. Node pointers from a
        // failed try are stale, and only a try that placed all items leaves the loop.
        root = AtlasNode{nullptr, nullptr, 0.0f, 0.0f, float(width), float(height), false};
        bool fits = true;
        for (AtlasPackItem& item : items) {
            item.node = root.Insert(blockMode != kAtlasNoBlocks, item.width, item.height, padding);
            if (item.node == nullptr) {
                fits = false;
                break;
            }
        }
        if (fits) break;
        if (width == maximumSize && height == maximumSize) {
            for (AtlasPackItem& item : items)
                if (item.width >= 5 && item.height >= 5) {
                    // Both sides drop to three quarters, so 100 becomes 75 and then 56. Images
                    // with a side under 5 stay as they are. The pixels now need scaling, which is
                    // why block mode is switched off.
                    item.width = item.width * 3 / 4;
                    item.height = item.height * 3 / 4;
                }
            blockMode = kAtlasNoBlocks;
            if (++shrinkCount >= kAtlasMaxShrinkAttempts) return false;
        } else if (width == maximumSize) {
            // Growth stops at the maximum even when a caller's maximum is not a power of two.
            height = std::min(maximumSize, height * 2);
        } else if (height == maximumSize) {
            width = std::min(maximumSize, width * 2);
        } else if (width >= height) {
            // The shorter side grows, and height goes first on a tie: 512x512 becomes 512x1024 and
            // then 1024x1024.
            height = std::min(maximumSize, height * 2);
        } else {
            width = std::min(maximumSize, width * 2);
        }
    }

    const float atlasWidth = float(width), atlasHeight = float(height);
    for (const AtlasPackItem& item : items) {
        const float x = item.node->x, y = item.node->y;
        // The rectangle covers the image without its padding and goes to the caller's position,
        // not the sorted one. A 64-wide image at x = 128 in a 512-wide atlas gets x 0.25 and width
        // 0.125.
        rectsOut[item.index] =
            Rectf(x / atlasWidth, y / atlasHeight, (x + float(item.width)) / atlasWidth - x / atlasWidth,
                  (y + float(item.height)) / atlasHeight - y / atlasHeight);
    }

    // ARGB32 is the fallback. A 16-bit format is kept only if all inputs are 16-bit and the device
    // can sample it, with ARGB4444 preferred.
    TextureFormat format = kTexFormatARGB32;
    if (blockMode == kAtlasDXT1Blocks)
        format = kTexFormatDXT1;
    else if (blockMode == kAtlasDXT5Blocks)
        format = kTexFormatDXT5;
    else if (all16Bit && count > 0 && AtlasDeviceSamples(kTexFormatARGB4444))
        format = kTexFormatARGB4444;
    else if (all16Bit && count > 0 && AtlasDeviceSamples(kTexFormatRGBA4444))
        format = kTexFormatRGBA4444;
    if (!atlas->InitTexture(width, height, format, textureFlags | (anyMips ? kTexInitMipmaps : 0), 1)) return false;
    if (atlas->GetRawImageData() == nullptr) return false;
    // Padding and unused areas are not written by the copies below, so without this they would
    // hold whatever the new block contained.
    std::memset(atlas->GetRawImageData(), 0, atlas->GetRawImageDataSize());
    for (const AtlasPackItem& item : items) {
        if (blockMode != kAtlasNoBlocks)
            CopyAtlasBlocks(atlas, item, blockMode);
        else
            BlitAtlasImages(atlas, item, padding);
    }
    return true;
}

// Null entries get an empty rectangle and repeats share one: for A, null, A, B only A and B are
// packed, with the indices 0, -1, 0, 1. With nulls only, nothing is packed, but apply still acts
// on the atlas as it stands.
bool Morva::Texture2D::PackTextures(Morva::Texture2D* atlas, int maximumSize, int count,
                                    Morva::Texture2D* const* textures, Rectf* rectsOut, int padding, bool apply,
                                    bool makeNoLongerReadable) {
    if (atlas == nullptr || count < 0) return false;
    maximumSize = std::min(maximumSize, GetGraphicsCaps().maxTextureSize);
    std::vector<Morva::Texture2D*> distinct;
    std::vector<int> distinctIndex(size_t(count), -1);
    for (int i = 0; i < count; ++i) {
        Morva::Texture2D* texture = textures[i];
        if (texture == nullptr) {
            rectsOut[i] = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
            continue;
        }
        auto found = std::find(distinct.begin(), distinct.end(), texture);
        // The position is taken before push_back, which may reallocate the list and invalidate the
        // iterator. For a new texture, end minus begin is exactly the slot it is about to get.
        distinctIndex[size_t(i)] = int(found - distinct.begin());
        if (found == distinct.end()) distinct.push_back(texture);
    }
    if (!distinct.empty()) {
        // Making the atlas frees its old pixels, which the copy would still read.
        if (std::find(distinct.begin(), distinct.end(), atlas) != distinct.end()) {
            ErrorStringObject("PackTextures: the atlas can not be one of the textures it packs",
                              atlas->GetInstanceID());
            return false;
        }
        // Packing writes to a temporary list, so a failure leaves the caller's rectangles for
        // non-null textures untouched.
        std::vector<Rectf> distinctRects(distinct.size());
        if (!PackAtlas(atlas, maximumSize, int(distinct.size()), distinct.data(), distinctRects.data(), padding,
                       apply ? 0 : kTexInitKeepPreviousBlock))
            return false;
        for (int i = 0; i < count; ++i)
            if (distinctIndex[size_t(i)] >= 0) rectsOut[i] = distinctRects[size_t(distinctIndex[size_t(i)])];
    }
    if (apply) {
        if (makeNoLongerReadable) {
            atlas->SetIsReadable(false);
            atlas->SetIsUnreloadable(false);
        }
        // A compressed atlas is left out and keeps the levels copied block by block. The mip
        // levels have to be final before the AwakeAfterLoad call that follows.
        if (!IsCompressedTextureFormat(atlas->GetTextureFormat())) atlas->RebuildMipMap();
        atlas->AwakeAfterLoad(0);
    }
    return true;
}
