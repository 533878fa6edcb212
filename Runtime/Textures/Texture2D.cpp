/*
 * Keeps a 2D texture's pixels in a CPU block and turns that block into one or two device textures.
 * Pixels arrive through InitTexture and the pixel setters, or through Transfer when loading;
 * UploadTexture then sends them, directly if the device takes the size and as converted copies if
 * not. Unless the texture is readable or the graphics context can be lost, the upload frees the
 * CPU block, and a later re-upload reads the file again. Textures loaded off the main thread wait
 * in a mutex-guarded list until UploadPendingTexturesFromLoadingThread drains it. Pixel edits
 * change just the CPU block, so Apply or another upload must follow them.
 */
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Textures/ImagePixelAccess.h"
#include "Runtime/Textures/MobileTextureDecompression.h"

namespace {

const int kTexture2DMaxSize = 10000;
// 512 KB: the largest batch that UploadPendingTexturesFromLoadingThread uploads with the list
// unlocked.
const size_t kPendingUploadUnlockedBytes = 0x80000;
// A padded copy grows from the data by rounding to powers of two (at most 4x the pixels) and by
// decoding to RGBA32 (at most 36x the bytes, from 12x12 ASTC blocks); anything beyond this multiple
// of the bytes held, plus room for tiny textures, is a header that lies about its data.
const int64_t kUploadGrowthLimit = 256;
// 64 KB on top of the multiple. With 1000 bytes held, a padded copy may take up to 256 * 1000 +
// 65536 = 321536 bytes.
const int64_t kUploadGrowthSlack = 1 << 16;
const char kTexture2DNotReadable[] =
    "Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can make the texture "
    "readable in the Texture Import Settings.";

// The list of textures read on the loading thread and waiting for the main thread's upload.
struct Texture2DPendingUploads {
    // Recursive, so the thread that holds the lock during a large batch can enter the list
    // functions again without deadlocking on itself.
    std::recursive_mutex mutex;
    std::vector<Morva::Texture2D*> textures;
};

// The function-local static is built on first use and its construction is thread-safe, so either
// thread may be the first to ask for it.
Texture2DPendingUploads& GetTexture2DPendingUploads() {
    static Texture2DPendingUploads pending;
    return pending;
}

// Zero counts as a power of two here, so an empty texture isn't treated as one that needs padding.
bool Texture2DIsPowerOfTwo(int v) { return v >= 0 && (v & (v - 1)) == 0; }

// Smallest power of two not below v: 100 gives 128, 128 stays 128, and zero or a negative value
// gives 1. The cap at 1 << 30 stops the shift from overflowing.
int Texture2DNextPowerOfTwo(int v) {
    int p = 1;
    while (p < v && p < (1 << 30)) p <<= 1;
    return p;
}

// Rounds the logarithm up: 64 gives 6, 65 gives 7, and values up to 1 give 0.
int Texture2DCeilLog2(int v) {
    int c = 0;
    while ((1 << c) < v && c < 30) ++c;
    return c;
}

int Texture2DNPOTLevel() { return GetGraphicsCaps().npotTextureLevel; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Device-size rules.

bool HasNonPowerOfTwoSupport(bool mipmapped) {
    // Level 1 covers textures without mipmaps, and mipmapped ones need level 2. At level 0 neither
    // kind may have a free size.
    return mipmapped ? Texture2DNPOTLevel() >= 2 : Texture2DNPOTLevel() > 0;
}

// Rounds one side up to whole blocks, then to a power of two where the device asks for it. With
// 4-pixel blocks, 101 becomes 104, and 128 if free sizes aren't supported. Each side is computed
// on its own, so a texture can grow in one direction and keep the other.
int ComputeDeviceTextureSize(int size, bool mipmapped, TextureFormat format) {
    const int block = GetTextureFormatBlockSize(format);
    int s = (size + block - 1) / block * block;
    // At level 1 an unmipmapped texture would pass the general test below, so the stricter rule
    // for compressed data has to be applied first.
    if (IsCompressedTextureFormat(format) && Texture2DNPOTLevel() < 2 && GetGraphicsCaps().compressedTexturesMustBePOT)
        s = Texture2DNextPowerOfTwo(s);
    return HasNonPowerOfTwoSupport(mipmapped) ? s : Texture2DNextPowerOfTwo(s);
}

// Counts how many halvings separate source and destination, and takes the larger count of the two
// axes. From 256x256 to 64x64 that is 8 - 6 = 2; a destination larger than the source gives 0. The
// result can lie past the last level the data has, which is why callers pass it through
// LimitSourceMipLevel.
int ChooseSourceMipLevel(int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight) {
    return std::max(0, std::max(Texture2DCeilLog2(sourceWidth) - Texture2DCeilLog2(destinationWidth),
                                Texture2DCeilLog2(sourceHeight) - Texture2DCeilLog2(destinationHeight)));
}

// ---------------------------------------------------------------------------------------------
// Life cycle.

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::Texture2D)

Morva::Texture2D::Texture2D(MemoryLabel label, int creationMode) : Super(label, creationMode) {
    // The ID is reserved up front, though it receives pixels only if the device size turns out to
    // differ from the data size. Without a graphics device it stays 0.
    if (IsGfxDevice()) m_UnscaledTexID = GetRealGfxDevice().CreateTextureID();
}

Morva::Texture2D::~Texture2D() {
    // Comes first, so that the pending list no longer points at this texture while its members are
    // torn down.
    RemoveFromPendingUploads();
    DeallocateTextureData(m_TexData);
    m_TexData = nullptr;
    Morva::Texture2D::ReleaseMainThreadResources();
}

void Morva::Texture2D::InitializeClass() {}
void Morva::Texture2D::CleanupClass() {}

bool Morva::Texture2D::ReleaseMainThreadResources() {
    // The device textures must go before the ID is freed, because DestroyTexture still deletes by
    // that ID.
    DestroyTexture();
    if (m_UnscaledTexID != 0 && IsGfxDevice()) GetRealGfxDevice().FreeTextureID(m_UnscaledTexID);
    // Zero marks the ID as given back, so the destructor's call after an earlier release doesn't
    // free it twice.
    m_UnscaledTexID = 0;
    return Super::ReleaseMainThreadResources();
}

void Morva::Texture2D::Reset() {
    Super::Reset();
    m_TextureSettings.Reset();
}

// Returns a 32-byte aligned block that the caller owns and gives back through
// DeallocateTextureData. Uncompressed formats get room for one extra pixel behind the data. With
// fillCD the block, extra pixel included, is set to 0xCD; otherwise its contents are undefined.
uint8_t* Morva::Texture2D::AllocateTextureData(size_t size, TextureFormat format, bool fillCD) {
    const size_t slack = IsCompressedTextureFormat(format) ? 0 : size_t(GetTextureFormatBytesPerPixel(format));
    const MemoryLabel label =
        GetMemoryLabel() == MemoryLabel::TextureCache ? MemoryLabel::TextureCache : MemoryLabel::Texture;
    // The comparison adds one byte when the sum is zero, so an empty texture still asks for a real
    // block.
    uint8_t* data = static_cast<uint8_t*>(MORVA_MALLOC_ALIGNED(label, size + slack + (size + slack == 0), 32));
    if (data && fillCD) std::memset(data, 0xCD, size + slack);
    return data;
}

void Morva::Texture2D::DeallocateTextureData(uint8_t* data) {
    if (data == nullptr) return;
    // Must pick the same label as AllocateTextureData, since the block is returned to the
    // allocator under that label.
    const MemoryLabel label =
        GetMemoryLabel() == MemoryLabel::TextureCache ? MemoryLabel::TextureCache : MemoryLabel::Texture;
    MORVA_FREE(label, data);
}

void Morva::Texture2D::UpdatePowerOfTwo() {
    m_PowerOfTwo = Texture2DIsPowerOfTwo(m_Width) && Texture2DIsPowerOfTwo(m_Height);
    // At support level 1 a free-sized texture without mipmaps is sampled with clamping, so this
    // replaces the wrap mode that was set or loaded. It therefore has to run after size, mipmap
    // flag and sampler settings are known.
    if (!m_PowerOfTwo && !m_MipMap && Texture2DNPOTLevel() == 1) m_TextureSettings.m_WrapMode = kTexWrapClamp;
}

// Gives the texture a new block filled with 0xCD and sizes to match, without uploading anything.
// The checks run before any member changes, so a false result leaves the old pixels and device
// textures in place.
bool Morva::Texture2D::InitTexture(int width, int height, TextureFormat format, int flags, int imageCount) {
    // The unsigned casts turn negative sizes into huge ones, so a single comparison per side
    // rejects both: -1 becomes 4294967295.
    if (uint32_t(width) > uint32_t(kTexture2DMaxSize) || uint32_t(height) > uint32_t(kTexture2DMaxSize)) {
        ErrorStringObject("Texture has out of range width / height", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format)) {
        ErrorStringObject("TextureFormat is invalid!", GetInstanceID());
        return false;
    }
    // The size of one image, including its whole mip chain when mipmaps are requested. Images are
    // later found by stepping this many bytes.
    const int imageSize = (flags & kTexInitMipmaps) ? CalculateImageMipMapSize(width, height, format)
                                                    : CalculateImageSize(width, height, format);
    // Sizes in 64 bits: a count or size that does not fit the 32-bit fields fails without a message.
    const int64_t total = int64_t(imageCount) * int64_t(imageSize);
    // The same extra pixel that AllocateTextureData adds, so the limit below covers the real
    // allocation and not just the pixels.
    const int64_t slack = IsCompressedTextureFormat(format) ? 0 : GetTextureFormatBytesPerPixel(format);
    if (imageCount < 0 || imageSize < 0 || total + slack > int64_t(INT32_MAX)) return false;
    uint8_t* block = AllocateTextureData(size_t(total), format, true);
    // Keeping the previous block keeps the device texture that holds it; the CPU copy has no other
    // owner and would leak if it were kept here.
    DeallocateTextureData(m_TexData);
    m_TexData = nullptr;
    if (!(flags & kTexInitKeepPreviousBlock)) DestroyTexture();
    m_TextureDimension = kTexDim2D;
    m_Width = width;
    m_Height = height;
    m_TextureFormat = format;
    m_CompleteImageSize = imageSize;
    m_TexData = block;
    m_TexDataSize = size_t(total);
    m_MipMap = (flags & kTexInitMipmaps) != 0;
    m_InitFlags = flags;
    m_ImageCount = imageCount;
    // Reads the size and mipmap flag stored above, so it can't move ahead of them.
    UpdatePowerOfTwo();
    m_glWidth = ComputeDeviceTextureSize(m_Width, m_MipMap, format);
    m_glHeight = ComputeDeviceTextureSize(m_Height, m_MipMap, format);
    // Texel size follows the padded device size: a 100-wide texture padded to 128 gets 1/128.
    // PrepareUploadImages replaces it when the data goes up unpadded.
    m_TexelSizeX = 1.0f / float(m_glWidth);
    m_TexelSizeY = 1.0f / float(m_glHeight);
    return true;
}

bool Morva::Texture2D::SupportsNonPowerOfTwo() const {
    const int level = Texture2DNPOTLevel();
    if (level == 0) return false;
    if (level == 1 && GetGraphicsCaps().compressedTexturesMustBePOT && IsCompressedTextureFormat(m_TextureFormat))
        return false;
    return HasNonPowerOfTwoSupport(m_MipMap);
}

// Counts levels of the device size, which can exceed those in the data: counted down to 1x1, a
// 100x100 texture padded to 128x128 has 8 levels on the device and 7 in memory. Code that indexes
// m_TexData must respect CountDataMipmaps.
int Morva::Texture2D::CountMipmaps() const { return m_MipMap ? CalculateMipLevelCount(m_glWidth, m_glHeight, 1) : 1; }

int Morva::Texture2D::CountDataMipmaps() const { return m_MipMap ? CalculateMipLevelCount(m_Width, m_Height, 1) : 1; }

// Lets the extra small levels of a padded chain reuse the data's last level instead of reading
// past it.
int Morva::Texture2D::LimitSourceMipLevel(int level) const { return std::min(level, CountDataMipmaps() - 1); }

// Images lie one after another, m_CompleteImageSize bytes apart, with the mip levels inside each.
// The offset within an image passes through uint32_t so that widening it to size_t doesn't extend
// a sign bit. Neither index is checked here.
size_t Morva::Texture2D::LevelOffset(int image, int level) const {
    return size_t(image) * size_t(m_CompleteImageSize) +
           size_t(uint32_t(CalculateMipMapOffset(m_Width, m_Height, m_TextureFormat, level)));
}

void Morva::Texture2D::ApplySettings() {
    const int colorSpace = GetActiveColorSpace();
    m_TextureSettings.Apply(m_TexID, GetDimension(), m_MipMap, colorSpace);
    // The second device texture has its own sampler state, so it needs the same settings or the
    // two would filter and wrap differently.
    if (m_UnscaledTextureUploaded)
        m_TextureSettings.Apply(GetUnscaledTextureID(), GetDimension(), m_MipMap, colorSpace);
    NotifyMipBiasChanged();
}

// Deletes the device textures but keeps their IDs, so a later upload can use the same IDs again.
// With no graphics device there is nothing to delete and just the flags are cleared.
void Morva::Texture2D::DestroyTexture() {
    if (!IsGfxDevice()) {
        m_TextureUploaded = m_UnscaledTextureUploaded = false;
        return;
    }
    if (m_TextureUploaded) {
        GetRealGfxDevice().DeleteTexture(m_TexID);
        m_TextureUploaded = false;
    }
    if (m_UnscaledTextureUploaded) {
        GetRealGfxDevice().DeleteTexture(m_UnscaledTexID);
        m_UnscaledTextureUploaded = false;
    }
}

void Morva::Texture2D::UnloadFromGfxDevice(bool forceUnloadAll) {
    // Apply sets this flag when the pixels are no longer kept for scripts. The file may not hold
    // what a script drew, so such a texture stays on the device unless the caller forces the
    // unload.
    if (m_IsUnreloadable && !forceUnloadAll) return;
    DestroyTexture();
}

void Morva::Texture2D::UploadToGfxDevice() {
    // Pixels kept for a losable context make the texture again, also one a script made unreadable.
    if (m_IsUnreloadable && (m_TexData == nullptr || !IsGfxContextLosable())) return;
    // A readable texture without pixels also comes this way and ends in UploadTexture's error; it
    // isn't silently replaced by the file's contents.
    if (m_TexData != nullptr || m_IsReadable) {
        UploadTexture(true);
        return;
    }
    // The CPU copy was dropped after upload: read the texture again from its file.
    const GLTextureSettings saved = m_TextureSettings;
    // Loading overwrites the sampler settings with the stored ones. The values in use before the
    // reload are put back afterwards and applied again, so changes made at run time survive.
    if (PersistentManager* manager = GetPersistentManager()) manager->ReloadFromDisk(this);
    m_TextureSettings = saved;
    ApplySettings();
}

// ---------------------------------------------------------------------------------------------
// Images and upload.

bool Morva::Texture2D::GetImageReference(ImageReference* out, int image, int mipLevel) const {
    // Compressed data has no addressable pixel rows, so it can't be described by a view; callers
    // decode it instead.
    if (m_TexData == nullptr || IsCompressedTextureFormat(m_TextureFormat)) return false;
    if (image < 0 || image >= m_ImageCount || mipLevel < 0 || mipLevel >= CountDataMipmaps()) return false;
    // Halving stops at one pixel: a 16x4 texture at level 3 would be 2x0 and becomes 2x1.
    const int w = std::max(1, m_Width >> mipLevel), h = std::max(1, m_Height >> mipLevel);
    *out = ImageReference(w, h, GetTextureFormatRowBytes(w, m_TextureFormat), m_TextureFormat,
                          m_TexData + LevelOffset(image, mipLevel));
    return true;
}

bool Morva::Texture2D::GetWriteImageReference(ImageReference* out, int image, int mipLevel) {
    // The view made by the const method already points into m_TexData without owning it, so writes
    // change the texture itself. It goes stale once the block is replaced or dropped.
    return GetImageReference(out, image, mipLevel);
}

bool Morva::Texture2D::ExtractImage(ImageReference* destination, int imageIndex) const {
    return ExtractImageLevel(destination, true, imageIndex);
}

// Picks the mip level nearest the destination's size, decodes it first if it is compressed, then
// either stretches it over the destination or copies it unscaled and pads the rest. Returns false
// when there are no pixels or decoding fails.
bool Morva::Texture2D::ExtractImageLevel(ImageReference* destination, bool scale, int image) const {
    if (m_TexData == nullptr) {
        ErrorString("Texture is not accessible.");
        return false;
    }
    const int level =
        LimitSourceMipLevel(ChooseSourceMipLevel(m_Width, m_Height, destination->GetWidth(), destination->GetHeight()));
    const int w = std::max(1, m_Width >> level), h = std::max(1, m_Height >> level);
    const uint8_t* levelData = m_TexData + LevelOffset(image, level);
    Morva::Image decoded;
    ImageReference source;
    if (IsCompressedTextureFormat(m_TextureFormat)) {
        // The decoder writes whole 4x4 blocks, so the target is rounded up: 5 becomes 8, and 1 or
        // 2 becomes 4.
        const int dw = std::max(4, (w + 3) & ~3), dh = std::max(4, (h + 3) & ~3);
        decoded.SetDimensions(dw, dh, kTexFormatRGBA32, true);
        const size_t end = size_t(image + 1) * size_t(m_CompleteImageSize);
        const size_t offset = LevelOffset(image, level);
        // Bytes the decoder may read, from the level's start to the end of this image, cut to what
        // is held. With 1000-byte images and 1500 bytes held, image 1 at level 0 has 1500 - 1000 =
        // 500.
        const size_t available = end > offset ? std::min(end, m_TexDataSize) - std::min(offset, m_TexDataSize) : 0;
        if (!DecompressMobileTextureFormatEntry(m_TextureFormat, w, h, levelData, available, dw, dh,
                                                reinterpret_cast<uint32_t*>(decoded.GetImageData()), 0))
            return false;
        // Crops the block padding away, so it doesn't reach the destination as picture content.
        source = decoded.GetSubImage(0, 0, w, h);
    } else {
        source = ImageReference(w, h, GetTextureFormatRowBytes(w, m_TextureFormat), m_TextureFormat,
                                const_cast<uint8_t*>(levelData));
    }
    if (scale) {
        destination->BlitImage(source, kBlitBilinear);
    } else {
        destination->BlitImage(source, kBlitCopy);
        // The copy leaves the area beyond w by h untouched. Filling it keeps filtering at the
        // picture's border from mixing in undefined pixels.
        PadImageEdges(*destination, w, h);
    }
    return true;
}

// Works out in 64 bits what AllocateUploadImage would need for this format, so a wrong header is
// refused before any memory is requested. An image count below 1 is tested as one image.
bool Morva::Texture2D::UploadImageFits(TextureFormat format) const {
    const int64_t width = ComputeDeviceTextureSize(m_Width, m_MipMap, format);
    const int64_t height = ComputeDeviceTextureSize(m_Height, m_MipMap, format);
    const int64_t image =
        m_MipMap ? CalculateImageMipMapSize64(width, height, format) : CalculateImageSize64(width, height, format);
    const int64_t total = image * int64_t(std::max(1, m_ImageCount));
    return image >= 0 && total <= int64_t(INT32_MAX) &&
           total <= kUploadGrowthLimit * int64_t(m_TexDataSize) + kUploadGrowthSlack;
}

// Call it after UploadImageFits has accepted the same format, because the sizes here are 32-bit.
// The pixels start undefined and are filled level by level; FreeUploadImages releases them.
Morva::Texture2D::UploadImage Morva::Texture2D::AllocateUploadImage(TextureFormat format) {
    UploadImage image;
    image.format = format;
    image.width = ComputeDeviceTextureSize(m_Width, m_MipMap, format);
    image.height = ComputeDeviceTextureSize(m_Height, m_MipMap, format);
    image.imageSize = m_MipMap ? CalculateImageMipMapSize(image.width, image.height, format)
                               : CalculateImageSize(image.width, image.height, format);
    image.pixels = AllocateTextureData(size_t(image.imageSize) * size_t(m_ImageCount), format, false);
    return image;
}

// Fills a padded level by moving compressed blocks without decoding them, so the result keeps the
// texture's own format.
void Morva::Texture2D::CopyBlocksToLevel(uint8_t* destination, int dstWidth, int dstHeight, int image) {
    if (m_TexData == nullptr) {
        ErrorString("Texture data can not be accessed");
        return;
    }
    // The copy walks 4x4 blocks of 8 or 16 bytes; formats with other block rules (PVRTC, ASTC) can
    // size the destination level smaller than that walk, so such a level is left as allocated.
    const size_t walked =
        size_t(CompressedCopyBlockBytes(m_TextureFormat)) * size_t((dstWidth + 3) / 4) * size_t((dstHeight + 3) / 4);
    // A 10x6 level with 8-byte blocks is walked as 3x2 blocks, 48 bytes, and is copied only if the
    // format gives that level at least 48 bytes.
    if (walked > size_t(uint32_t(CalculateImageSize(dstWidth, dstHeight, m_TextureFormat)))) return;
    const int level = LimitSourceMipLevel(ChooseSourceMipLevel(m_Width, m_Height, dstWidth, dstHeight));
    const size_t offset = LevelOffset(image, level);
    // The source stops at the end of this image or of the block held, whichever comes first. An
    // offset beyond that gives the copy a length of 0.
    const size_t end = std::min(size_t(image + 1) * size_t(m_CompleteImageSize), m_TexDataSize);
    CopyCompressedImage(m_TextureFormat, m_TexData + offset, end > offset ? end - offset : 0,
                        std::max(1, m_Width >> level), std::max(1, m_Height >> level), destination, dstWidth, dstHeight,
                        true);
}

void Morva::Texture2D::FillUploadImageLevel(UploadImage& image, int i, int j, bool padCompressed, bool scale) {
    if (image.width == 0 || image.height == 0 || image.pixels == nullptr) return;
    // Image i starts at i times the copy's own image size. The copy's dimensions and format are
    // used here, since the source texture's offsets differ.
    uint8_t* level = image.pixels + size_t(i) * size_t(image.imageSize) +
                     size_t(uint32_t(CalculateMipMapOffset(image.width, image.height, image.format, j)));
    const int w = std::max(1, image.width >> j), h = std::max(1, image.height >> j);
    // Keeping the compressed format needs the block copy. Any other combination goes through a
    // pixel view, which decodes compressed sources on the way.
    if (padCompressed && IsCompressedTextureFormat(image.format)) {
        CopyBlocksToLevel(level, w, h, i);
        return;
    }
    ImageReference view(w, h, GetTextureFormatRowBytes(w, image.format), image.format, level);
    ExtractImageLevel(&view, scale, i);
}

// Produces the two pictures to upload: main, stretched to the device size, and unscaled, the
// original pixels padded to that size. Both may point at m_TexData, so they must be released
// through FreeUploadImages. Returns false, with nothing allocated, when the padded sizes don't fit
// the data.
bool Morva::Texture2D::PrepareUploadImages(UploadImage& main, UploadImage& unscaled) {
    if (m_TextureDimension == 1) m_TextureDimension = kTexDim2D;
    const int block = GetTextureFormatBlockSize(m_TextureFormat);
    // No copy is needed when both sides are whole blocks and the device takes the size. Both
    // pictures then share m_TexData.
    if (m_Width % block == 0 && m_Height % block == 0 && (m_PowerOfTwo || SupportsNonPowerOfTwo())) {
        main = UploadImage{m_TexData, m_Width, m_Height, m_TextureFormat, m_CompleteImageSize};
        unscaled = main;
        m_TexelSizeX = 1.0f / float(std::max(1, m_Width));
        m_TexelSizeY = 1.0f / float(std::max(1, m_Height));
        return true;
    }
    const bool padded = m_LightmapFormat == 6;
    // Stretching needs single pixels, so compressed textures are decoded to RGBA32 for the main
    // picture.
    const TextureFormat mainFormat = IsCompressedTextureFormat(m_TextureFormat) ? kTexFormatRGBA32 : m_TextureFormat;
    if ((!padded && !UploadImageFits(mainFormat)) || !UploadImageFits(m_TextureFormat)) return false;
    if (!padded) main = AllocateUploadImage(mainFormat);
    unscaled = AllocateUploadImage(m_TextureFormat);
    // The device's level count, since the copies have the device size. Levels the data lacks are
    // made from its last one.
    const int levels = CountMipmaps();
    for (int i = 0; i < m_ImageCount; ++i)
        for (int j = 0; j < levels; ++j) {
            if (!padded) FillUploadImageLevel(main, i, j, false, true);
            FillUploadImageLevel(unscaled, i, j, true, false);
        }
    if (padded) {
        // In this mode the padded copy is the one sent under the main ID. The other picture just
        // refers to the original data, and UploadTexture doesn't send it.
        main = unscaled;
        unscaled = UploadImage{m_TexData, m_Width, m_Height, m_TextureFormat, m_CompleteImageSize};
    }
    return true;
}

// Frees the temporary copies once each: pixels equal to m_TexData belong to the texture, and the
// two pictures may share one block. m_TexData has to stay set until these comparisons are done, so
// it is dropped last.
void Morva::Texture2D::FreeUploadImages(UploadImage& main, UploadImage& unscaled, bool dropCPUCopy) {
    if (main.pixels != nullptr && main.pixels != m_TexData) DeallocateTextureData(main.pixels);
    if (unscaled.pixels != nullptr && unscaled.pixels != m_TexData && unscaled.pixels != main.pixels)
        DeallocateTextureData(unscaled.pixels);
    main.pixels = unscaled.pixels = nullptr;
    if (dropCPUCopy) {
        DeallocateTextureData(m_TexData);
        m_TexData = nullptr;
        m_TexDataSize = 0;
    }
}

// Sends the CPU pixels to the device, adds a second texture when the device size differs from the
// data size, applies the sampler settings and may then drop the CPU copy. Each check that fails
// returns before the device is called and leaves the pixels in memory.
void Morva::Texture2D::UploadTexture(bool force) {
    if (m_TexData == nullptr) {
        ErrorString("No Texture memory available to upload");
        return;
    }
    if (m_Width == 0 || m_Height == 0 || !IsGfxDevice()) return;
    // Stored data can claim no images at all; the device would still read one.
    if (m_ImageCount < 1) {
        ErrorStringObject("Texture data holds no image; the texture is not uploaded", GetInstanceID());
        return;
    }
    // Formats sized as holding nothing (the ATF family) have no data any device here can take.
    if (CalculateImageSize64(m_Width, m_Height, m_TextureFormat) <= 0) {
        ErrorStringObject(
            FormatString("Texture format %d cannot be uploaded; the texture is not uploaded", int(m_TextureFormat)),
            GetInstanceID());
        return;
    }
    UploadImage main, unscaled;
    if (!PrepareUploadImages(main, unscaled)) {
        ErrorStringObject("Texture data is too small for its size; the texture is not uploaded", GetInstanceID());
        return;
    }
    // The device reads imageSize bytes: an image must not claim more than its pixel block holds.
    if ((main.pixels == m_TexData && size_t(main.imageSize) > m_TexDataSize) ||
        (unscaled.pixels == m_TexData && size_t(unscaled.imageSize) > m_TexDataSize)) {
        ErrorStringObject("Texture data is smaller than its image; the texture is not uploaded", GetInstanceID());
        // Passing false keeps the CPU copy, since nothing has reached the device.
        FreeUploadImages(main, unscaled, false);
        return;
    }
    if (m_LightmapFormat == 6) {
        m_glWidth = main.width;
        m_glHeight = main.height;
        m_TexelSizeX = 1.0f / float(m_glWidth);
        m_TexelSizeY = 1.0f / float(m_glHeight);
    }
    const int levels = CountMipmaps();
    // Leaves at least one level to upload: with a master limit of 3 and 2 levels, one is skipped;
    // a texture without mipmaps skips none.
    const int skip = std::max(0, std::min(GetMasterTextureLimit(), levels - 1));
    // The data's own colour space, counted only while the player renders in linear space.
    const int colorSpace = GetActiveColorSpace();
    GfxDevice& device = GetRealGfxDevice();
    // Bit 0 marks a forced or first upload, bit 1 passes on the hint given to InitTexture.
    uint32_t flags = (force || !m_TextureUploaded ? 1u : 0u) | ((m_InitFlags & kTexInitUploadHint) ? 2u : 0u);
    device.UploadTexture2D(m_TexID, GetDimension(), main.pixels, size_t(main.imageSize), main.width, main.height,
                           main.format, levels, flags, skip, m_LightmapFormat, colorSpace);
    m_TextureSettings.Apply(m_TexID, GetDimension(), m_MipMap, colorSpace);
    m_TextureUploaded = true;
    if ((m_Width != m_glWidth || m_Height != m_glHeight) && m_LightmapFormat != 6) {
        // Reads m_UnscaledTextureUploaded before the next line sets it; in the other order an
        // unforced first upload would lose bit 0.
        flags = (force || !m_UnscaledTextureUploaded ? 1u : 0u) | ((m_InitFlags & kTexInitUploadHint) ? 2u : 0u);
        m_UnscaledTextureUploaded = true;
        device.UploadTexture2D(GetUnscaledTextureID(), GetDimension(), unscaled.pixels, size_t(unscaled.imageSize),
                               unscaled.width, unscaled.height, unscaled.format, levels, flags, skip, m_LightmapFormat,
                               colorSpace);
        m_TextureSettings.Apply(GetUnscaledTextureID(), GetDimension(), m_MipMap, colorSpace);
    }
    // A losable context keeps the pixels of every texture: the reload after a loss has nowhere else to read them.
    const bool dropCPUCopy = !m_IsReadable && !IsGfxContextLosable();
    FreeUploadImages(main, unscaled, dropCPUCopy);
    // The size goes to zero with the pixels, so the pending-upload total doesn't count memory that
    // is gone. Loading the texture again restores it.
    if (dropCPUCopy) m_CompleteImageSize = 0;
}

void Morva::Texture2D::RebuildMipMap() {
    // Without pixels or mipmaps there is nothing to rebuild, which lets UpdateImageData call this
    // for any texture.
    if (m_TexData == nullptr || !m_MipMap) return;
    if (IsCompressedTextureFormat(m_TextureFormat)) {
        ErrorString("Rebuilding mipmaps of compressed textures is not supported");
        return;
    }
    // Rebuilds each image's chain from its own level 0, so colours written straight into smaller
    // levels are overwritten.
    for (int i = 0; i < m_ImageCount; ++i)
        CreateMipMap(m_TexData + size_t(i) * size_t(m_CompleteImageSize), m_Width, m_Height, 1, m_TextureFormat);
}

void Morva::Texture2D::UpdateImageData() {
    RebuildMipMap();
    UploadTexture(false);
}

void Morva::Texture2D::UpdateImageDataDontTouchMipmap() { UploadTexture(false); }

void Morva::Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
    if (makeNoLongerReadable) {
        // Set before the upload below, because UploadTexture reads this flag to decide whether to
        // free the pixels. Changed later, it would leave them in memory until the next upload.
        m_IsReadable = false;
        m_IsUnreloadable = true;
    }
    // Compressed textures skip the rebuild, which would report an error, and still get their
    // upload.
    if (!IsCompressedTextureFormat(m_TextureFormat) && updateMipmaps)
        UpdateImageData();
    else
        UpdateImageDataDontTouchMipmap();
}

