#pragma once
// Video textures: textures whose pixels come from a stream of frames. The base keeps an optional CPU
// frame buffer padded by one row and column (so bilinear sampling at the frame's edge repeats the
// edge instead of reading garbage), a device texture sized by the device's power-of-two rules with
// the UV scale that maps the frame onto it, and a play state; the player loop updates the playing
// ones once per frame through the process-wide list. Camera textures build on it.

#include <cstdint>
#include <string>

#include "Runtime/Textures/Texture.h"

class BaseVideoTexture : public Morva::Texture {
  public:
    typedef Morva::Texture Super;
    BaseVideoTexture(MemoryLabel label, int creationMode);
    ~BaseVideoTexture() override;

    int GetMemorySizeBytes() const override;
    int GetDimension() const override { return kTexDim2D; }
    // The current frame (the video size) copied into destination; false without a CPU buffer.
    bool ExtractImage(ImageReference* destination, int imageIndex = 0) const override;
    int GetDataWidth() const override { return m_VideoWidth; }
    int GetDataHeight() const override { return m_VideoHeight; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    // The device copy of a video texture is rebuilt frame by frame: nothing to drop or restore.
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    // Sizes the frame, the device texture and the padded buffer, and uploads a blank texture.
    virtual void InitVideoMemory(int width, int height);
    virtual void ReleaseVideoMemory();
    virtual uint32_t* GetImageBuffer() { return m_ImageBuffer; }
    virtual void UpdateFrame() = 0;
    virtual void Play() { m_IsPlaying = true; }
    virtual void Pause() { m_IsPlaying = false; }
    virtual void Stop() { m_IsPlaying = false; }
    virtual bool IsPlaying() const { return m_IsPlaying; }
    virtual int GetVideoRotationAngle() const { return 0; }
    virtual bool IsVideoVerticallyMirrored() const { return false; }
    virtual int GetBufferTextureFormat() const { return kTexFormatARGB32; }
    virtual bool CanSetReadable(bool readable) {
        (void)readable;
        return true;
    }

    // Uploads the whole device texture (blank where the buffer does not reach it), then the frame
    // when asked; sets the sampler state and the UV scale.
    void UploadTextureData(bool withFrame);
    // Repeats the frame's last row and column into the padding and uploads the padded rectangle.
    void UploadFrame();

    int GetVideoWidth() const { return m_VideoWidth; }
    int GetVideoHeight() const { return m_VideoHeight; }
    int GetTextureWidth() const { return m_TextureWidth; }
    int GetTextureHeight() const { return m_TextureHeight; }
    int GetPaddedWidth() const { return m_PaddedWidth; }
    int GetPaddedHeight() const { return m_PaddedHeight; }
    bool IsReadableBuffer() const { return m_ReadableBuffer; }
    void SetReadableBuffer(bool readable) { m_ReadableBuffer = readable; }
    bool DidUpdateThisFrame() const { return m_DidUpdateThisFrame; }
    void SetDidUpdateThisFrame(bool value) { m_DidUpdateThisFrame = value; }

  protected:
    void UploadFullTexture(const uint32_t* pixels);

    uint32_t* m_ImageBuffer = nullptr;
    uint32_t* m_ImageBlock = nullptr;  // the allocation: one spare row in front of m_ImageBuffer
    int32_t m_VideoWidth = 16;
    int32_t m_VideoHeight = 16;
    int32_t m_TextureWidth = 16;
    int32_t m_TextureHeight = 16;
    int32_t m_PaddedWidth = 0;
    int32_t m_PaddedHeight = 0;
    bool m_IsPlaying = false;
    bool m_DidUpdateThisFrame = false;
    bool m_ReadableBuffer = true;
};

class BaseWebCamTexture : public BaseVideoTexture {
  public:
    typedef BaseVideoTexture Super;
    BaseWebCamTexture(MemoryLabel label, int creationMode);
    ~BaseWebCamTexture() override;

    virtual bool IsCaptureStarted() const = 0;
    const std::string& GetDeviceName() const { return m_DeviceName; }
    void SetDeviceName(const std::string& name) { m_DeviceName = name; }

  private:
    std::string m_DeviceName;
};

// The process-wide list of video textures, in creation order. Update clears each texture's
// updated-this-frame mark and updates the playing ones; pause pauses each; reload stops each and
// sends it to the device again (the player's clean-up).
void UpdateAllVideoTextures();
void PauseAllVideoTextures();
void ReloadAllVideoTextures();
size_t GetVideoTextureCount();
// Hands the list's operations to the audio module's video-texture seams and level loading.
void InstallVideoTextureSeams();
