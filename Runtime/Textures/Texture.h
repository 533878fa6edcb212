#pragma once
// Texture: the base of every texture class (class 27, abstract), with the virtual interface the
// rest of the engine calls: dimension, data and device sizes, mip maps, device upload. The video
// textures answer most of it with a constant or a field. Fields, construction and device work of
// each texture kind arrive with the textures subsystem.

#include <cstdint>
#include <string>

#include "Runtime/Core/Managers/NamedObject.h"
#include "Runtime/Textures/TextureFormat.h"

class Image;

enum TextureDimension { kTexDim2D = 2, kTexDim3D = 3, kTexDimCube = 4 };

class Texture : public NamedObject {
    MORVA_DECLARE_OBJECT_CLASS(Texture, 27)
  public:
    typedef NamedObject Super;
    ~Texture() override;

    virtual int GetDimension() const = 0;
    virtual bool ExtractImage(Image* destination) const = 0;
    virtual intptr_t GetUnscaledTextureID() const { return m_TexID; }
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual bool IsNonPowerOfTwoAllowed() const { return false; }
    // The device size follows the data size unless a texture kind pads it.
    virtual int GetGLWidth() const { return GetDataWidth(); }
    virtual int GetGLHeight() const { return GetDataHeight(); }
    virtual bool HasMipMap() const = 0;
    virtual int CountGLMipmaps() const = 0;
    // Applies the sampling settings to the device texture; belongs to the textures subsystem,
    // which is not built yet: reports that and changes nothing.
    virtual void ApplySettings();
    virtual void UnloadFromDevice(bool force) = 0;
    virtual void ReloadToDevice() = 0;

    intptr_t GetTextureID() const { return m_TexID; }

  protected:
    // Issued by the graphics device at construction (0 while there is none).
    intptr_t m_TexID;
};

// Hands Texture's lifetime entry to the class registry (start-up, before InitializeClassRegistry).
void RegisterTextureClasses();