void Morva::Texture2D::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    // In these two modes a texture without pixels is accepted quietly; going on would make
    // UploadTexture report an error.
    if ((awakeMode == 0 || awakeMode == 4) && m_TexData == nullptr) return;
    // With this bit set, a texture already on the device isn't sent a second time.
    if ((awakeMode & 2) && m_TextureUploaded) return;
    UploadTexture(false);
}

// ---------------------------------------------------------------------------------------------
// The loading thread's textures.

void Morva::Texture2D::AwakeAfterLoadThreaded() {
    {
        Texture2DPendingUploads& pending = GetTexture2DPendingUploads();
        // The inner scope releases the lock before the sleep below, so the main thread can take
        // the list during the pause.
        std::lock_guard<std::recursive_mutex> lock(pending.mutex);
        pending.textures.push_back(this);
    }
    // Keeps the loading thread from outrunning the main thread's uploads.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void Morva::Texture2D::RemoveFromPendingUploads() {
    // The list holds raw pointers: a texture destroyed before the drain leaves it here.
    Texture2DPendingUploads& pending = GetTexture2DPendingUploads();
    std::lock_guard<std::recursive_mutex> lock(pending.mutex);
    // Removes every entry for this texture, so one that was queued twice leaves no pointer behind.
    pending.textures.erase(std::remove(pending.textures.begin(), pending.textures.end(), this), pending.textures.end());
}

