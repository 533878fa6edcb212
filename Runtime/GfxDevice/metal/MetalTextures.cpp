// Textures and samplers of the Metal device: a record per texture ID (the texture and its sampling
// settings), uploads that convert what the GPU cannot take, and samplers shared by equal settings.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/TextureFormat.h"
#include "platform/metal/Metal.h"

namespace {
// Pixel format of an upload and the format its data is converted to first.
struct MetalUploadFormat {
    // Both fields have to agree: the data, once in the conversion format, must have the memory
    // layout pixelFormat expects. When conversion equals the source format, the data is uploaded
    // unchanged.
    mtl::PixelFormat pixelFormat;
    TextureFormat conversion;
};

// Formats the GPU takes directly go through same(), which keeps the data as it is; the others name
// a format to convert to. Where s is added, sRGB selects the enum value that follows the linear
// one. RGB24 with sRGB, for example, gives 70 + 1 = 71 and is converted to RGBA32 first. Cases
// without s ignore the sRGB request.
MetalUploadFormat GetMetalUploadFormat(int format, bool sRGB) {
    const uint64_t s = sRGB ? 1 : 0;
    auto same = [format](uint64_t pixel) { return MetalUploadFormat{mtl::PixelFormat(pixel), TextureFormat(format)}; };
    switch (format) {
        case kTexFormatAlpha8:
            return same(1);
        case kTexFormatARGB4444:
            return MetalUploadFormat{mtl::PixelFormatABGR4Unorm, kTexFormatRGBA4444};
        case kTexFormatRGB24:
        case kTexFormatARGB32:
        case kTexFormatBGR24:
            return MetalUploadFormat{mtl::PixelFormat(70 + s), kTexFormatRGBA32};
        case kTexFormatRGBA32:
            return same(70 + s);
        case kTexFormatARGBFloat:
            return same(125);
        case kTexFormatRGB565:
            return same(40);
        case kTexFormatR16:
            return same(20);
        case kTexFormatRGBA4444:
            return same(42);
        case kTexFormatBGRA32:
            return same(80 + s);
        case kTexFormatRGBAHalf:
            return same(115);
        case 30:
            return same(160 + s);
        case 31:
            return same(164 + s);
        case 32:
            return same(162 + s);
        case 33:
            return same(166 + s);
        case 41:
            return same(170);
        case 42:
            return same(172);
        case 43:
            return same(174);
        case 44:
            return same(176);
        case 45:
            return same(180 + s);
        case 46:
            return same(182 + s);
        case 47:
            return same(178 + s);
        default:
            // An unknown format ends as pixel format 0, Metal's invalid value, and
            // MakeMetalTexture then returns no texture.
            return same(0);
    }
}

// Every texture ID that has a record of this device, so the device's end releases them all.
std::vector<int> s_MetalTextureIDs;

// Made on first use or by the initialize callback, whichever comes first; the null test lets both
// run without making two pools.
MetalTextureRecordPool* s_MetalTextureRecordPool = nullptr;
void CreateMetalTextureRecordPool() {
    if (s_MetalTextureRecordPool == nullptr) s_MetalTextureRecordPool = new MetalTextureRecordPool();
}
void DestroyMetalTextureRecordPool() {
    delete s_MetalTextureRecordPool;
    // Reset so that a later GetMetalTextureRecordPool makes a new pool and does not return the
    // deleted one.
    s_MetalTextureRecordPool = nullptr;
}

// A page: 255 cells, then the next page, the first free cell and the free count.
constexpr size_t kMetalRecordNextOffset = 255 * 16;
// With 8-byte pointers the next-page pointer is at byte 4080, the first free cell at 4088 and the
// free count at 4089. One byte is enough for each of the last two, because a page has 255 cells.
constexpr size_t kMetalRecordFirstFreeOffset = kMetalRecordNextOffset + sizeof(void*);
constexpr size_t kMetalRecordFreeCountOffset = kMetalRecordFirstFreeOffset + 1;
static_assert(kMetalRecordFreeCountOffset < MetalTextureRecordPool::kPageSize, "the page header fits its page");
uint8_t*& MetalRecordPageNext(uint8_t* page) { return *reinterpret_cast<uint8_t**>(page + kMetalRecordNextOffset); }
uint8_t& MetalRecordPageFirstFree(uint8_t* page) { return page[kMetalRecordFirstFreeOffset]; }
uint8_t& MetalRecordPageFreeCount(uint8_t* page) { return page[kMetalRecordFreeCountOffset]; }

// Textures the device made are on record as external allocations under their own address.
void AccountMetalTexture(mtl::Texture* texture, uint64_t bytes) {
    if (texture != nullptr)
        RegisterExternalAllocation(reinterpret_cast<uintptr_t>(texture), bytes, uintptr_t(MemoryLabel::Texture),
                                   __FILE__, __LINE__);
}
// Any texture a record lets go of leaves the record (unregistering one never registered is harmless),
// so a later texture at the same address is not taken for a second registration.
void ReleaseMetalTexture(mtl::Texture*& texture) {
    // Clearing the caller's pointer makes a second call harmless. The allocation entry goes before
    // the reference does, since the address may be reused once the texture is gone.
    if (texture == nullptr) return;
    UnregisterExternalAllocation(reinterpret_cast<uintptr_t>(texture), __FILE__, __LINE__);
    mtl::release(texture);
    texture = nullptr;
}
// Estimates the size for the memory records. A full mip chain adds 1/4 + 1/16 + ..., about a
// third, hence 1.33. Layers are the faces of a cube or the slices of a volume: 1000 bytes in 6
// layers count as 6000 without mips.
uint64_t MetalTextureAccountedBytes(int width, int height, int format, int levels, int layers) {
    double bytes = double(CalculateImageSizeMetal(width, height, TextureFormat(format))) * double(std::max(1, layers));
    return uint64_t(levels > 1 ? bytes * 1.33 : bytes);
}

// The record was built by placement new in a pool cell, so its destructor is called by hand and
// the cell goes back to the pool; delete would be wrong here. The ID map is not changed, so
// callers also have to remove the ID.
void FreeMetalTextureRecord(MetalTextureRecord* record) {
    if (record == nullptr) return;
    ReleaseMetalTexture(record->texture);
    record->~MetalTextureRecord();
    GetMetalTextureRecordPool().Free(record);
}
bool IsMetalPVRTCFormat(int format) { return format >= 30 && format <= 33; }

// The map stores the record's address as the native texture value. An ID without an entry gives
// null, which the callers test for.
MetalTextureRecord* FindMetalTextureRecord(int textureID) {
    return reinterpret_cast<MetalTextureRecord*>(TextureIdMap::QueryNativeTexture(textureID));
}

// Writes one level (or one depth slice of a 3D level) of source data, converting it first when the
// GPU takes another format. sourceSize is what the caller still has; a short source writes nothing.
bool UploadMetalTextureLevel(const uint8_t* data, size_t sourceSize, int format, int width, int height,
                             mtl::Texture* texture, TextureFormat conversion, int level, int slice, int depthIndex) {
    TextureFormat source = TextureFormat(format);
    // Checked before anything is read. It also protects the callers, which subtract this size from
    // an unsigned remainder after a successful upload; a larger level would wrap it around.
    size_t imageBytes = size_t(CalculateImageSize(width, height, source));
    if (imageBytes > sourceSize) return false;
    uint64_t rowBytes = uint64_t(CalculateImageSize(width, 1, source));
    const uint8_t* bytes = data;
    std::vector<uint8_t> converted;
    if (conversion != source) {
        // Both the buffer and its row stride follow the new format. A 4 x 2 RGB24 level has rows
        // of 12 bytes and 24 in all; as RGBA32 it has rows of 16 and 32 in all.
        converted.resize(size_t(CalculateImageSize(width, height, conversion)));
        uint64_t convertedRow = uint64_t(CalculateImageSize(width, 1, conversion));
        // The cast only satisfies ImageReference's constructor; this image is the source of the
        // blit.
        ImageReference from(width, height, int(rowBytes), source, const_cast<uint8_t*>(data));
        ImageReference to(width, height, int(convertedRow), conversion, converted.data());
        to.BlitImage(from);
        bytes = converted.data();
        rowBytes = convertedRow;
        imageBytes = converted.size();
    }
    // Metal wants zero for both strides with PVRTC data, whose blocks are not stored in rows.
    if (IsMetalPVRTCFormat(conversion)) rowBytes = imageBytes = 0;
    // A volume layer is chosen by the region's z origin and a cube face by the slice argument, so
    // at most one of depthIndex and slice is nonzero in the calls made here.
    mtl::Region region{{0, 0, uint64_t(depthIndex)}, {uint64_t(width), uint64_t(height), 1}};
    mtl::replaceRegion(texture, region, uint64_t(level), uint64_t(slice), bytes, rowBytes, imageBytes);
    return true;
}

// Returns a texture the caller owns, or null when the descriptor cannot be allocated or the pixel
// format is invalid. Depth and level counts below 1 are raised to 1.
mtl::Texture* MakeMetalTexture(mtl::TextureType type, mtl::PixelFormat pixelFormat, int width, int height, int depth,
                               int levels) {
    auto* descriptor = static_cast<mtl::TextureDescriptor*>(mtl::allocInit(GetMetalClasses().textureDescriptor));
    if (descriptor == nullptr) return nullptr;
    descriptor->textureType = type;
    descriptor->pixelFormat = pixelFormat;
    descriptor->width = uint64_t(width);
    descriptor->height = uint64_t(height);
    descriptor->depth = uint64_t(std::max(1, depth));
    descriptor->arrayLength = 1;
    descriptor->mipmapLevelCount = uint64_t(std::max(1, levels));
    mtl::Texture* texture = pixelFormat != mtl::PixelFormatInvalid
                                ? mtl::newTextureWithDescriptor(GetMetalModuleState().device, descriptor)
                                : nullptr;
    mtl::release(descriptor);
    return texture;
}

// The ID's record with a texture of that shape; an existing texture of another size, format or level
// count is replaced, since writing levels it does not have would be lost or out of bounds.
MetalTextureRecord* PrepareMetalTextureRecord(int textureID, mtl::TextureType type, mtl::PixelFormat pixelFormat,
                                              int width, int height, int depth, int levels, uint64_t accountedBytes) {
    // Creates the record on the first upload and enters it in both the ID map and the device's
    // list. Both are needed: lookups use the map, and ReleaseMetalTextures walks the list.
    MetalTextureRecord* record = FindMetalTextureRecord(textureID);
    if (record == nullptr) {
        record = MetalTextureRecord::Create(nullptr);
        TextureIdMap::UpdateTexture(textureID, reinterpret_cast<intptr_t>(record));
        s_MetalTextureIDs.push_back(textureID);
    }
    mtl::Texture* texture = record->texture;
    // A texture that matches in every respect is kept, and the new data is written over it.
    // Otherwise the old one is released and its contents are lost, so the caller has to upload all
    // levels again.
    bool fits = texture != nullptr && texture->textureType == type && texture->pixelFormat == pixelFormat &&
                texture->width == uint64_t(width) && texture->height == uint64_t(height) &&
                texture->depth == uint64_t(std::max(1, depth)) && texture->mipmapLevelCount == uint64_t(levels);
    if (!fits) {
        ReleaseMetalTexture(record->texture);
        record->texture = MakeMetalTexture(type, pixelFormat, width, height, depth, levels);
        AccountMetalTexture(record->texture, accountedBytes);
    }
    return record;
}
}  // namespace

