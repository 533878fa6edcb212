/*
 * Turns the stored or generated pixels of one procedural output into a device texture and tracks
 * what the device holds. A texture starts with a one-pixel placeholder, takes stored baked data
 * when awakened with some, and takes generated images as they arrive. Each path checks or knows
 * its size, uploads under the same texture ID, then applies the sampler settings and moves the
 * upload state. A clone also remembers its source's texture ID, so that its first generated image
 * can take the source's place in the material. Unloading puts the state back to none, which lets a
 * later awake upload again.
 */
#include "Runtime/Textures/ProceduralTexture.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Textures/ProceduralMaterial.h"
#include "Runtime/Textures/ProceduralSystem.h"

namespace {

// Beyond any output the kit generates; keeps stored parameters inside the int arithmetic of the
// size helpers.
const int kProceduralMaxBakedSize = 8192;

// Bytes of the first mipCount levels, or -1 when the parameters cannot describe an image.
int64_t ProceduralImageBytes(int width, int height, int format, int mipCount) {
    // The size limit is tested before any arithmetic, and the mip count may not exceed the full
    // chain for the size. The offset of the level after the last one equals the bytes of all
    // levels before it: 4x4 RGBA32 with 3 levels gives 64 + 16 + 4 = 84.
    if (width <= 0 || height <= 0 || width > kProceduralMaxBakedSize || height > kProceduralMaxBakedSize) return -1;
    if (!IsValidTextureFormat(TextureFormat(format))) return -1;
    if (mipCount <= 0 || mipCount > CalculateMipLevelCount(width, height, 1)) return -1;
    return int64_t(CalculateMipMapOffset(width, height, TextureFormat(format), mipCount));
}

}  // namespace

TextureFormat ProceduralOutputFormatToTextureFormat(int format) {
    switch (format) {
        case 0:
            return kTexFormatPVRTC_RGBA4;
        case 2:
            return kTexFormatPVRTC_RGB4;
        default:
            // Formats 1 and 3 land here, and so does any value outside 0-3.
            return kTexFormatRGBA32;
    }
}

template <class TransferFunction>
void TextureParameters::Transfer(TransferFunction& transfer) {
    // These names and their order are the stored layout, so changing either changes how existing
    // data is read.
    transfer.Transfer(width, "width");
    transfer.Transfer(height, "height");
    transfer.Transfer(mipLevels, "mipLevels");
    transfer.Transfer(textureFormat, "textureFormat");
}

void ProceduralTexture::RegisterClass() {
    AddClassToRegistry(kClassID, Super::kClassID, kClassName, int(sizeof(ProceduralTexture)), nullptr, false);
}

ProceduralTexture::ProceduralTexture(MemoryLabel label, int creationMode) : Super(label, creationMode) {}

ProceduralTexture::~ProceduralTexture() {
    // The material pointer may never have been set, while the stored ID still names an owner. It
    // is looked up before RemoveTexture, which receives only this texture. The class ID check
    // guards the static cast.
    if (m_Material == nullptr) {
        Morva::Object* owner = FindObjectFromInstanceIDUnlocked(m_SubstanceMaterial.GetInstanceID());
        if (owner != nullptr && owner->GetClassID() == ProceduralMaterial::kClassID)
            m_Material = static_cast<ProceduralMaterial*>(owner);
    }
    // The object creation lock is released around the call into the generation system and taken
    // again afterwards, so the destructor leaves the lock as it found it.
    UnlockObjectCreation();
    if (ProceduralSystem* system = GetProceduralSystem()) system->RemoveTexture(this);
    LockObjectCreation();
    UnloadFromGfxDevice(false);
    std::vector<uint8_t>().swap(m_BakedData);
}

ProceduralTexture* CreateProceduralTexture(int awakeMode, MemoryLabel label) {
    Morva::Object* object = ProduceObject<ProceduralTexture>(label, 0);
    if (object == nullptr) return nullptr;
    ProceduralTexture* texture = static_cast<ProceduralTexture*>(object->AssignNewInstanceID());
    texture->Reset();
    // Waking comes last, after the ID and the defaults are in place. A fresh texture has no baked
    // data, so this uploads the placeholder when a device exists.
    texture->AwakeAfterLoad(awakeMode);
    return texture;
}