size_t Morva::Texture2D::GetPendingUploadCount() {
    Texture2DPendingUploads& pending = GetTexture2DPendingUploads();
    std::lock_guard<std::recursive_mutex> lock(pending.mutex);
    return pending.textures.size();
}

// Takes over the waiting textures and uploads them on the calling thread. Textures queued after
// the swap wait for the next call.
void Morva::Texture2D::UploadPendingTexturesFromLoadingThread() {
    Texture2DPendingUploads& pending = GetTexture2DPendingUploads();
    std::unique_lock<std::recursive_mutex> lock(pending.mutex);
    std::vector<Morva::Texture2D*> local;
    // Swapping empties the shared list in one step while the lock is held, so a texture is taken
    // by one drain only.
    local.swap(pending.textures);
    size_t bytes = 0;
    // A negative size would turn into a huge unsigned number, so it counts as 0.
    for (Morva::Texture2D* texture : local) bytes += size_t(std::max(texture->m_CompleteImageSize, 0));
    // Small batches upload without the lock; large ones keep the loading thread waiting.
    if (bytes <= kPendingUploadUnlockedBytes) lock.unlock();
    // A texture without pixels is passed over, as it would only trigger UploadTexture's error; a
    // corrupt file leaves one in that state.
    for (Morva::Texture2D* texture : local)
        if (texture->m_TexData != nullptr) texture->UploadTexture(false);
}

