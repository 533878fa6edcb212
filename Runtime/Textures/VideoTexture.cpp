#include "Runtime/Textures/VideoTexture.h"

BaseVideoTexture::BaseVideoTexture(MemoryLabel label, int creationMode) : Super(label, creationMode) {}

BaseVideoTexture::~BaseVideoTexture() = default;

int BaseVideoTexture::GetMemorySizeBytes() const {
    // In 32-bit arithmetic, of the device texture's size.
    return int(uint32_t(m_TextureWidth) * uint32_t(m_TextureHeight) * 4u);
}

BaseWebCamTexture::BaseWebCamTexture(MemoryLabel label, int creationMode) : Super(label, creationMode) {}

// The device name goes first, then the video texture's part.
BaseWebCamTexture::~BaseWebCamTexture() { std::string().swap(m_DeviceName); }
