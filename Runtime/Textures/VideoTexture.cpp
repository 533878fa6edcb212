/*
 * Keeps the pixel buffer and device texture of video-like textures and runs the operations that
 * apply to all of them. InitVideoMemory chooses the sizes, allocates the buffer and creates a
 * blank device texture; UploadFrame then sends the current pixels on each update. Constructors and
 * destructors maintain a shared list, which the update, pause and reload functions walk.
 * InstallVideoTextureSeams hands those functions to the player and to level loading.
 */
#include "Runtime/Textures/VideoTexture.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/Texture2D.h"

namespace {

// Main thread only, as every video texture operation.
std::vector<BaseVideoTexture*>& GetVideoTextureList() {
    static std::vector<BaseVideoTexture*> list;
    return list;
}

const uint32_t kVideoBlankPixel = 255;  // bytes FF 00 00 00: opaque black in ARGB32
// Blank textures with fewer pixels than this are built on the stack, at most 2000 bytes; larger
// ones use the heap.
const size_t kVideoStackBlankPixels = 500;

int VideoTextureNextPowerOfTwo(int v) {
    int p = 1;
    while (p < v && p < (1 << 30)) p <<= 1;
    return p;
}

}  // namespace

// Registration happens in the base constructor, so a texture is in the list before its derived
// constructor has run.
BaseVideoTexture::BaseVideoTexture(MemoryLabel label, int creationMode) : Super(label, creationMode) {
    GetVideoTextureList().push_back(this);
}

BaseVideoTexture::~BaseVideoTexture() {
    // The qualified name calls this class's own version, as the derived part is already gone at
    // this point.
    BaseVideoTexture::ReleaseVideoMemory();
    std::vector<BaseVideoTexture*>& list = GetVideoTextureList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (IsGfxDevice()) GetRealGfxDevice().DeleteTexture(m_TexID);
}

int BaseVideoTexture::GetMemorySizeBytes() const {
    // In 32-bit arithmetic, of the device texture's size.
    return int(uint32_t(m_TextureWidth) * uint32_t(m_TextureHeight) * 4u);
}

void BaseVideoTexture::ReleaseVideoMemory() {
    // Only the block start may be freed, because m_ImageBuffer points one row into the same
    // allocation. Both pointers are cleared, so a second call does nothing.
    if (m_ImageBlock != nullptr) MORVA_FREE(GetMemoryLabel(), m_ImageBlock);
    m_ImageBlock = nullptr;
    m_ImageBuffer = nullptr;
}

// For a 640x480 video on a device limited to powers of two, the texture is 1024x512 and the padded
// size 641x481. With support for other sizes, all of them are 640x480 and there is no padding.
void BaseVideoTexture::InitVideoMemory(int width, int height) {
    m_VideoWidth = width;
    m_VideoHeight = height;
    if (HasNonPowerOfTwoSupport(false)) {
        m_TextureWidth = width;
        m_TextureHeight = height;
    } else {
        m_TextureWidth = VideoTextureNextPowerOfTwo(width);
        m_TextureHeight = VideoTextureNextPowerOfTwo(height);
    }
    // One extra column and row are reserved where the texture has room, and UploadFrame fills them
    // with copies of the edge pixels. The INT_MAX test keeps the + 1 from overflowing.
    m_PaddedWidth = width < INT_MAX ? std::min(width + 1, m_TextureWidth) : m_TextureWidth;
    m_PaddedHeight = height < INT_MAX ? std::min(height + 1, m_TextureHeight) : m_TextureHeight;
    // Without a readable buffer no pixels are allocated or sent here; the call only sets the
    // sampling parameters and the UV scale.
    if (!m_ReadableBuffer) {
        UploadTextureData(false);
        return;
    }
    if (m_PaddedHeight == INT_MAX) {
        ErrorString("integer overflow in addition");
        return;
    }
    // Negative sizes are refused as an overflow too: no buffer can hold them.
    const int rows = m_PaddedHeight + 1;
    // The product is formed in 64 bits, so an oversized request is detected instead of wrapping to
    // a small allocation.
    if (m_PaddedWidth <= 0 || rows <= 0 || int64_t(m_PaddedWidth) * int64_t(rows) > INT_MAX) {
        ErrorString("integer overflow in multiplication");
        return;
    }
    const size_t pixels = size_t(m_PaddedWidth) * size_t(rows);
    ReleaseVideoMemory();
    m_ImageBlock = static_cast<uint32_t*>(MORVA_MALLOC_ALIGNED(GetMemoryLabel(), pixels * 4, 16));
    if (m_ImageBlock == nullptr) return;
    // The allocation has one row more than the image, and the image starts after it. That leading
    // row is neither filled nor uploaded here.
    m_ImageBuffer = m_ImageBlock + m_PaddedWidth;
    std::fill(m_ImageBuffer, m_ImageBuffer + size_t(m_PaddedWidth) * size_t(m_PaddedHeight), kVideoBlankPixel);
    UploadTextureData(false);
}

