#include "Runtime/GfxDevice/GfxDeviceNull.h"

#include <string>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Player/PlayerSeams.h"

NullGfxDevice::NullGfxDevice() {
    m_Renderer = kGfxRendererNull;
    m_IsThreadable = true;
    m_UsesOpenGLTextureCoords = true;
}

void NullGfxDevice::SetViewport(int x, int y, int width, int height) {
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
}

void NullGfxDevice::GetViewport(int* out) const {
    for (int i = 0; i < 4; ++i) out[i] = m_Viewport[i];
}

void NullGfxDevice::UploadTexture2D(int textureID, int, const uint8_t* data, size_t dataSize, int width, int height,
                                    int format, int mipCount, uint32_t, int) {
    if (width > m_MaxTextureSize || height > m_MaxTextureSize || width < 0 || height < 0) {
        std::string message = "Texture " + std::to_string(textureID) + " of " + std::to_string(width) + "x" +
                              std::to_string(height) + " exceeds the maximum texture size " +
                              std::to_string(m_MaxTextureSize);
        ErrorString(message);
        return;
    }
    TextureUpload upload{textureID, width, height, format, mipCount, {}};
    if (data != nullptr) upload.bytes.assign(data, data + dataSize);
    m_Uploads.push_back(std::move(upload));
    m_Textures[textureID] = dataSize;
}

void NullGfxDevice::BeginFrame() {
    m_InsideFrame = true;
    ++m_BeginFrameCount;
}

void NullGfxDevice::EndFrame() { m_InsideFrame = false; }

void NullGfxDevice::PresentToScreen() {
    ++m_PresentCount;
    if (void (*present)() = GetPlayerSeams().presentFrame) present();
}

bool NullGfxDevice::HandleInvalidState() {
    if (m_Lost && m_Recoverable) m_Lost = false;
    return !m_Lost;
}

NullGfxDevice* InstallNullGfxDevice() {
    if (!IsGfxDevice()) SetGfxDevice(new NullGfxDevice());
    return dynamic_cast<NullGfxDevice*>(GetUncheckedGfxDevice());
}