const MetalTextureRecord* GfxDeviceMetal::FindTexture(int textureID) const { return FindMetalTextureRecord(textureID); }

// The pointer is borrowed: no reference is added, and it can be released when the ID's texture is
// replaced or deleted.
void* GfxDeviceMetal::GetNativeTexturePointer(int textureID) {
    MetalTextureRecord* record = FindMetalTextureRecord(textureID);
    return record != nullptr ? record->texture : nullptr;
}

// Uploads a 2D texture whose levels follow each other in data, largest first. Leading levels can
// be passed over, by request or because they exceed the device's limit, and the first level kept
// becomes level 0 of the texture. A color space of 1 selects the sRGB pixel format.
void GfxDeviceMetal::UploadTexture2D(int textureID, int dimension, const uint8_t* data, size_t dataSize, int width,
                                     int height, int format, int mipCount, uint32_t, int skipMipLevels, int,
                                     int colorSpace) {
    if (data == nullptr || width <= 0 || height <= 0) return;
    mipCount = std::max(1, mipCount);
    TextureFormat source = TextureFormat(format);
    // The skip count leaves at least one level, and the loop below lowers it until both sides stay
    // at 8 or more. For 64 x 16 and a request of 3, heights 2 and 4 are too small and 8 is enough,
    // so one level is skipped.
    int skip = std::clamp(skipMipLevels, 0, mipCount - 1);
    while (skip >= 1 && ((width >> skip) < 8 || (height >> skip) < 8)) --skip;
    auto skipLevel = [&]() -> bool {
        // Moves past one level in the data and halves the size, with 1 as the lower bound. It
        // fails before changing anything if the data ends inside the level, and the upload is then
        // abandoned with the old texture still in place.
        size_t size = size_t(CalculateImageSize(width, height, source));
        if (size > dataSize) return false;
        data += size;
        dataSize -= size;
        width = std::max(1, width >> 1);
        height = std::max(1, height >> 1);
        return true;
    };
    int skipped = 0;
    for (; skipped < skip; ++skipped)
        if (!skipLevel()) return;
    int maxSize = GetGraphicsCaps().maxTextureSize;
    // Goes on from the levels already skipped and stops at the last one. With a limit of 4096, a
    // texture of 8192 x 8192 loses its top level and starts at 4096 x 4096.
    while (skipped < mipCount - 1 && (width > maxSize || height > maxSize)) {
        if (!skipLevel()) return;
        ++skipped;
    }
    // Even the smallest level is too large, so the ID gets a single 1 x 1 pixel in place of its
    // image. The nested call has one level and nothing to skip, so it does not come back here.
    if (width > maxSize || height > maxSize) {
        static const uint8_t kFallback[4] = {255, 128, 128, 255};
        UploadTexture2D(textureID, dimension, kFallback, sizeof(kFallback), 1, 1, kTexFormatARGB32, 1, 0, 0, 0, 0);
        return;
    }
    // Counts only the levels that are left: 14 levels with one skipped create a texture of 13.
    int levels = mipCount - skipped;
    MetalUploadFormat upload = GetMetalUploadFormat(format, colorSpace == 1);
    MetalTextureRecord* record =
        PrepareMetalTextureRecord(textureID, mtl::TextureType2D, upload.pixelFormat, width, height, 1, levels,
                                  MetalTextureAccountedBytes(width, height, format, levels, 1));
    for (int level = 0; level < levels; ++level) {
        int w = std::max(1, width >> level), h = std::max(1, height >> level);
        if (!UploadMetalTextureLevel(data, dataSize, format, w, h, record->texture, upload.conversion, level, 0, 0)) {
            ErrorString("Metal: texture data is shorter than its levels; the remaining levels are not uploaded");
            return;
        }
        size_t size = size_t(CalculateImageSize(w, h, source));
        // The advance uses the source format's size, not the converted one, because data still
        // points at the caller's bytes. The upload has just checked that this many remain, so the
        // subtraction cannot wrap.
        data += size;
        dataSize -= size;
    }
}