// ---------------------------------------------------------------------------------------------
// Serialized form.

template <class TransferFunction>
void Morva::Texture2D::Transfer(TransferFunction& transfer) {
    // The order of these calls is the stored layout, so reading and writing must go through the
    // same sequence.
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width", 16);
    transfer.Transfer(m_Height, "m_Height", 16);
    transfer.Transfer(m_CompleteImageSize, "m_CompleteImageSize", 16);
    // The enum passes through a 32-bit integer, which fixes its stored width and lets any stored
    // number arrive here; it is validated further down.
    int32_t format = m_TextureFormat;
    transfer.Transfer(format, "m_TextureFormat", 1);
    m_TextureFormat = TextureFormat(format);
    transfer.Transfer(m_MipMap, "m_MipMap", 16);
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", 16);
    // Pads after the one-byte flags, so the integers that follow start on an aligned position.
    transfer.Align();
    transfer.Transfer(m_ImageCount, "m_ImageCount", 16);
    transfer.Transfer(m_TextureDimension, "m_TextureDimension", 1);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");

    uint32_t byteCount = 0;
    // When writing, the length is limited to the bytes held, so a texture whose pixels were
    // dropped stores an empty block. When reading, it stays 0 until the call below fills it in.
    if constexpr (TransferFunction::kIsWriting)
        byteCount = uint32_t(std::min<size_t>(
            m_TexDataSize, size_t(std::max(0, m_ImageCount)) * size_t(std::max(0, m_CompleteImageSize))));
    // Handles just the length. The bytes follow in TransferTypelessData, which leaves room to
    // check the header and allocate in between.
    transfer.TransferTypeless(&byteCount, "image data", 0);
    if constexpr (TransferFunction::kIsReading) {
        // The old pixels and device textures go before the new header is judged, so a corrupt file
        // can't leave the previous picture under the new sizes.
        DeallocateTextureData(m_TexData);
        m_TexData = nullptr;
        m_TexDataSize = 0;
        DestroyTexture();
        // The header must describe the byte block exactly (64-bit sizes), or the file is corrupt and
        // the texture stays empty.
        const bool sizesValid = m_Width >= 0 && m_Height >= 0 && m_Width <= kTexture2DMaxSize &&
                                m_Height <= kTexture2DMaxSize && IsValidTextureFormat(m_TextureFormat) &&
                                m_ImageCount >= 0 && m_ImageCount <= 6 && m_CompleteImageSize >= 0;
        const int64_t expectedImage = sizesValid
                                          ? (m_MipMap ? CalculateImageMipMapSize64(m_Width, m_Height, m_TextureFormat)
                                                      : CalculateImageSize64(m_Width, m_Height, m_TextureFormat))
                                          : -1;
        // A format sized as holding nothing (ATF) cannot describe the pixels of a non-empty texture.
        const bool holdsPixels = expectedImage > 0 || m_Width == 0 || m_Height == 0;
        // A 4x4 RGBA32 texture without mipmaps must state 64 bytes per image, and with 6 images
        // the block must hold exactly 384. The -1 used for invalid sizes can't match a valid image
        // size.
        const bool agrees = sizesValid && holdsPixels && expectedImage == int64_t(m_CompleteImageSize) &&
                            int64_t(m_ImageCount) * int64_t(m_CompleteImageSize) == int64_t(byteCount);
        if (!agrees) {
            ErrorStringObject(
                FormatString("Texture2D '%s' is corrupt: its size, format and image data do not agree", GetName()),
                GetInstanceID());
            // The byte block is still run through the transfer, with no destination, so that
            // whatever follows is read from the right position.
            transfer.TransferTypelessData(byteCount, nullptr);
            m_Width = m_Height = m_ImageCount = m_CompleteImageSize = 0;
            m_glWidth = m_glHeight = 0;
            return;
        }
        m_TexData = AllocateTextureData(byteCount, m_TextureFormat, false);
        m_TexDataSize = byteCount;
        // Device sizes aren't stored; they are worked out from the limits of the device in use, so
        // the same file can be padded differently elsewhere.
        m_glWidth = ComputeDeviceTextureSize(m_Width, m_MipMap, m_TextureFormat);
        m_glHeight = ComputeDeviceTextureSize(m_Height, m_MipMap, m_TextureFormat);
        m_TexelSizeX = 1.0f / float(std::max(1, m_glWidth));
        m_TexelSizeY = 1.0f / float(std::max(1, m_glHeight));
        transfer.TransferTypelessData(byteCount, m_TexData);
        // Comes after the sampler settings were read, because it may replace the loaded wrap mode
        // with clamping.
        UpdatePowerOfTwo();
    } else {
        transfer.TransferTypelessData(byteCount, m_TexData);
    }
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::Texture2D)