void BaseVideoTexture::UploadFullTexture(const uint32_t* pixels) {
    // Sizes are checked before the cast to size_t, which would turn a negative one into a huge
    // byte count. The caller's pixels must cover the whole device texture, not just the video.
    if (!IsGfxDevice() || m_TextureWidth <= 0 || m_TextureHeight <= 0) return;
    GfxDevice& device = GetRealGfxDevice();
    device.DeleteTexture(m_TexID);
    device.UploadTexture2D(m_TexID, kTexDim2D, reinterpret_cast<const uint8_t*>(pixels),
                           size_t(m_TextureWidth) * size_t(m_TextureHeight) * 4, m_TextureWidth, m_TextureHeight,
                           GetBufferTextureFormat(), 1, 1u, 0, 0, GetActiveColorSpace());
}

void BaseVideoTexture::UploadTextureData(bool withFrame) {
    if (m_ReadableBuffer && m_ImageBuffer != nullptr) {
        // The buffer can serve as the whole texture only when both sizes match, since its rows are
        // m_PaddedWidth long. Otherwise a blank texture of full size is created first and the
        // frame is written into its corner.
        if (m_PaddedWidth == m_TextureWidth && m_PaddedHeight == m_TextureHeight) {
            UploadFullTexture(m_ImageBuffer);
        } else {
            const size_t count = size_t(std::max(0, m_TextureWidth)) * size_t(std::max(0, m_TextureHeight));
            if (count < kVideoStackBlankPixels) {
                uint32_t blank[kVideoStackBlankPixels];
                std::fill(blank, blank + count, kVideoBlankPixel);
                UploadFullTexture(blank);
            } else {
                std::vector<uint32_t> blank(count, kVideoBlankPixel);
                UploadFullTexture(blank.data());
            }
            if (withFrame) UploadFrame();
        }
        m_DidUpdateThisFrame = true;
    }
    if (IsGfxDevice())
        GetRealGfxDevice().SetTextureParams(m_TexID, kTexDim2D, kTexFilterBilinear, kTexWrapClamp, 1, false,
                                            GetActiveColorSpace() != 0);
    // The part of the texture the video covers: 640 / 1024 = 0.625 across and 480 / 512 = 0.9375
    // down in the power-of-two case. An empty texture uses 1 to avoid dividing by zero.
    m_UVScaleX = m_TextureWidth > 0 ? float(m_VideoWidth) / float(m_TextureWidth) : 1.0f;
    m_UVScaleY = m_TextureHeight > 0 ? float(m_VideoHeight) / float(m_TextureHeight) : 1.0f;
    NotifyUVScaleChanged();
}