// Changes a rectangle of an existing texture; it does not create or resize one. An unknown ID, an
// ID without a texture, or data shorter than the rectangle leaves everything as it was.
void GfxDeviceMetal::UploadTextureSubData2D(int textureID, const uint8_t* data, size_t dataSize, int mipLevel, int x,
                                            int y, int width, int height, int format) {
    MetalTextureRecord* record = FindMetalTextureRecord(textureID);
    if (record == nullptr || record->texture == nullptr || data == nullptr || width <= 0 || height <= 0) return;
    TextureFormat source = TextureFormat(format);
    if (size_t(CalculateImageSize(width, height, source)) > dataSize) return;
    // Only the conversion is used from this answer. The pixel format was settled when the texture
    // was created, so passing false for sRGB makes no difference here.
    MetalUploadFormat upload = GetMetalUploadFormat(format, false);
    const uint8_t* bytes = data;
    uint64_t rowBytes = uint64_t(GetTextureFormatRowBytes(width, source));
    std::vector<uint8_t> converted;
    if (upload.conversion != source) {
        uint64_t convertedRow = uint64_t(GetTextureFormatRowBytes(width, upload.conversion));
        converted.resize(size_t(convertedRow) * size_t(height));
        ImageReference from(width, height, int(rowBytes), source, const_cast<uint8_t*>(data));
        ImageReference to(width, height, int(convertedRow), upload.conversion, converted.data());
        to.BlitImage(from);
        bytes = converted.data();
        rowBytes = convertedRow;
    }
    mtl::Region region{{uint64_t(std::max(0, x)), uint64_t(std::max(0, y)), 0}, {uint64_t(width), uint64_t(height), 1}};
    mtl::replaceRegion(record->texture, region, uint64_t(std::max(0, mipLevel)), bytes, rowBytes);
}