// ---------------------------------------------------------------------------------------------
// Pixel access.

bool Morva::Texture2D::CheckReadable() const {
    // The pixels themselves decide, not the readable flag; the flag just selects which error is
    // reported. A texture marked unreadable passes for as long as its CPU copy is kept.
    if (m_TexData != nullptr) return true;
    if (m_IsReadable)
        ErrorString(FormatString("Texture '%s' has no data", GetName()));
    else
        ErrorString(FormatString(kTexture2DNotReadable, GetName()));
    return false;
}

bool Morva::Texture2D::CheckImageIndex(int image, const char* message) const {
    if (image >= 0 && image < m_ImageCount) return true;
    // The message has to contain one %d, which receives the highest valid index: a texture with
    // one image reports 0 - 0.
    ErrorString(FormatString(message, m_ImageCount - 1));
    return false;
}

// Writes one pixel of level 0 in the CPU copy. Smaller levels and the device keep their old
// contents until Apply is called.
void Morva::Texture2D::SetPixel(int image, int x, int y, const ColorRGBAf& color) {
    if (!CheckReadable()) return;
    if (!CheckImageIndex(image, "SetPixel called on an undefined image (valid values are 0 - %d")) return;
    ImageReference view;
    if (GetWriteImageReference(&view, image, 0)) {
        // The flag is true for any wrap mode but repeat and tells the helper how to treat
        // coordinates outside the image.
        SetImagePixel(view, x, y, m_TextureSettings.m_WrapMode != kTexWrapRepeat, color);
    } else if (IsCompressedTextureFormat(m_TextureFormat)) {
        ErrorString("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8");
    } else {
        ErrorString("Unable to retrieve image reference");
    }
}

