#pragma once
// GfxDevice: the one interface through which the engine reaches the GPU. The operations keep the
// order of the device's virtual table; those that need render-state, program, buffer or surface types
// join with the rendering subsystems, in this order, after the ones below. Back ends derive from
// GfxThreadableDevice; NullGfxDevice (GfxDeviceNull.h) is the headless one.

#include <atomic>
#include <cstddef>
#include <cstdint>

enum GfxRenderer { kGfxRendererNull = 4, kGfxRendererGLES20 = 8, kGfxRendererGLES30 = 11, kGfxRendererMetal = 16 };

struct GfxDeviceStats {
    int drawCalls = 0;
    int triangles = 0;
    int vertices = 0;
    int batchedDrawCalls = 0;
    int batchedTriangles = 0;
    int batchedVertices = 0;
    void ResetDrawCounters() { *this = GfxDeviceStats(); }
};

class GfxDevice {
  public:
    GfxDevice() = default;
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;
    virtual ~GfxDevice();

    virtual void InvalidateState() = 0;
    virtual void BeforePluginRender() { InvalidateState(); }
    virtual void AfterPluginRender() { InvalidateState(); }
    virtual void SetDeviceIntOption(int value) { m_DeviceIntOption = value; }
    // Bit 0 colour, bit 1 depth, bit 2 stencil.
    virtual void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) = 0;
    virtual void SetViewport(int x, int y, int width, int height) = 0;
    virtual void GetViewport(int* out) const = 0;

    // Textures.
    virtual int CreateTextureID();
    virtual void FreeTextureID(int) {}
    virtual void UploadTexture2D(int textureID, int dimension, const uint8_t* data, size_t dataSize, int width,
                                 int height, int format, int mipCount, uint32_t uploadFlags, int options) = 0;
    virtual void DeleteTexture(int textureID) = 0;

    // Frames.
    virtual int GetPresentMode() = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void PresentToScreen() = 0;
    // The shell's 40-byte present record is ignored.
    virtual void PresentFrame(const void* presentRecord = nullptr) {
        (void)presentRecord;
        PresentToScreen();
    }
    virtual bool IsValidState() = 0;
    virtual bool HandleInvalidState() { return true; }
    virtual void FinishRendering() = 0;
    virtual void AcquireThreadOwnership() {}
    virtual void ReleaseThreadOwnership() {}

    // Statistics.
    virtual void ResetFrameStats() { m_Stats.ResetDrawCounters(); }
    virtual void SaveStats() { m_SavedStats = m_Stats; }
    virtual void RestoreStats() { m_Stats = m_SavedStats; }
    virtual int GetCurrentTargetWidth() { return 0; }
    virtual int GetCurrentTargetHeight() { return 0; }
    virtual void* GetNativeDevicePointer() { return nullptr; }
    virtual void IssuePluginEvent(int eventID);

    bool IsInsideFrame() const { return m_InsideFrame; }
    void SetInsideFrame(bool inside) { m_InsideFrame = inside; }
    GfxDeviceStats& GetFrameStats() { return m_Stats; }
    int GetRenderer() const { return m_Renderer; }
    bool IsThreadable() const { return m_IsThreadable; }

  protected:
    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;
    bool m_InsideFrame = false;
    bool m_IsRecording = false;
    bool m_IsThreadable = false;
    bool m_InvertProjectionMatrix = false;
    int m_Renderer = 0;
    bool m_UsesOpenGLTextureCoords = false;
    bool m_UsesHalfTexelOffset = false;
    int m_DeviceIntOption = 0;
};

class GfxThreadableDevice : public GfxDevice {
  public:
    virtual void OnDeviceCreated(bool calledOnRenderThread) { (void)calledOnRenderThread; }
};

bool IsGfxDevice();
// The global device; callers check IsGfxDevice first where none may exist.
GfxDevice& GetGfxDevice();
GfxDevice* GetUncheckedGfxDevice();
void SetGfxDevice(GfxDevice* device);
GfxDevice& GetRealGfxDevice();
void SetRealGfxDevice(GfxDevice* device);
void DestroyGfxDevice();

// Plug-in render events: for each registered callback, BeforePluginRender, the callback, AfterPluginRender.
typedef void (*PluginRenderEventFunction)(int eventID);
void RegisterPluginRenderEvent(PluginRenderEventFunction callback);
void DispatchPluginRenderEvent(int eventID);