// The six faces lie faceDataSize bytes apart in data, each with its own mip chain starting at the
// largest level. All faces go into one cube texture, with the face number as the slice.
void GfxDeviceMetal::UploadTextureCube(int textureID, const uint8_t* data, size_t dataSize, int faceDataSize, int size,
                                       int format, int mipCount, uint32_t, int colorSpace) {
    if (data == nullptr || size <= 0 || faceDataSize <= 0) return;
    TextureFormat source = TextureFormat(format);
    // Levels smaller than the format's minimum size are left out. With a minimum of 16, whose
    // chain 16, 8, 4, 2, 1 has five levels, a 128 cube with 8 levels keeps 8 - 5 + 1 = 4: sizes
    // 128, 64, 32 and 16. A chain shorter than the minimum's still gets one level.
    int minimum = format == 32 || format == 33 ? 16 : GetTextureFormatMinimumSize(source);
    int minimumLevels = CalculateMipLevelCount(std::max(1, minimum), std::max(1, minimum), 1);
    int levels = mipCount < minimumLevels ? 1 : mipCount - minimumLevels + 1;
    MetalUploadFormat upload = GetMetalUploadFormat(format, colorSpace == 1);
    MetalTextureRecord* record =
        PrepareMetalTextureRecord(textureID, mtl::TextureTypeCube, upload.pixelFormat, size, size, 1, levels,
                                  MetalTextureAccountedBytes(size, size, format, levels, 6));
    for (int face = 0; face < 6; ++face) {
        // Tested for each face before its pointer is formed, so the faces already complete stay
        // uploaded when a later one is missing.
        if (size_t(face + 1) * size_t(faceDataSize) > dataSize) {
            ErrorString("Metal: cube map data is shorter than its six faces");
            return;
        }
        const uint8_t* faceData = data + size_t(face) * size_t(faceDataSize);
        // Each face has its own byte budget, so its levels cannot run into the next face's data. A
        // face that is too short ends its own loop and the next face still starts at its proper
        // place.
        size_t remaining = size_t(faceDataSize);
        for (int level = 0; level < levels; ++level) {
            int levelSize = std::max(1, size >> level);
            if (!UploadMetalTextureLevel(faceData, remaining, format, levelSize, levelSize, record->texture,
                                         upload.conversion, level, face, 0))
                break;
            size_t bytes = size_t(CalculateImageSize(levelSize, levelSize, source));
            faceData += bytes;
            remaining -= bytes;
        }
    }
}