ProceduralTexture* ProceduralTexture::CloneForMaterial(ProceduralTexture* source, ProceduralMaterial* material) {
    // Creation already wakes the clone, before any field is copied. Its format was therefore
    // resolved from the default, which is why the resolved format is copied along with the format
    // below.
    ProceduralTexture* texture = CreateProceduralTexture(4, MemoryLabel::BaseObject);
    if (texture == nullptr) return nullptr;
    texture->m_SubstanceMaterial.SetInstanceID(material != nullptr ? material->GetInstanceID() : 0);
    texture->m_Material = material;
    texture->m_SubstanceTextureUID = source->m_SubstanceTextureUID;
    texture->m_Type = source->m_Type;
    texture->m_AlphaSource = source->m_AlphaSource;
    texture->m_AlphaSourceUID = source->m_AlphaSourceUID;
    texture->m_AlphaSourceIsGrayscale = source->m_AlphaSourceIsGrayscale;
    texture->m_Mipmaps = source->m_Mipmaps;
    texture->m_Format = source->m_Format;
    texture->m_ResolvedFormat = source->m_ResolvedFormat;
    // This is the source's device texture ID, by which ReplaceSourceInMaterial later finds the
    // material slots that still show the source.
    texture->m_SourceTextureID = source->m_TexID;
    texture->SetName(source->GetName());
    texture->m_ProceduralFlags |= kProceduralTextureReplaceSource;
    texture->SetUsageMode(source->GetUsageMode());
    texture->SetColorSpace(source->GetColorSpace());
    return texture;
}

void ProceduralTexture::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    // With bit 2 of the mode clear, the material reference is resolved here; otherwise this step
    // is left out.
    if ((awakeMode & 2) == 0) ResolveObjectReference(m_SubstanceMaterial.GetInstanceID());
    if (m_BakedParameters.width != 0 && !m_BakedData.empty()) {
        // Only the none and placeholder states give way to baked data, so waking again never
        // overwrites a baked or generated image.
        if (m_UploadState <= kProceduralUploadPlaceholder) UploadBakedData();
    } else if (m_UploadState == kProceduralUploadNone) {
        UploadPlaceholder();
    }
    ResolveFormat();
}

void ProceduralTexture::ResolveFormat() {
    // Repeating this is harmless: the format is derived afresh each time, and a lightmap format of
    // 3 becomes 4 and then stays. The threaded awake runs it too.
    m_ResolvedFormat = ProceduralOutputFormatToTextureFormat(m_Format);
    if (m_LightmapFormat == 3) m_LightmapFormat = 4;
}

void ProceduralTexture::ApplyProceduralSettings(bool hasMipMap, int colorSpace) {
    m_TextureSettings.Apply(m_TexID, kTexDim2D, hasMipMap, colorSpace);
}

void ProceduralTexture::UploadPlaceholder() {
    // Any earlier device texture goes first. Without a device the state stays at none, so a later
    // awake tries again.
    UnloadFromGfxDevice(false);
    if (!IsGfxDevice()) return;
    // One opaque blue ARGB32 pixel until the first image arrives.
    static const uint8_t kPlaceholderPixel[4] = {0xFF, 0x00, 0x00, 0xFF};
    GetRealGfxDevice().UploadTexture2D(m_TexID, kTexDim2D, kPlaceholderPixel, sizeof(kPlaceholderPixel), 1, 1,
                                       kTexFormatARGB32, 1, 1u, 0, m_LightmapFormat, 0);
    m_ProceduralFlags |= kProceduralTextureUploaded;
    m_UploadState = kProceduralUploadPlaceholder;
    ApplyProceduralSettings(false, 0);
}

