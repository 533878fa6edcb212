#pragma once
// ProceduralTexture (class 186): one output of a procedural material. Its pixels come from the
// generation (ProceduralImage, uploaded by the generation pump) or, for materials baked ahead of time,
// from stored baked data. It keeps the identifiers that tie it to an output of the package, the
// channel and format choices linking needs, and what the device texture currently holds. Like its
// material it is not in the class registry and is created only by CloneForMaterial.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Textures/Texture.h"

class ProceduralMaterial;

// A generated image: every level one after the other in the texture's resolved format; the data is
// freed under "Substance" by the pump after the upload. Mip count 0 = the full chain.
struct ProceduralImage {
    uint8_t* data = nullptr;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t mipCount = 0;
};

struct TextureParameters {
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipLevels = 0;
    int32_t textureFormat = 60;

    static const char* GetTypeString() { return "TextureParameters"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Upload states.
enum : int {
    kProceduralUploadNone = 0,
    kProceduralUploadPlaceholder = 1,
    kProceduralUploadBaked = 3,
    kProceduralUploadGenerated = 4
};
// m_ProceduralFlags bits.
enum : uint32_t { kProceduralTextureUploaded = 0x2, kProceduralTextureReplaceSource = 0x4 };
// The device format "none".
constexpr int kProceduralNoFormat = 60;

// Output format 0-3 to texture format: 0 PVRTC_RGBA4, 1 RGBA32, 2 PVRTC_RGB4, 3 RGBA32.
TextureFormat ProceduralOutputFormatToTextureFormat(int format);

class ProceduralTexture : public Morva::Texture {
    MORVA_DECLARE_OBJECT_CLASS(ProceduralTexture, 186)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Texture Super;
    ~ProceduralTexture() override;

    void AwakeAfterLoad(int awakeMode) override;
    void AwakeAfterLoadThreaded() override { ResolveFormat(); }
    bool QueryFixedClassFlag() const override { return false; }
    int GetMemorySizeBytes() const override { return 0; }

    int GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(ImageReference*, int) const override { return false; }
    int GetDataWidth() const override { return m_UploadedWidth; }
    int GetDataHeight() const override { return m_UploadedHeight; }
    bool HasMipMap() const override { return m_UploadedMipCount != 1; }
    int CountMipmaps() const override { return m_UploadedMipCount; }
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;

    static ProceduralTexture* CloneForMaterial(ProceduralTexture* source, ProceduralMaterial* material);
    void SetMaterialIfUnset(ProceduralMaterial* material) {
        if (m_Material == nullptr) m_Material = material;
    }
    // Called by a material that is being destroyed.
    void ForgetMaterial() { m_Material = nullptr; }
    void ResolveFormat();
    void UploadGeneratedImage(ProceduralImage image);
    void UploadBakedData();
    void UploadPlaceholder();
    void ReplaceSourceInMaterial();
    void ForgetUploadedSize();
    void SetOutputUID(uint32_t identifier) {
        m_SubstanceTextureUID = (m_SubstanceTextureUID & 0xFFFFFFFF00000000ull) | identifier;
    }

    ProceduralMaterial* GetMaterial() const { return m_Material; }
    int32_t GetMaterialID() const { return m_SubstanceMaterial.GetInstanceID(); }
    uint64_t GetSubstanceTextureUID() const { return m_SubstanceTextureUID; }
    void SetSubstanceTextureUID(uint64_t uid) { m_SubstanceTextureUID = uid; }
    uint32_t GetSourceOutputUID() const { return m_SourceOutputUID; }
    void SetSourceOutputUID(uint32_t uid) { m_SourceOutputUID = uid; }
    int GetType() const { return m_Type; }
    void SetType(int type) { m_Type = type; }
    int GetAlphaSource() const { return m_AlphaSource; }
    void SetAlphaSource(int type) { m_AlphaSource = type; }
    uint64_t GetAlphaSourceUID() const { return m_AlphaSourceUID; }
    void SetAlphaSourceUID(uint64_t uid) { m_AlphaSourceUID = uid; }
    bool GetAlphaSourceIsGrayscale() const { return m_AlphaSourceIsGrayscale; }
    void SetAlphaSourceIsGrayscale(bool grayscale) { m_AlphaSourceIsGrayscale = grayscale; }
    int GetMipmaps() const { return m_Mipmaps; }
    void SetMipmaps(int mipmaps) { m_Mipmaps = mipmaps; }
    int GetFormat() const { return m_Format; }
    void SetFormat(int format) { m_Format = format; }
    TextureFormat GetResolvedFormat() const { return m_ResolvedFormat; }
    uint32_t GetProceduralFlags() const { return m_ProceduralFlags; }
    int GetUploadState() const { return m_UploadState; }
    int GetUploadedFormat() const { return m_UploadedFormat; }
    const std::vector<uint8_t>& GetBakedData() const { return m_BakedData; }
    const TextureParameters& GetBakedParameters() const { return m_BakedParameters; }
    void SetBakedData(const std::vector<uint8_t>& data, const TextureParameters& parameters) {
        m_BakedData = data;
        m_BakedParameters = parameters;
    }
    int GetSourceTextureID() const { return m_SourceTextureID; }

  private:
    void ApplyProceduralSettings(bool hasMipMap, int colorSpace);

    PPtr<ProceduralMaterial> m_SubstanceMaterial;
    ProceduralMaterial* m_Material = nullptr;
    uint64_t m_SubstanceTextureUID = 0;
    uint32_t m_SourceOutputUID = 0;
    int32_t m_Type = 0;
    int32_t m_AlphaSource = 0;
    uint64_t m_AlphaSourceUID = 0;
    bool m_AlphaSourceIsGrayscale = true;
    int32_t m_Mipmaps = 0;
    uint32_t m_ProceduralFlags = 0;
    int m_UploadState = kProceduralUploadNone;
    int32_t m_Format = 0;
    TextureFormat m_ResolvedFormat = kTexFormatRGBA32;
    int m_UploadedWidth = 0;
    int m_UploadedHeight = 0;
    int m_UploadedMipCount = 0;
    int m_UploadedFormat = kProceduralNoFormat;
    std::vector<uint8_t> m_BakedData;
    TextureParameters m_BakedParameters;
    int m_SourceTextureID = 0;
};

// Allocates (alignment 16) and constructs a texture under the label, gives it an instance ID, resets
// it and wakes it with the awake mode.
ProceduralTexture* CreateProceduralTexture(int awakeMode, MemoryLabel label);