// The data holds the whole of level 0, slice by slice, then level 1 and so on. Depth is halved
// together with width and height, so a volume of depth 4 with three levels needs 4 + 2 + 1 = 7
// slices.
void GfxDeviceMetal::UploadTexture3D(int textureID, const uint8_t* data, size_t dataSize, int width, int height,
                                     int depth, int format, int mipCount, uint32_t) {
    if (data == nullptr || width <= 0 || height <= 0 || depth <= 0) return;
    mipCount = std::max(1, mipCount);
    MetalUploadFormat upload = GetMetalUploadFormat(format, false);
    MetalTextureRecord* record =
        PrepareMetalTextureRecord(textureID, mtl::TextureType3D, upload.pixelFormat, width, height, depth, mipCount,
                                  MetalTextureAccountedBytes(width, height, format, mipCount, depth));
    TextureFormat source = TextureFormat(format);
    for (int level = 0; level < mipCount; ++level) {
        int w = std::max(1, width >> level), h = std::max(1, height >> level), d = std::max(1, depth >> level);
        // One slice in the source format, taken from the current level's size. It is the step
        // through data after each layer, whatever format the layer was converted to.
        size_t slice = size_t(CalculateImageSize(w, h, source));
        for (int layer = 0; layer < d; ++layer) {
            if (!UploadMetalTextureLevel(data, dataSize, format, w, h, record->texture, upload.conversion, level, 0,
                                         layer)) {
                ErrorString("Metal: volume texture data is shorter than its levels; the rest is not uploaded");
                return;
            }
            data += slice;
            dataSize -= slice;
        }
    }
}

// Frees the record, then removes the ID from the map and from the device's list. If the ID stayed
// in the map, later lookups would return a cell that is back in the pool.
void GfxDeviceMetal::DeleteTexture(int textureID) {
    MetalTextureRecord* record = FindMetalTextureRecord(textureID);
    if (record == nullptr) return;
    FreeMetalTextureRecord(record);
    TextureIdMap::RemoveTexture(textureID);
    s_MetalTextureIDs.erase(std::remove(s_MetalTextureIDs.begin(), s_MetalTextureIDs.end(), textureID),
                            s_MetalTextureIDs.end());
}

void GfxDeviceMetal::ReleaseMetalTextures() {
    // Records are found through the process-wide map; the device owns only its own.
    for (int id : s_MetalTextureIDs) {
        // DeleteTexture is not called here because it erases from the list this loop is walking.
        // The list is cleared in one step afterwards, and IDs whose record is already gone are
        // passed over.
        MetalTextureRecord* record = FindMetalTextureRecord(id);
        if (record == nullptr) continue;
        FreeMetalTextureRecord(record);
        TextureIdMap::RemoveTexture(id);
    }
    s_MetalTextureIDs.clear();
}

