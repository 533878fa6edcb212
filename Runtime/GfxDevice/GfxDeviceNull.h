#pragma once
// The headless back end: draws nothing, keeps the state its getters answer (matrices, viewport,
// scissor, wireframe, sRGB), records texture uploads with their bytes when asked, frames and presents, and hands
// each present to the callback its creator gave (the headless player's shell, a test). Tests can make
// it lose its device to exercise the loop's recovery.

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"

// Every pure operation answered with nothing done and a zero result; NullGfxDevice keeps state for the
// ones whose answers callers read back.
class GfxDeviceNullDefaults : public GfxThreadableDevice {
  public:
#define MORVA_GFX_NULL_DECLARE_PURE(result, name, params) result name params override;
#define MORVA_GFX_NULL_DECLARE_PURE_T(result, name, params)
#define MORVA_GFX_NULL_DECLARE_BASE(result, name, params)
#define MORVA_GFX_NULL_DECLARE(kind, result, name, params, args) MORVA_GFX_NULL_DECLARE_##kind(result, name, params)
    MORVA_GFX_DEVICE_OPERATIONS(MORVA_GFX_NULL_DECLARE)
    MORVA_GFX_THREADABLE_OPERATIONS(MORVA_GFX_NULL_DECLARE)
#undef MORVA_GFX_NULL_DECLARE
#undef MORVA_GFX_NULL_DECLARE_BASE
#undef MORVA_GFX_NULL_DECLARE_PURE_T
#undef MORVA_GFX_NULL_DECLARE_PURE
};

class NullGfxDevice : public GfxDeviceNullDefaults {
  public:
    struct TextureUpload {
        int textureID;
        int width;
        int height;
        int format;
        int mipCount;
        std::vector<uint8_t> bytes;
    };
    // A rectangle of one mip level replaced in place (dynamic font glyphs, clears).
    struct TextureSubUpload {
        int textureID;
        int mipLevel;
        int x, y, width, height;
        int format;
        std::vector<uint8_t> bytes;
    };

    NullGfxDevice();
    ~NullGfxDevice() override;

    void InvalidateState() override { ++m_InvalidateCount; }
    bool GetSRGBWrite() override { return m_SRGBWrite; }
    void SetSRGBWrite(bool enable) override { m_SRGBWrite = enable; }
    void SetWireframe(bool wire) override { m_Wireframe = wire; }
    bool GetWireframe() override { return m_Wireframe; }
    void SetWorldMatrix(const float* matrix) override;
    void SetViewMatrix(const float* matrix) override;
    void SetProjectionMatrix(const float* matrix) override;
    void GetMatrix(float* outMatrix) override;
    const float* GetWorldMatrix() override { return m_World; }
    const float* GetViewMatrix() override { return m_View; }
    const float* GetProjectionMatrix() override { return m_Projection; }
    const float* GetDeviceProjectionMatrix() override { return m_Projection; }
    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int* outValues) override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override { m_ScissorEnabled = false; }
    bool IsScissorEnabled() override { return m_ScissorEnabled; }
    void GetScissorRect(int* outValues) override;
    void SetLight(int light, const VertexLightData& data) override;
    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;
    void UploadTexture2D(int textureID, int dimension, const uint8_t* data, size_t dataSize, int width, int height,
                         int format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int usageMode,
                         int colorSpace) override;
    void UploadTextureSubData2D(int textureID, const uint8_t* data, size_t dataSize, int mipLevel, int x, int y,
                                int width, int height, int format) override;
    void DeleteTexture(int textureID) override { m_Textures.erase(textureID); }
    int GetPresentMode() override { return 1; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentToScreen() override;
    bool IsValidState() override { return !m_Lost; }
    bool HandleInvalidState() override;
    bool IsCombineModeSupported(uint32_t) override { return true; }
    // Passes need a combiner object to count as supported; the headless one stands for any stage list.
    TextureCombinersHandle* CreateTextureCombiners(int count, const Tintora::TextureBinding* texEnvs,
                                                   const Tintora::PropertySheet* props) override;
    void DeleteTextureCombiners(TextureCombinersHandle*& combiners) override { combiners = nullptr; }
    // The device owns the sub-programs handed to it and destroys them.
    void DestroySubProgram(SubProgram* subprogram) override;

    // Called once per presented frame (the shell's present); null presents to nobody.
    void SetPresentCallback(void (*present)()) { m_PresentCallback = present; }
    // The largest texture side the device accepts; larger uploads are refused and reported.
    void SetMaxTextureSize(int size) { m_MaxTextureSize = size; }
    int GetMaxTextureSize() const { return m_MaxTextureSize; }
    // Lost: IsValidState is false; recoverable decides what HandleInvalidState answers.
    void SetDeviceLost(bool lost, bool recoverable) {
        m_Lost = lost;
        m_Recoverable = recoverable;
    }

    // Uploads are recorded, bytes and all, only while asked for (tests that read them back): the headless
    // player and long fuzz runs would otherwise keep every upload for the life of the process. Turning
    // it off forgets what was recorded.
    void SetRecordUploads(bool record);
    const std::vector<TextureUpload>& GetUploads() const { return m_Uploads; }
    const std::vector<TextureSubUpload>& GetSubUploads() const { return m_SubUploads; }
    void ClearSubUploads() { m_SubUploads.clear(); }
    bool HasTexture(int textureID) const { return m_Textures.count(textureID) != 0; }
    int GetFrameCount() const { return m_BeginFrameCount; }
    int GetPresentCount() const { return m_PresentCount; }
    int GetInvalidateCount() const { return m_InvalidateCount; }

    int GetLiveVBOCount() const { return m_LiveVBOs; }

  private:
    std::vector<TextureUpload> m_Uploads;
    std::vector<TextureSubUpload> m_SubUploads;
    std::map<int, size_t> m_Textures;
    bool m_RecordUploads = false;
    float m_World[16];
    float m_View[16];
    float m_Projection[16];
    int m_Viewport[4] = {0, 0, 0, 0};
    int m_Scissor[4] = {0, 0, 0, 0};
    bool m_ScissorEnabled = false;
    bool m_SRGBWrite = false;
    bool m_Wireframe = false;
    int m_MaxTextureSize = 4096;
    int m_BeginFrameCount = 0;
    int m_PresentCount = 0;
    int m_InvalidateCount = 0;
    bool m_Lost = false;
    bool m_Recoverable = true;
    void (*m_PresentCallback)() = nullptr;
    DynamicVBO* m_DynamicVBO = nullptr;
    int m_LiveVBOs = 0;
};

// Creates and installs a null device when none is installed (presenting through the callback);
// answers the installed device.
NullGfxDevice* InstallNullGfxDevice(void (*present)() = nullptr);