void ProceduralTexture::UploadBakedData() {
    const TextureParameters& p = m_BakedParameters;
    // Stored parameters are checked against the stored bytes: the device reads as many bytes as the
    // parameters describe.
    const int64_t needed = ProceduralImageBytes(p.width, p.height, p.textureFormat, p.mipLevels);
    if (needed < 0 || uint64_t(needed) > m_BakedData.size()) {
        ErrorStringObject("Procedural texture baked data does not match its parameters; it is not uploaded",
                          GetInstanceID());
        return;
    }
    UnloadFromGfxDevice(false);
    // Leaving here without a device keeps the baked bytes, so the upload can still be done later.
    if (!IsGfxDevice()) return;
    const int colorSpace = GetActiveColorSpace();
    GetRealGfxDevice().UploadTexture2D(m_TexID, kTexDim2D, m_BakedData.data(), m_BakedData.size(), p.width, p.height,
                                       p.textureFormat, p.mipLevels, 1u, 0, m_LightmapFormat, colorSpace);
    m_ProceduralFlags |= kProceduralTextureUploaded;
    m_UploadState = kProceduralUploadBaked;
    ApplyProceduralSettings(p.mipLevels != 1, colorSpace);
    m_UploadedWidth = p.width;
    m_UploadedHeight = p.height;
    m_UploadedMipCount = p.mipLevels;
    m_UploadedFormat = p.textureFormat;
    // Swapping with an empty vector gives the memory back, which clear() would not do. From here
    // on the parameters say that baked data exists while the bytes are gone, and UploadToGfxDevice
    // relies on that to reload them from disk.
    std::vector<uint8_t>().swap(m_BakedData);
}

void ProceduralTexture::UploadGeneratedImage(ProceduralImage image) {
    // A count of 0 is expanded here so that the byte size, the shape comparison and the recorded
    // count all use the real number: 256x256 gives 9 levels.
    int mipCount = image.mipCount != 0 ? image.mipCount : CalculateMipLevelCount(image.width, image.height, 1);
    const int format = int(m_ResolvedFormat);
    const int64_t bytes = ProceduralImageBytes(image.width, image.height, format, mipCount);
    if (image.data == nullptr || bytes < 0) {
        ErrorStringObject("Generated procedural image has an invalid size; it is not uploaded", GetInstanceID());
        return;
    }
    // A texture that has received no image has width 0, which no valid image can match, so its
    // first image takes the path for a new shape.
    const bool sameShape = image.width == m_UploadedWidth && image.height == m_UploadedHeight &&
                           mipCount == m_UploadedMipCount && format == m_UploadedFormat;
    // Flag 1 accompanies the uploads in this code that follow an unload. An image of unchanged
    // shape passes 0 and keeps the existing device texture.
    uint32_t flags = 0;
    if (!sameShape) {
        UnloadFromGfxDevice(false);
        flags = 1;
    }
    const int colorSpace = GetActiveColorSpace();
    if (IsGfxDevice()) {
        // The global limit drops the largest levels, but at least one must remain: a limit of 3
        // with 2 levels skips 1, and a single-level image skips none.
        const int skip = std::max(0, std::min(GetMasterTextureLimit(), mipCount - 1));
        GetRealGfxDevice().UploadTexture2D(m_TexID, kTexDim2D, image.data, size_t(bytes), image.width, image.height,
                                           format, mipCount, flags, skip, m_LightmapFormat, colorSpace);
        m_ProceduralFlags |= kProceduralTextureUploaded;
    }
    // The full size is recorded even when levels were skipped or no device exists, because the
    // next image is compared by its own full size.
    m_UploadedWidth = image.width;
    m_UploadedHeight = image.height;
    m_UploadedMipCount = mipCount;
    m_UploadedFormat = format;
    // The copy is taken now because the pump frees the image data after the upload. Only the two
    // uncompressed 32-bit formats are kept, so PVRTC outputs leave the baked data as it was.
    if (m_Material != nullptr && (m_Material->GetFlags() & kProceduralKeepBakedCopy) != 0 &&
        (format == kTexFormatRGBA32 || format == kTexFormatARGB32)) {
        // The copy holds every level, so a later upload of it with this mip count stays inside it.
        m_BakedData.assign(image.data, image.data + bytes);
        m_BakedParameters = TextureParameters{image.width, image.height, mipCount, format};
    }
    if ((m_ProceduralFlags & kProceduralTextureReplaceSource) != 0) ReplaceSourceInMaterial();
    ApplyProceduralSettings(mipCount != 1, colorSpace);
    m_UploadState = kProceduralUploadGenerated;
}