// Only stores the settings in the record. They become part of the sampler key, and the sampler is
// looked up when SetTexture binds the ID.
void GfxDeviceMetal::SetTextureParams(int textureID, int, int filterMode, int wrapMode, int anisoLevel, bool hasMipMap,
                                      bool) {
    MetalTextureRecord* record = FindMetalTextureRecord(textureID);
    if (record == nullptr) return;
    record->filterMode = uint8_t(filterMode);
    record->wrapMode = uint8_t(wrapMode);
    // The level is kept in one byte, so it is limited first: 300 is stored as 255, where a plain
    // cast would give 44. GetMetalSamplerState applies the limit of 16.
    record->anisoLevel = uint8_t(std::clamp(anisoLevel, 0, 255));
    // Bit 0 holds the mipmap setting and is the only one changed, so the application shell mark in
    // bit 1 survives.
    record->samplerFlags = (record->samplerFlags & ~1u) | (hasMipMap ? 1u : 0u);
}

void GfxDeviceMetal::SetTextureName(int textureID, const char* name) {
    MetalTextureRecord* record = FindMetalTextureRecord(textureID);
    if (record != nullptr && name != nullptr) mtl::setLabel(record->texture, name);
}

// Returns the cached sampler for the key or makes one and keeps it, so textures with equal keys
// share it. The cache holds the reference, and callers must not release the result.
mtl::SamplerState* GfxDeviceMetal::GetMetalSamplerState(uint64_t key) {
    auto it = m_SamplerCache.find(key);
    if (it != m_SamplerCache.end()) return it->second;
    // Filter, wrap and anisotropy are one byte each, from bit 32 up. The key 0x0004010200000000
    // means filter 2, wrap 1 and anisotropy 4, which gives linear filtering between levels as
    // well, clamped edges, and the label Sampler_flt2_wrap1.
    int filter = int((key >> 32) & 0xFF), wrap = int((key >> 40) & 0xFF), aniso = int((key >> 48) & 0xFF);
    auto* descriptor = static_cast<mtl::SamplerDescriptor*>(mtl::allocInit(GetMetalClasses().samplerDescriptor));
    if (descriptor != nullptr) {
        descriptor->minFilter = descriptor->magFilter =
            filter == 0 ? mtl::SamplerMinMagFilterNearest : mtl::SamplerMinMagFilterLinear;
        descriptor->mipFilter = filter == 2 ? mtl::SamplerMipFilterLinear : mtl::SamplerMipFilterNearest;
        mtl::SamplerAddressMode address =
            wrap == 0 ? mtl::SamplerAddressModeRepeat : mtl::SamplerAddressModeClampToEdge;
        descriptor->rAddressMode = descriptor->sAddressMode = descriptor->tAddressMode = address;
        // Zero keeps the descriptor's default, because Metal accepts only 1 to 16 here; larger
        // values are cut to 16.
        if (aniso != 0) descriptor->maxAnisotropy = uint64_t(std::min(aniso, 16));
        char label[64];
        std::snprintf(label, sizeof(label), "Sampler_flt%i_wrap%i", filter, wrap);
        mtl::setLabel(descriptor, label);
    }
    mtl::SamplerState* sampler = mtl::newSamplerStateWithDescriptor(GetMetalModuleState().device, descriptor);
    mtl::release(descriptor);
    m_SamplerCache.emplace(key, sampler);
    return sampler;
}

// Binds a texture and its sampler to the open encoder and remembers the ID per stage and unit, so
// that binding the same ID again costs nothing. Stage and unit are checked first because they
// index that table.
void GfxDeviceMetal::SetTexture(int shaderType, int unit, int samplerUnit, int textureID, int, float) {
    if (shaderType < 0 || shaderType >= 6 || unit < 0 || unit >= 32) return;
    if (m_BoundTextures[shaderType][unit] == uint32_t(textureID)) return;
    MetalTextureRecord* record = FindMetalTextureRecord(textureID);
    // An ID without a record is not remembered as bound, so a later call tries again once the
    // record exists.
    if (record == nullptr) return;
    mtl::SamplerState* sampler = GetMetalSamplerState(record->SamplerKey());
    mtl::RenderCommandEncoder* encoder = GetMetalModuleState().encoder;
    if (shaderType == kShaderFragment) {
        mtl::setFragmentTexture(encoder, record->texture, uint64_t(unit));
        mtl::setFragmentSamplerState(encoder, sampler, uint64_t(std::max(0, samplerUnit)));
    } else if (shaderType == kShaderVertex) {
        mtl::setVertexTexture(encoder, record->texture, uint64_t(unit));
        mtl::setVertexSamplerState(encoder, sampler, uint64_t(std::max(0, samplerUnit)));
    }
    // Stages other than fragment and vertex pass the range check and are remembered, but nothing
    // is sent to the encoder for them.
    m_BoundTextures[shaderType][unit] = uint32_t(textureID);
}

