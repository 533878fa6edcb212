#pragma once
// Cubemap (class 89): a Texture2D whose six images are the square power-of-two faces of a cube, sent
// to the device as one cube texture. It keeps the references to the six textures it was made from
// (stored and written only; nothing reads them at run time).

#include <vector>

#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Textures/Texture2D.h"

namespace Morva {
class Cubemap : public Texture2D {
    MORVA_DECLARE_OBJECT_CLASS(Cubemap, 89)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Texture2D Super;
    ~Cubemap() override;

    int GetDimension() const override { return kTexDimCube; }
    int GetMemorySizeBytes() const override { return 192; }

    // The image count is always six, whatever the caller asks.
    bool InitTexture(int width, int height, TextureFormat format, int flags = kTexInitMipmaps,
                     int imageCount = 6) override;
    void UploadTexture(bool force) override;
    void RebuildMipMap() override;

    std::vector<PPtr<Texture2D>>& GetSourceTextures() { return m_SourceTextures; }

  private:
    std::vector<PPtr<Texture2D>> m_SourceTextures;
};
}  // namespace Morva
