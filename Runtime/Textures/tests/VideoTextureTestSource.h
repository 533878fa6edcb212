#pragma once
// A video texture fed by the test itself: each update paints the next frame (every pixel the frame
// number, the last column and row marked) into the buffer and uploads it, as a movie decoder would.

#include <algorithm>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Textures/VideoTexture.h"

class FrameSourceVideoTexture : public BaseVideoTexture {
  public:
    static constexpr int kClassID = 217;
    static constexpr const char* kClassName = "FrameSourceVideoTexture";
    FrameSourceVideoTexture(MemoryLabel label, int mode) : BaseVideoTexture(label, mode) {}
    int GetClassID() const override { return kClassID; }
    static void RegisterClass() {
        AddClassToRegistry(kClassID, Morva::Texture::kClassID, kClassName, sizeof(FrameSourceVideoTexture),
                           &ProduceObject<FrameSourceVideoTexture>, false);
    }
    void UpdateFrame() override {
        ++frames;
        uint32_t* buffer = GetImageBuffer();
        if (buffer == nullptr) return;
        for (int y = 0; y < m_VideoHeight; ++y)
            for (int x = 0; x < m_VideoWidth; ++x) {
                uint32_t value = uint32_t(frames);
                if (x == m_VideoWidth - 1) value |= 0x100u;
                if (y == m_VideoHeight - 1) value |= 0x200u;
                buffer[y * m_PaddedWidth + x] = value;
            }
        UploadFrame();
    }
    int frames = 0;
};