void ProceduralTexture::ReplaceSourceInMaterial() {
    if (m_Material != nullptr) {
        if (const Tintora::PropertySheet* sheet = m_Material->GetPropertiesBuilt()) {
            // Matching slots are collected first and changed afterwards, so the walk over the
            // sheet's entries is finished before SetTexture can alter them.
            std::vector<int> names;
            const auto& envs = sheet->GetTexEnvs();
            for (size_t i = 0; i < envs.size(); ++i) {
                const Tintora::TexEnv* env = envs.ValueAt(i).texEnv;
                if (env != nullptr && env->GetAssignedTextureID() == m_SourceTextureID) names.push_back(envs.KeyAt(i));
            }
            for (int name : names) m_Material->SetTexture(name, this);
        }
    }
    // The flag is cleared even when there was no material or sheet, so the replacement is
    // attempted once per clone.
    m_ProceduralFlags &= ~kProceduralTextureReplaceSource;
}

// With these values no valid image has the same shape, so the next generated one deletes the
// device texture and uploads as new.
void ProceduralTexture::ForgetUploadedSize() {
    m_UploadedWidth = 0;
    m_UploadedHeight = 0;
    m_UploadedMipCount = 0;
    m_UploadedFormat = kProceduralNoFormat;
}

void ProceduralTexture::UnloadFromGfxDevice(bool) {
    // The uploaded flag makes repeated calls harmless, which matters because the upload paths and
    // the destructor all call this without checking first.
    if ((m_ProceduralFlags & kProceduralTextureUploaded) == 0) return;
    if (IsGfxDevice()) GetRealGfxDevice().DeleteTexture(m_TexID);
    m_ProceduralFlags &= ~kProceduralTextureUploaded;
    m_UploadState = kProceduralUploadNone;
}

void ProceduralTexture::UploadToGfxDevice() {
    // Width 0 means there is no baked image to restore, so a texture that lives only from
    // generation does nothing here.
    if (m_BakedParameters.width == 0) return;
    if (m_BakedData.empty()) {
        if (PersistentManager* manager = GetPersistentManager()) manager->ReloadFromDisk(this);
    } else {
        UploadBakedData();
    }
}

template <class TransferFunction>
void ProceduralTexture::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_SubstanceMaterial, "m_SubstanceMaterial");
    // Remapping concerns object references only, and the material is the only one this class adds.
    if constexpr (TransferFunction::kIsRemapping) return;
    transfer.Transfer(m_SubstanceTextureUID, "m_SubstanceTextureUID");
    transfer.Transfer(m_Type, "Type");
    transfer.Transfer(m_AlphaSource, "AlphaSource");
    transfer.Transfer(m_AlphaSourceUID, "m_AlphaSourceUID");
    transfer.Transfer(m_AlphaSourceIsGrayscale, "AlphaSourceIsGrayscale");
    // The single bool byte above would leave the following integers unaligned in the stream; the
    // byte array further down is followed by the same step.
    transfer.Align();
    transfer.Transfer(m_Mipmaps, "m_Mipmaps");
    transfer.Transfer(m_Format, "Format");
    // An out-of-range stored format falls back to 0, which resolves to PVRTC_RGBA4, whereas the
    // conversion function alone would give RGBA32.
    if (m_Format < 0 || m_Format > 3) m_Format = 0;
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_BakedData, "m_BakedData");
    transfer.Align();
    transfer.Transfer(m_BakedParameters, "m_BakedParameters");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(ProceduralTexture)
