/*
 * Keeps a volume texture's pixels in one main-memory block, with its mip levels stored one after
 * another, and copies that block to the graphics device. InitTexture or a reading Transfer creates
 * the block, SetPixels edits it, and UpdateImageData optionally rebuilds the smaller levels before
 * uploading. The size, format and mip fields must describe the block exactly, because level
 * offsets, the upload and the stored data are all computed from them. The device copy has its own
 * lifetime, tracked by m_Uploaded, so it can be dropped and uploaded again from the block.
 */
#include "Runtime/Textures/Texture3D.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/ImagePixelAccess.h"

namespace {

const int kTexture3DMaxSize = 1024;
// Blocks beyond this would not fit the stored 32-bit size (a 1024^3 ARGBFloat volume is 16 GB).
const int64_t kTexture3DMaxDataSize = INT32_MAX;

// In unsigned arithmetic so any stored or scripted size can be tested; the range check refuses the rest.
bool Texture3DIsPowerOfTwo(int v) {
    // Zero also passes: 0 & 0xFFFFFFFF is 0. For 6 the result is 6 & 5 = 4, so it is refused.
    const uint32_t bits = static_cast<uint32_t>(v);
    return (bits & (bits - 1u)) == 0;
}

// Takes the raw number so that a stored value is range-checked before it is cast to the enum; a
// negative format becomes a huge unsigned value and fails the first test.
bool Texture3DFormatAccepted(uint32_t format) {
    return format <= uint32_t(kTexFormatR16) && IsValidTextureFormat(TextureFormat(format));
}

}  // namespace

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::Texture3D)

Morva::Texture3D::Texture3D(MemoryLabel label, int creationMode) : Super(label, creationMode) {}

// If ReleaseMainThreadResources already ran, m_Uploaded is false and DestroyTexture returns at
// once.
Morva::Texture3D::~Texture3D() {
    FreeVolumeData();
    DestroyTexture();
}

// Returns a new block without storing it, so the caller owns it until it is assigned to m_Data;
// null means the allocation failed. m_Format must already hold the new format, since the slack is
// sized from it. The slack is not part of m_DataSize.
uint8_t* Morva::Texture3D::AllocateVolumeData(size_t size, bool fillCD) {
    // One pixel of slack past the block, as the pixel writers may touch it.
    const size_t total = size + size_t(GetTextureFormatBytesPerPixel(TextureFormat(m_Format)));
    // An empty request is raised to one byte, so null is left to mean failure.
    uint8_t* data = static_cast<uint8_t*>(MORVA_MALLOC_ALIGNED(MemoryLabel::Texture, total + (total == 0), 32));
    if (data != nullptr && fillCD) std::memset(data, 0xCD, total);
    return data;
}

void Morva::Texture3D::FreeVolumeData() {
    if (m_Data != nullptr) MORVA_FREE(MemoryLabel::Texture, m_Data);
    m_Data = nullptr;
    m_DataSize = 0;
}

bool Morva::Texture3D::ReleaseMainThreadResources() {
    DestroyTexture();
    return Super::ReleaseMainThreadResources();
}

void Morva::Texture3D::Reset() {
    Super::Reset();
    m_TextureSettings.Reset();
}

void Morva::Texture3D::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    // After a read, Transfer has cleared m_Uploaded, so this unforced upload still counts as a
    // first one.
    if ((awakeMode != 0 && awakeMode != 4) || m_Data != nullptr) UploadTexture(false);
}

int Morva::Texture3D::CountMipmaps() const { return m_MipMap ? CalculateMipLevelCount(m_Width, m_Height, m_Depth) : 1; }

// Sums the bytes of the first levelCount levels, each side halving but staying at least 1. A 4x2x1
// volume at 4 bytes per pixel with 3 levels gives 4 * (8 + 2 + 1) = 44. Passing a mip index as
// levelCount yields the byte offset of that level, which SetPixels relies on.
int64_t Morva::Texture3D::ComputeDataSize(int levelCount, int width, int height, int depth, TextureFormat format) {
    const int64_t bpp = GetTextureFormatBytesPerPixel(format);
    int64_t size = 0;
    // The limit of 31 keeps the shifts below the width of a 32-bit int.
    for (int i = 0; i < levelCount && i < 31; ++i)
        size += bpp * std::max<int64_t>(1, width >> i) * std::max<int64_t>(1, height >> i) *
                std::max<int64_t>(1, depth >> i);
    return size;
}

