#pragma once
// The video textures' shared answers: a CPU pixel buffer of the current frame, the frame size and
// the device texture size, and play state. Movie and camera textures build on these.

#include <cstdint>
#include <string>

#include "Runtime/Textures/Texture.h"

class BaseVideoTexture : public Texture {
  public:
    typedef Texture Super;
    BaseVideoTexture(MemoryLabel label, int creationMode);
    ~BaseVideoTexture() override;

    int GetMemorySizeBytes() const override;
    int GetDimension() const override { return kTexDim2D; }
    int GetDataWidth() const override { return m_DataWidth; }
    int GetDataHeight() const override { return m_DataHeight; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    // The device copy of a video texture is rebuilt frame by frame: nothing to drop or restore.
    void UnloadFromGfxDevice(bool forceUnloadAll) override { (void)forceUnloadAll; }
    void UploadToGfxDevice() override {}

    virtual uint32_t* GetPixelBuffer() { return m_PixelBuffer; }
    virtual void Update() = 0;
    virtual void Play() { m_IsPlaying = true; }
    virtual void Pause() { m_IsPlaying = false; }
    virtual void Stop() { m_IsPlaying = false; }
    virtual bool IsPlaying() const { return m_IsPlaying; }
    virtual int GetVideoRotationDegrees() const { return 0; }
    virtual bool IsVideoFlipped() const { return false; }
    virtual int GetPixelBufferFormat() const { return kTexFormatARGB32; }
    // Keeps (true) or gives up (false) the CPU copy; by default only keeping is accepted.
    virtual bool SetReadableState(bool readable) { return readable; }

  protected:
    uint32_t* m_PixelBuffer = nullptr;
    int32_t m_DataWidth = 16;
    int32_t m_DataHeight = 16;
    int32_t m_TextureWidth = 16;
    int32_t m_TextureHeight = 16;
    bool m_IsPlaying = false;
};

class BaseWebCamTexture : public BaseVideoTexture {
  public:
    typedef BaseVideoTexture Super;
    BaseWebCamTexture(MemoryLabel label, int creationMode);
    ~BaseWebCamTexture() override;

    virtual bool IsCaptureOpen() const = 0;
    const std::string& GetDeviceName() const { return m_DeviceName; }
    void SetDeviceName(const std::string& name) { m_DeviceName = name; }

  private:
    std::string m_DeviceName;
};
