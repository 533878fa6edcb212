#include "Runtime/Textures/Cubemap.h"

#include <cstdint>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Serialization/TransferFunctions.h"

namespace {
// In unsigned arithmetic: a stored size of INT_MIN must not overflow the test.
bool CubemapIsPowerOfTwo(int v) {
    const uint32_t bits = static_cast<uint32_t>(v);
    return (bits & (bits - 1u)) == 0;
}
const int kCubemapFaceCount = 6;
}  // namespace

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::Cubemap)

Morva::Cubemap::Cubemap(MemoryLabel label, int creationMode) : Super(label, creationMode) {
    m_SourceTextures.resize(kCubemapFaceCount);
}

Morva::Cubemap::~Cubemap() = default;

bool Morva::Cubemap::InitTexture(int width, int height, TextureFormat format, int flags, int) {
    if (!CubemapIsPowerOfTwo(width) || !CubemapIsPowerOfTwo(height)) {
        ErrorStringObject("Texture has non-power of two size", GetInstanceID());
        return false;
    }
    if (width != height) {
        ErrorStringObject("Cubemap faces must be square", GetInstanceID());
        return false;
    }
    if (!Super::InitTexture(width, width, format, flags, kCubemapFaceCount)) return false;
    m_TextureDimension = kTexDimCube;
    return true;
}

void Morva::Cubemap::UploadTexture(bool force) {
    if (m_TexData == nullptr) {
        ErrorString("No Texture memory available to upload");
        return;
    }
    if (GetGLWidth() != GetGLHeight() || m_ImageCount != kCubemapFaceCount)
        ErrorString("GetGLWidth() != GetGLHeight() || m_ImageCount != 6");
    if (m_Width == 0 || !IsGfxDevice()) return;
    // The device reads six whole faces: a block that holds fewer is never handed over.
    const uint64_t faces = uint64_t(kCubemapFaceCount) * uint64_t(uint32_t(m_CompleteImageSize));
    if (m_CompleteImageSize <= 0 || faces > uint64_t(m_TexDataSize)) {
        ErrorStringObject("Cubemap data holds fewer than six faces; the texture is not uploaded", GetInstanceID());
        return;
    }
    const uint32_t flags = (force || !m_TextureUploaded) ? 1u : 0u;
    GetRealGfxDevice().UploadTextureCube(m_TexID, m_TexData, size_t(faces), m_CompleteImageSize, GetGLWidth(),
                                         m_TextureFormat, CountMipmaps(), flags, GetActiveColorSpace());
    // Cube faces only ever sample clamped: repeating would bleed the opposite edge into the seams.
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    ApplySettings();
    m_TextureUploaded = true;
    // A losable context keeps the faces for the reload after a loss.
    if (!m_IsReadable && !IsGfxContextLosable()) {
        DeallocateTextureData(m_TexData);
        m_TexData = nullptr;
        m_TexDataSize = 0;
        m_CompleteImageSize = 0;
    }
}

void Morva::Cubemap::RebuildMipMap() {
    if (m_TexData == nullptr || !m_MipMap) return;
    if (IsCompressedTextureFormat(m_TextureFormat)) {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    if (m_ImageCount != kCubemapFaceCount) {
        ErrorStringObject("Cubemap must have 6 faces", GetInstanceID());
        return;
    }
    for (int i = 0; i < kCubemapFaceCount; ++i)
        CreateMipMap(m_TexData + size_t(i) * size_t(m_CompleteImageSize), m_Width, m_Width, 1, m_TextureFormat);
}

template <class TransferFunction>
void Morva::Cubemap::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_SourceTextures, "m_SourceTextures");
    transfer.Align();
    if constexpr (TransferFunction::kIsReading) {
        // The 2D form checked sizes against the byte block; a cube map must also hold six square
        // power-of-two faces, or it is as corrupt as a texture whose header lies.
        const bool empty = m_TexData == nullptr || (m_Width == 0 && m_Height == 0 && m_ImageCount == 0);
        if (!empty && (m_ImageCount != kCubemapFaceCount || m_Width != m_Height || !CubemapIsPowerOfTwo(m_Width))) {
            ErrorStringObject(
                FormatString("Cubemap '%s' is corrupt: it does not hold six square power-of-two faces", GetName()),
                GetInstanceID());
            DeallocateTextureData(m_TexData);
            m_TexData = nullptr;
            m_TexDataSize = 0;
            m_Width = m_Height = m_ImageCount = m_CompleteImageSize = 0;
            m_glWidth = m_glHeight = 0;
        }
    }
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::Cubemap)