// Replaces the volume, or returns false with the previous one intact. The new pixels are not
// uploaded here; that waits for a later upload call.
bool Morva::Texture3D::InitTexture(int width, int height, int depth, TextureFormat format, bool mipmap) {
    if (!Texture3DIsPowerOfTwo(width) || !Texture3DIsPowerOfTwo(height) || !Texture3DIsPowerOfTwo(depth)) {
        ErrorStringObject("Texture3D has non-power of two size", GetInstanceID());
        return false;
    }
    if (!Texture3DFormatAccepted(uint32_t(format))) {
        ErrorStringObject("Invalid texture format for Texture3D", GetInstanceID());
        return false;
    }
    // The unsigned comparison refuses negative sizes as well, including INT_MIN, which passes the
    // power-of-two test.
    if (uint32_t(width) > uint32_t(kTexture3DMaxSize) || uint32_t(height) > uint32_t(kTexture3DMaxSize) ||
        uint32_t(depth) > uint32_t(kTexture3DMaxSize)) {
        ErrorStringObject("Texture3D has out of range width / height / depth", GetInstanceID());
        return false;
    }
    const int32_t oldWidth = m_Width, oldHeight = m_Height, oldDepth = m_Depth;
    const uint32_t oldFormat = m_Format;
    const bool oldMipMap = m_MipMap;
    // The fields are set before the allocation because CountMipmaps and AllocateVolumeData read
    // them.
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = uint32_t(format);
    m_MipMap = mipmap;
    const int64_t size = ComputeDataSize(CountMipmaps(), width, height, depth, format);
    // A 1024^3 volume without mips at 1 byte per pixel is 2^30 bytes and is tried; at 2 bytes it
    // is 2^31, one above the limit, and is refused without allocating.
    uint8_t* block = size <= kTexture3DMaxDataSize ? AllocateVolumeData(size_t(size), true) : nullptr;
    if (block == nullptr) {
        // The old block stays, so the old sizes describe it: new sizes over it would let writes run past it.
        m_Width = oldWidth;
        m_Height = oldHeight;
        m_Depth = oldDepth;
        m_Format = oldFormat;
        m_MipMap = oldMipMap;
        return false;
    }
    // The old block is freed only once the new one exists. The device texture goes too, as it has
    // the old size and format; the next upload then passes flag 1.
    FreeVolumeData();
    DestroyTexture();
    m_Data = block;
    m_DataSize = uint32_t(size);
    // The max avoids dividing by zero, since a width of 0 is accepted.
    m_TexelSizeX = 1.0f / float(std::max(1, width));
    m_TexelSizeY = 1.0f / float(std::max(1, height));
    return true;
}

// Changes the main-memory block only; UpdateImageData carries the result to the device.
void Morva::Texture3D::SetPixels(int count, const ColorRGBAf* colors, int mipLevel) {
    if (count == 0 || colors == nullptr) return;
    if (m_Data == nullptr) {
        ErrorStringObject("Texture has no data", GetInstanceID());
        return;
    }
    // Without mips CountMipmaps is 1, so level 0 is the only valid one.
    if (mipLevel < 0 || mipLevel >= CountMipmaps()) {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return;
    }
    const TextureFormat format = TextureFormat(m_Format);
    const int w = std::max(1, m_Width >> mipLevel);
    // For a 4x4x4 volume at 4 bytes per pixel, level 1 starts at byte 256 and is written as an
    // image 2 wide and 2 * 2 = 4 rows high.
    const int rows = std::max(1, m_Height >> mipLevel) * std::max(1, m_Depth >> mipLevel);
    // Slices are stacked as rows, so the level is one tall image.
    SetImagePixels(m_Data + ComputeDataSize(mipLevel, m_Width, m_Height, m_Depth, format), w, rows, format, 0, 0, w,
                   rows, count, colors);
}