void BaseVideoTexture::UploadFrame() {
    uint32_t* buffer = GetImageBuffer();
    if (buffer == nullptr || m_VideoWidth <= 0 || m_VideoHeight <= 0) {
        // There is nothing to send, so a readable texture reports no update, while one without a
        // readable buffer still counts as updated.
        m_DidUpdateThisFrame = !m_ReadableBuffer;
        return;
    }
    const size_t row = size_t(m_PaddedWidth);
    // The last row is repeated first and the last column second, over all padded rows, so the
    // corner pixel is filled too. Without these copies, bilinear filtering at the video's edge
    // would blend in blank or old pixels.
    if (m_VideoHeight < m_PaddedHeight)
        std::memcpy(buffer + row * size_t(m_VideoHeight), buffer + row * size_t(m_VideoHeight - 1),
                    size_t(m_VideoWidth) * 4);
    if (m_VideoWidth < m_PaddedWidth)
        for (int y = 0; y < m_PaddedHeight; ++y) buffer[row * y + m_VideoWidth] = buffer[row * y + m_VideoWidth - 1];
    if (IsGfxDevice())
        GetRealGfxDevice().UploadTextureSubData2D(m_TexID, reinterpret_cast<const uint8_t*>(buffer),
                                                  row * size_t(m_PaddedHeight) * 4, 0, 0, 0, m_PaddedWidth,
                                                  m_PaddedHeight, GetBufferTextureFormat());
    m_DidUpdateThisFrame = true;
}

bool BaseVideoTexture::ExtractImage(ImageReference* destination, int) const {
    const uint32_t* buffer = m_ImageBuffer;
    if (buffer == nullptr) return false;
    // The row stride uses the padded width while the image uses the video's, so the extra column
    // and row stay out of the result. The const_cast only satisfies the constructor, as the frame
    // serves as the source of the blit.
    ImageReference frame(m_VideoWidth, m_VideoHeight, 4 * m_PaddedWidth, TextureFormat(GetBufferTextureFormat()),
                         const_cast<uint32_t*>(buffer));
    destination->BlitImage(frame, kBlitCopy);
    return true;
}

BaseWebCamTexture::BaseWebCamTexture(MemoryLabel label, int creationMode) : Super(label, creationMode) {}

// The device name goes first, then the video texture's part.
BaseWebCamTexture::~BaseWebCamTexture() { std::string().swap(m_DeviceName); }

void UpdateAllVideoTextures() {
    // A copy: an update may create or destroy video textures.
    const std::vector<BaseVideoTexture*> list = GetVideoTextureList();
    // All flags are cleared in a pass of their own, including those of textures that are not
    // playing, which would otherwise keep reporting an earlier update.
    for (BaseVideoTexture* texture : list) texture->SetDidUpdateThisFrame(false);
    for (BaseVideoTexture* texture : list)
        if (texture->IsPlaying()) texture->UpdateFrame();
}

void PauseAllVideoTextures() {
    const std::vector<BaseVideoTexture*> list = GetVideoTextureList();
    for (BaseVideoTexture* texture : list) texture->Pause();
}

void ReloadAllVideoTextures() {
    const std::vector<BaseVideoTexture*> list = GetVideoTextureList();
    for (BaseVideoTexture* texture : list) {
        // Playback stops before the device texture is dropped and recreated, and nothing in this
        // loop starts it again.
        texture->Stop();
        texture->UnloadFromGfxDevice(false);
        texture->UploadToGfxDevice();
    }
}

size_t GetVideoTextureCount() { return GetVideoTextureList().size(); }

// Pausing is registered twice, once for the player and once for level loading, so both reach the
// same function.
void InstallVideoTextureSeams() {
    PlayerSeams& seams = GetPlayerSeams();
    seams.updateAllVideoTextures = &UpdateAllVideoTextures;
    seams.pauseAllVideoTextures = &PauseAllVideoTextures;
    seams.reloadAllVideoTextures = &ReloadAllVideoTextures;
    GetLevelLoadingHooks().pauseVideoTextures = &PauseAllVideoTextures;
}