void GfxDeviceMetal::RegisterNativeTextureOnDevice(int textureID, intptr_t nativeTexture) {
    RegisterMetalTexture(textureID, reinterpret_cast<mtl::Texture*>(nativeTexture), false);
}

// Points an ID at a texture made elsewhere and takes a reference of its own, so the caller keeps
// and later releases its reference. The bytes are not entered in the allocation records, unlike
// those of textures made by PrepareMetalTextureRecord.
void GfxDeviceMetal::RegisterMetalTexture(int textureID, mtl::Texture* texture, bool appShell) {
    MetalTextureRecord* record = FindMetalTextureRecord(textureID);
    if (record == nullptr) {
        record = MetalTextureRecord::Create(nullptr);
        // The application shell mark is set only when the record is created; registering over an
        // existing record leaves its flags as they are.
        record->samplerFlags = appShell ? 2 : 0;
        TextureIdMap::UpdateTexture(textureID, reinterpret_cast<intptr_t>(record));
        s_MetalTextureIDs.push_back(textureID);
    }
    // Registering the same texture again changes no reference count. A new record with a null
    // texture also ends here, and the ID then exists without a texture.
    if (record->texture == texture) return;
    mtl::retain(texture);
    ReleaseMetalTexture(record->texture);
    record->texture = texture;
}

void GfxDeviceMetal::UnregisterNativeTextureOnDevice(int textureID) { DeleteTexture(textureID); }

intptr_t GfxDeviceMetal::WrapNativeTexture(intptr_t nativeTexture) {
    // The caller puts the record into the texture ID map.
    return reinterpret_cast<intptr_t>(MetalTextureRecord::Create(reinterpret_cast<mtl::Texture*>(nativeTexture)));
}

void GfxDeviceMetal::RegisterNativeTexture(int textureID, intptr_t nativeTexture) {
    RegisterNativeTextureOnDevice(textureID, nativeTexture);
}

void GfxDeviceMetal::SetPlaceholderTexture(int textureID) {
    // One small texture is made on first use and shared by all placeholder IDs. The device keeps
    // its own reference, so deleting one such ID does not take the texture from the others.
    if (m_PlaceholderTexture == nullptr)
        m_PlaceholderTexture = MakeMetalTexture(mtl::TextureType2D, mtl::PixelFormatBGRA8Unorm, 4, 4, 1, 1);
    RegisterMetalTexture(textureID, m_PlaceholderTexture, false);
    // Not tested for null, because RegisterMetalTexture has just made sure that the ID has a
    // record.
    MetalTextureRecord* record = FindMetalTextureRecord(textureID);
    record->filterMode = 1;
    record->wrapMode = 1;
    record->anisoLevel = 1;
    record->samplerFlags = 0;
}

// --- The record pool -------------------------------------------------------------------------------
MetalTextureRecord* MetalTextureRecord::Create(mtl::Texture* texture) {
    // Built in place in a 16-byte pool cell, so a record must not grow beyond 16 bytes. It has to
    // be given back through FreeMetalTextureRecord, not with delete.
    auto* record = new (GetMetalTextureRecordPool().Allocate()) MetalTextureRecord();
    record->texture = mtl::retainAs(texture);
    return record;
}

// Makes the pool if needed, so it can be used before the initialize callback has run.
MetalTextureRecordPool& GetMetalTextureRecordPool() {
    CreateMetalTextureRecordPool();
    return *s_MetalTextureRecordPool;
}

// The static flag lets this be called repeatedly while the pair of callbacks is registered once.
void RegisterMetalTextureRecordPoolLifetime() {
    static bool s_Registered = false;
    if (s_Registered) return;
    s_Registered = true;
    RegisterInitializeAndCleanupCallbacks(&CreateMetalTextureRecordPool, &DestroyMetalTextureRecordPool, 0);
}