void Morva::Texture3D::RebuildMipMap() {
    if (!m_MipMap || m_Data == nullptr) return;
    if (IsCompressedTextureFormat(TextureFormat(m_Format))) {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    CreateMipMap(m_Data, m_Width, m_Height, m_Depth, TextureFormat(m_Format));
}

// The levels are rebuilt first because the upload sends the whole block, smaller levels included.
void Morva::Texture3D::UpdateImageData(bool updateMipmaps) {
    if (updateMipmaps) RebuildMipMap();
    UploadTexture(false);
}

void Morva::Texture3D::UploadTexture(bool force) {
    // Returning here leaves m_Uploaded as it was, so a later first upload is still flagged as one.
    if (m_Data == nullptr || !IsGfxDevice() || !GetGraphicsCaps().has3DTexture) return;
    const uint32_t flags = (force || !m_Uploaded) ? 1u : 0u;
    GetRealGfxDevice().UploadTexture3D(m_TexID, m_Data, m_DataSize, m_Width, m_Height, m_Depth, int(m_Format),
                                       CountMipmaps(), flags);
    ApplySettings();
    m_Uploaded = true;
}

// Leaves m_Data alone, so UploadToGfxDevice can restore the device copy. The flag is cleared even
// without a device, which makes repeated calls harmless.
void Morva::Texture3D::DestroyTexture() {
    if (!m_Uploaded) return;
    if (IsGfxDevice()) GetRealGfxDevice().DeleteTexture(m_TexID);
    m_Uploaded = false;
}

void Morva::Texture3D::UnloadFromGfxDevice(bool) { DestroyTexture(); }

void Morva::Texture3D::UploadToGfxDevice() { UploadTexture(true); }

// Uses the first slice of level 0, which lies at the start of the block; the image index is
// ignored.
bool Morva::Texture3D::ExtractImage(ImageReference* destination, int) const {
    if (m_Data == nullptr) return false;
    const TextureFormat format = TextureFormat(m_Format);
    ImageReference slice(m_Width, m_Height, GetTextureFormatRowBytes(m_Width, format), format, m_Data);
    destination->BlitImage(slice, kBlitBilinear);
    return true;
}

template <class TransferFunction>
void Morva::Texture3D::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width", 16);
    transfer.Transfer(m_Height, "m_Height", 16);
    transfer.Transfer(m_Depth, "m_Depth", 16);
    transfer.Transfer(m_Format, "m_Format", 16);
    transfer.Transfer(m_MipMap, "m_MipMap", 16);
    transfer.Align();
    transfer.Transfer(m_DataSize, "m_DataSize", 16);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    // When writing, this is the block size; when reading, it is replaced by the count stored with
    // the bytes and checked against m_DataSize below.
    uint32_t byteCount = m_DataSize;
    transfer.TransferTypeless(&byteCount, "image data", 0);
    if constexpr (TransferFunction::kIsReading) {
        const uint32_t storedSize = m_DataSize;
        if (m_Data != nullptr) MORVA_FREE(MemoryLabel::Texture, m_Data);
        m_Data = nullptr;
        m_DataSize = 0;
        // The device copy belongs to the previous contents, so it is dropped before the new data
        // is judged.
        DestroyTexture();
        // Every header field must agree with the byte block (sizes in 64 bits); otherwise the file is
        // corrupt and the volume stays empty.
        const bool sizesValid = m_Width >= 0 && m_Height >= 0 && m_Depth >= 0 && m_Width <= kTexture3DMaxSize &&
                                m_Height <= kTexture3DMaxSize && m_Depth <= kTexture3DMaxSize &&
                                Texture3DFormatAccepted(m_Format);
        // Three sizes must match: the header's, the byte block's and the one computed from the
        // fields. A 4x4x4 volume at 4 bytes per pixel without mips needs 256 in all three.
        // sizesValid comes first so that the computation sees only bounded sizes and an accepted
        // format.
        const bool agrees =
            sizesValid && storedSize == byteCount &&
            ComputeDataSize(CountMipmaps(), m_Width, m_Height, m_Depth, TextureFormat(m_Format)) == int64_t(byteCount);
        if (!agrees) {
            ErrorStringObject(
                FormatString("Texture3D '%s' is corrupt: its size, format and image data do not agree", GetName()),
                GetInstanceID());
            transfer.TransferTypelessData(byteCount, nullptr);
            m_Width = m_Height = m_Depth = 0;
            m_Format = kTexFormatARGB32;
            m_MipMap = false;
            return;
        }
        // No fill is needed, as the read below supplies the byteCount bytes.
        m_Data = AllocateVolumeData(byteCount, false);
        if (m_Data == nullptr) {
            transfer.TransferTypelessData(byteCount, nullptr);
            m_Width = m_Height = m_Depth = 0;
            return;
        }
        m_DataSize = byteCount;
        transfer.TransferTypelessData(byteCount, m_Data);
        m_TexelSizeX = 1.0f / float(std::max(1, m_Width));
        m_TexelSizeY = 1.0f / float(std::max(1, m_Height));
    } else {
        transfer.TransferTypelessData(byteCount, m_Data);
    }
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::Texture3D)

Morva::Texture3D* CreateTexture3DForScripts(int width, int height, int depth, TextureFormat format, bool mipmap) {
    Morva::Texture3D* texture = CreateObject<Morva::Texture3D>(MemoryLabel::Texture);
    texture->Reset();
    // On failure the new object is destroyed here, so the caller gets null and has nothing to
    // clean up.
    if (!texture->InitTexture(width, height, depth, format, mipmap)) {
        DestroySingleObject(texture);
        return nullptr;
    }
    return texture;
}
