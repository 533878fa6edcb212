#pragma once
// The packing behind Texture2D::PackTextures: a binary space-partition tree of atlas areas, and the
// atlas builder that grows the atlas in powers of two, shrinks the images when even the largest atlas
// is too small, and copies DXT blocks directly when every input allows it.

#include <memory>

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Textures/Texture2D.h"

// One area of the atlas: a leaf (free or used) or an area split in two.
struct AtlasNode {
    std::unique_ptr<AtlasNode> first, second;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    bool used = false;

    // The leaf that takes a w x h image (marked used), or null when none fits. Block-aligned splits
    // start the second area on a multiple of 4, so DXT blocks can be copied whole.
    AtlasNode* Insert(bool blockAligned, int w, int h, int padding);
};

// Packs distinct textures (no nulls) into atlas; rectsOut receives one normalized rectangle each.
// textureFlags go to the atlas's InitTexture (the mipmap bit is added when an input has mip levels).
bool PackAtlas(Morva::Texture2D* atlas, int maximumSize, int count, Morva::Texture2D* const* textures, Rectf* rectsOut,
               int padding, int textureFlags);