void Morva::Texture2D::SetPixels(int x, int y, int width, int height, int count, const ColorRGBAf* colors, int mipLevel,
                                 int image) {
    if (width == 0 || height == 0) return;
    if (!CheckReadable()) return;
    // The level must exist in both chains. A padded texture can have more levels on the device
    // than in memory, and indexing by the device count alone would run past the data.
    if (mipLevel < 0 || mipLevel >= CountMipmaps() || mipLevel >= CountDataMipmaps()) {
        ErrorString("Invalid mip level");
        return;
    }
    if (!CheckImageIndex(image, "SetPixels called on an undefined image (valid values are 0 - %d")) return;
    // The rectangle is relative to the chosen level: level 2 of a 64x16 texture is 16x4 pixels.
    SetImagePixels(m_TexData + LevelOffset(image, mipLevel), std::max(1, m_Width >> mipLevel),
                   std::max(1, m_Height >> mipLevel), m_TextureFormat, x, y, width, height, count, colors);
}

bool Morva::Texture2D::GetPixels(int x, int y, int width, int height, int mipLevel, ColorRGBAf* out, int image) const {
    // An empty rectangle succeeds without touching the output, even when the texture isn't
    // readable.
    if (width == 0 || height == 0) return true;
    if (!CheckReadable()) return false;
    if (mipLevel < 0 || mipLevel >= CountMipmaps() || mipLevel >= CountDataMipmaps()) {
        ErrorString("Invalid mip level");
        return false;
    }
    if (!CheckImageIndex(image, "GetPixels called on an undefined image (valid values are 0 - %d")) return false;
    return GetImagePixels(m_TexData + LevelOffset(image, mipLevel), std::max(1, m_Width >> mipLevel),
                          std::max(1, m_Height >> mipLevel), m_TextureFormat, x, y, width, height, out);
}