uint8_t* MetalTextureRecordPool::AddPage() {
    auto* page = static_cast<uint8_t*>(MORVA_MALLOC(MemoryLabel::Texture, kPageSize));
    // The zeroed page also gives a null next-page pointer, which marks it as the last in the list.
    std::memset(page, 0, kPageSize);
    // Free cells chain 0 -> 1 -> ... -> 254 through their first byte.
    for (int cell = 0; cell < kCellsPerPage; ++cell) page[cell * 16] = uint8_t(cell + 1);
    MetalRecordPageFirstFree(page) = 0;
    MetalRecordPageFreeCount(page) = uint8_t(kCellsPerPage);
    if (m_FirstPage == nullptr) {
        m_FirstPage = page;
    } else {
        uint8_t* last = m_FirstPage;
        while (MetalRecordPageNext(last) != nullptr) last = MetalRecordPageNext(last);
        // The page is appended at the end, so existing pages keep their place and Allocate
        // searches the older ones first.
        MetalRecordPageNext(last) = page;
    }
    return page;
}

// Tries the page used last, then the first page in the list with a free cell, and adds a page only
// when all are full. The cell comes back zeroed.
void* MetalTextureRecordPool::Allocate() {
    uint8_t* page = m_LastAllocationPage;
    if (page == nullptr || MetalRecordPageFreeCount(page) == 0) {
        page = m_FirstPage;
        while (page != nullptr && MetalRecordPageFreeCount(page) == 0) page = MetalRecordPageNext(page);
        if (page == nullptr) page = AddPage();
    }
    m_LastAllocationPage = page;
    // The first byte of a free cell holds the index of the next free one. On a new page the first
    // call takes cell 0, reads 1 from it as the new head and leaves 254 free.
    uint8_t* cell = page + size_t(MetalRecordPageFirstFree(page)) * 16;
    MetalRecordPageFirstFree(page) = cell[0];
    // Once the last cell is taken the head may read 255, which is no cell. The count, not the
    // head, tells that a page is full, so it has to be tested before the head is used.
    --MetalRecordPageFreeCount(page);
    std::memset(cell, 0, 16);
    return cell;
}

// Finds the page whose cells contain the pointer, starting with the page of the last release, and
// puts the cell at the head of that page's free list. The record's destructor must have run
// before, since the cell's first byte is overwritten. A null pointer lies in no page and is
// ignored.
void MetalTextureRecordPool::Free(void* pointer) {
    auto* cell = static_cast<uint8_t*>(pointer);
    auto holds = [cell](uint8_t* page) { return cell >= page && cell < page + kMetalRecordNextOffset; };
    uint8_t* page = m_LastReleasePage != nullptr && holds(m_LastReleasePage) ? m_LastReleasePage : m_FirstPage;
    while (page != nullptr && !holds(page)) page = MetalRecordPageNext(page);
    // Not a cell of this pool: chaining it would corrupt a page's free list.
    if (page == nullptr || (cell - page) % 16 != 0) return;
    m_LastReleasePage = page;
    // With head 9, freeing cell 7 writes 9 into the cell and makes 7 the head, so the next
    // allocation from this page returns cell 7.
    cell[0] = MetalRecordPageFirstFree(page);
    MetalRecordPageFirstFree(page) = uint8_t((cell - page) / 16);
    ++MetalRecordPageFreeCount(page);
}

// Frees the pages without destroying records or releasing their textures, so pointers to records
// from this pool are invalid afterwards. This is the one place here where pages are given back;
// Free keeps an empty page for reuse.
void MetalTextureRecordPool::Clear() {
    uint8_t* page = m_FirstPage;
    while (page != nullptr) {
        // Read before the page is freed, because the link is stored inside the page.
        uint8_t* next = MetalRecordPageNext(page);
        MORVA_FREE(MemoryLabel::Texture, page);
        page = next;
    }
    // The two remembered pages have to be reset as well, or the next Allocate or Free would look
    // into freed memory.
    m_FirstPage = m_LastAllocationPage = m_LastReleasePage = nullptr;
}

size_t MetalTextureRecordPool::GetPageCount() const {
    size_t count = 0;
    for (uint8_t* page = m_FirstPage; page != nullptr; page = MetalRecordPageNext(page)) ++count;
    return count;
}

// Adds up the free count of each page. The number of live records is GetPageCount() * 255 minus
// this sum.
size_t MetalTextureRecordPool::GetFreeCellCount() const {
    size_t count = 0;
    for (uint8_t* page = m_FirstPage; page != nullptr; page = MetalRecordPageNext(page))
        count += MetalRecordPageFreeCount(page);
    return count;
}
