#pragma once
// The headless back end: draws nothing, records what it is asked (texture uploads with their bytes,
// frames and presents) and presents through the shell's present seam. Tests can make it lose its
// device to exercise the loop's recovery.

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"

class NullGfxDevice : public GfxThreadableDevice {
  public:
    struct TextureUpload {
        int textureID;
        int width;
        int height;
        int format;
        int mipCount;
        std::vector<uint8_t> bytes;
    };

    NullGfxDevice();

    void InvalidateState() override { ++m_InvalidateCount; }
    void Clear(uint32_t, const float*, float, int) override {}
    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int* out) const override;
    void UploadTexture2D(int textureID, int dimension, const uint8_t* data, size_t dataSize, int width, int height,
                         int format, int mipCount, uint32_t uploadFlags, int options) override;
    void DeleteTexture(int textureID) override { m_Textures.erase(textureID); }
    int GetPresentMode() override { return 1; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentToScreen() override;
    bool IsValidState() override { return !m_Lost; }
    bool HandleInvalidState() override;
    void FinishRendering() override {}

    // The largest texture side the device accepts; larger uploads are refused and reported.
    void SetMaxTextureSize(int size) { m_MaxTextureSize = size; }
    int GetMaxTextureSize() const { return m_MaxTextureSize; }
    // Lost: IsValidState is false; recoverable decides what HandleInvalidState answers.
    void SetDeviceLost(bool lost, bool recoverable) {
        m_Lost = lost;
        m_Recoverable = recoverable;
    }

    const std::vector<TextureUpload>& GetUploads() const { return m_Uploads; }
    int GetFrameCount() const { return m_BeginFrameCount; }
    int GetPresentCount() const { return m_PresentCount; }
    int GetInvalidateCount() const { return m_InvalidateCount; }

  private:
    std::vector<TextureUpload> m_Uploads;
    std::map<int, size_t> m_Textures;
    int m_Viewport[4] = {0, 0, 0, 0};
    int m_MaxTextureSize = 4096;
    int m_BeginFrameCount = 0;
    int m_PresentCount = 0;
    int m_InvalidateCount = 0;
    bool m_Lost = false;
    bool m_Recoverable = true;
};

// Creates and installs a null device when none is installed; answers the installed device.
NullGfxDevice* InstallNullGfxDevice();