ColorRGBAf Morva::Texture2D::GetPixelBilinear(int image, float u, float v) const {
    // Errors are reported and answered with opaque white, so the caller always gets a usable
    // colour.
    if (!CheckReadable() ||
        !CheckImageIndex(image, "GetPixelBilinear called on an undefined image (valid values are 0 - %d"))
        return ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    return GetImagePixelBilinear(m_TexData + LevelOffset(image, 0), m_Width, m_Height, m_TextureFormat,
                                 m_TextureSettings.m_WrapMode != kTexWrapRepeat, u, v);
}

// Writes one level of image 0 as RGBA32, so the output must have room for the level's width times
// height. Uncompressed data is converted through a view, compressed data is decoded.
bool Morva::Texture2D::GetPixels32(int mipLevel, ColorRGBA32* out) const {
    const int w = std::max(1, m_Width >> mipLevel), h = std::max(1, m_Height >> mipLevel);
    ImageReference destination(w, h, w * 4, kTexFormatRGBA32, out);
    ImageReference source;
    if (GetImageReference(&source, 0, mipLevel)) {
        destination.BlitImage(source, kBlitCopy);
        return true;
    }
    // Reaching this point means the view was refused. Compressed data is the one case that can
    // still be served.
    if (m_TexData == nullptr || !IsCompressedTextureFormat(m_TextureFormat)) return false;
    if (mipLevel < 0 || mipLevel >= CountDataMipmaps()) return false;
    const int m = GetTextureFormatMinimumSize(m_TextureFormat);
    // Rounds up to a multiple of the format's minimum size and never below it: with a minimum of
    // 8, 10 becomes 16 and 4 becomes 8.
    const int dw = (std::max(w, m) + m - 1) / m * m, dh = (std::max(h, m) + m - 1) / m * m;
    const size_t offset = LevelOffset(0, mipLevel);
    const size_t end = std::min(size_t(m_CompleteImageSize), m_TexDataSize);
    const size_t available = end > offset ? end - offset : 0;
    // When no rounding was needed the decoder writes straight into the caller's buffer, which
    // saves a temporary image.
    if (dw == w && dh == h) {
        DecompressMobileTextureFormatEntry(m_TextureFormat, w, h, m_TexData + offset, available, dw, dh,
                                           reinterpret_cast<uint32_t*>(out), 0);
        return true;
    }
    // The decoder fills the rounded size, which would overrun the caller's buffer, so it goes into
    // a temporary image and just the real part is copied out.
    Morva::Image decoded(dw, dh, kTexFormatRGBA32);
    if (DecompressMobileTextureFormatEntry(m_TextureFormat, w, h, m_TexData + offset, available, dw, dh,
                                           reinterpret_cast<uint32_t*>(decoded.GetImageData()), 0))
        destination.BlitImage(decoded, kBlitCopy);
    return true;
}

// Replaces the texture with a single image of the new size. The old pixels aren't carried over,
// and the new ones reach the device with the next upload.
bool Morva::Texture2D::Resize(int width, int height, TextureFormat format, bool hasMipMap) {
    if (!m_IsReadable) {
        ErrorString("Texture is not readable.");
        return false;
    }
    if (IsCompressedTextureFormat(format)) {
        ErrorStringObject("Can't resize to a compressed texture format", GetInstanceID());
        return false;
    }
    // The keep-previous-block flag isn't passed, so a successful resize also deletes the current
    // device textures.
    return InitTexture(width, height, format, hasMipMap ? kTexInitMipmaps : 0, 1);
}
