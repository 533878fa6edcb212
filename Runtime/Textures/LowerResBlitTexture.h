#pragma once
// LowerResBlitTexture: a texture without pixels of its own that stands for a native texture the
// shell names (the off-screen target a display scales onto its screen). The blit functions set its
// size; it is two-dimensional, cannot be read back, and its upload and settings operations do
// nothing. It is not a registered class: it answers the texture base's class ID and is made by
// Create, through the engine's object creation, hidden and never saved.

#include "Runtime/Textures/Texture.h"

class LowerResBlitTexture : public Morva::Texture {
  public:
    typedef Morva::Texture Super;
    LowerResBlitTexture(MemoryLabel label, int creationMode);

    // A new instance, reset and awakened, with hide flags 13 (hidden, not saved); null when the
    // object could not be allocated.
    static LowerResBlitTexture* Create();

    int GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(ImageReference*, int = 0) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    void ApplySettings() override {}
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    // The native texture's size in pixels, and the texel size from it; a texture whose rows run top to
    // bottom (Metal's) gets a negative vertical texel size, so blits read it the right way up.
    void SetSize(int width, int height, bool rowsTopDown = false);

  private:
    int m_Width = 0, m_Height = 0;
};
