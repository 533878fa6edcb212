/*
 * Stores layer weights in alphamap textures and bakes all layers into one base-map texture.
 * CreateMissingAlphamaps fills empty alphamap slots and marks the base map dirty.
 * RecalculateBasemapIfDirty then runs RecalculateBasemap, which picks a mip per layer, collects
 * the weights through GatherSplatAlphas, blends them texel by texel and passes the result to
 * UploadBasemap. The bake can be split: RecalculateBasemap(false) only computes, and the caller
 * finishes with UploadBasemap. The upload and the destructor both branch on whether the base map
 * already has an instance ID.
 */
#include "Runtime/Terrain/SplatDatabase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureFormat.h"

using Morva::Texture2D;

namespace {
constexpr int kSplatWrapClamp = 1;
constexpr int kSplatHideAndDontSave = 13;

Texture2D* ResolveSplatTextureThreaded(const PPtr<Texture2D>& reference) {
    if (reference.IsNull()) return nullptr;
    return dynamic_object_cast<Texture2D>(ResolveInstanceReferenceThreaded(reference.GetInstanceID()));
}

// Adding 0.5 rounds to nearest instead of truncating: 0.5 gives 127.5 + 0.5 = 128.
uint8_t SplatColourByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// One layer's texels at the mip level that puts about one texel on one base-map texel, walked in
// 16.16 fixed point and wrapped by masking.
struct BasemapLayerSampler {
    std::vector<uint32_t> texels;
    // The 1 x 1 size with zero steps and masks is what a null layer keeps: u and v stay 0, so its
    // single texel is read everywhere.
    int w = 1, h = 1;
    int32_t stepX = 0, stepY = 0, startX = 0, startY = 0, maskX = 0, maskY = 0;
    // u restarts on each base-map row, v carries on from row to row, and rowOffset is the index of
    // the first texel in v's current row.
    int32_t u = 0, v = 0, rowOffset = 0;
};
}  // namespace

SplatDatabase::SplatDatabase(TerrainData* owner) : m_Owner(owner) {}

SplatDatabase::~SplatDatabase() {
    if (m_BaseMap != nullptr) {
        // The ID is assigned in UploadBasemap, so a base map computed but not uploaded takes the
        // second branch.
        if (m_BaseMap->GetInstanceID() != 0)
            DestroySingleObject(m_BaseMap);
        else
            DeleteObjectInternal(m_BaseMap);
        m_BaseMap = nullptr;
    }
}

int SplatDatabase::GetOwnerID() const { return m_Owner != nullptr ? m_Owner->GetInstanceID() : 0; }

Texture2D* SplatDatabase::GetAlphaTexture(int index) const {
    if (index < 0 || size_t(index) >= m_AlphaTextures.size()) return nullptr;
    return m_AlphaTextures[size_t(index)].Get();
}

Texture2D* SplatDatabase::CreateAlphamap(const ColorRGBAf& colour) {
    Texture2D* texture = CreateObject<Texture2D>(MemoryLabel::Texture);
    if (texture == nullptr) return nullptr;
    texture->Reset();
    texture->AwakeAfterLoad(0);
    texture->InitTexture(m_AlphamapResolution, m_AlphamapResolution, kTexFormatARGB32, kTexInitMipmaps, 1);
    texture->SetWrapMode(kSplatWrapClamp);
    ImageReference image;
    if (!texture->GetWriteImageReference(&image, 0, 0)) {
        ErrorString("Unable to retrieve image reference");
    } else {
        // ARGB byte order: alpha first.
        const uint8_t bytes[4] = {SplatColourByte(colour.a), SplatColourByte(colour.r), SplatColourByte(colour.g),
                                  SplatColourByte(colour.b)};
        for (int y = 0; y < image.GetHeight(); ++y) {
            uint8_t* row = image.GetRowPtr(y);
            for (int x = 0; x < image.GetWidth(); ++x) std::memcpy(row + x * 4, bytes, 4);
        }
        texture->UpdateImageData();
    }
    char name[64];
    std::snprintf(name, sizeof(name), "SplatAlpha %u", unsigned(m_AlphaTextures.size()));
    texture->SetName(name);
    return texture;
}

void SplatDatabase::CreateMissingAlphamaps(int awakeMode) {
    if ((awakeMode & 2) != 0) return;
    const size_t layers = m_Splats.size();
    // Four layers share a texture, rounded up: 5 layers need 2 textures.
    const size_t needed = layers / 4 + (layers % 4 != 0 ? 1 : 0);
    // A stored list shorter than the layers need is grown with empty references first.
    if (m_AlphaTextures.size() < needed) m_AlphaTextures.resize(needed);
    for (size_t i = 0; i < needed; ++i) {
        if (m_AlphaTextures[i].Get() != nullptr) continue;
        // Only the first texture starts with red at 1, so fresh alphamaps give layer 0 full weight
        // and the other layers none.
        Texture2D* texture = CreateAlphamap(i == 0 ? ColorRGBAf(1, 0, 0, 0) : ColorRGBAf(0, 0, 0, 0));
        m_AlphaTextures[i] = texture;
    }
    m_BaseMapDirty = true;
}

// Checks sizes in a first pass, then unpacks in a second, because the first may change the
// resolution that sizes the output. A texture that is missing, mismatched or unreadable is
// reported and does not stop the others.
void SplatDatabase::GatherSplatAlphas(std::vector<uint8_t>& weights) {
    const int owner = GetOwnerID();
    char message[256];
    for (size_t i = 0; i < m_AlphaTextures.size(); ++i) {
        Texture2D* texture = ResolveSplatTextureThreaded(m_AlphaTextures[i]);
        if (texture == nullptr) {
            std::snprintf(message, sizeof(message), "splatdatabase alphamap %d is null", int(i));
            ErrorStringObject(message, owner);
        } else if (texture->GetDataWidth() != m_AlphamapResolution) {
            if (i > 0) {
                std::snprintf(message, sizeof(message),
                              "splatdatabase alphamap %d texture size doesn't match to other alphamap textures.",
                              int(i));
                ErrorStringObject(message, owner);
            } else {
                std::snprintf(message, sizeof(message),
                              "splatdatabase alphamap %d texture size doesn't match alphamap resolution setting: "
                              "please resave the terrain asset.",
                              int(i));
                WarningStringObject(message, owner);
                // The first alphamap's real width overrides the stored setting; later textures are
                // measured against it.
                m_AlphamapResolution = texture->GetDataWidth();
            }
        }
    }
    const size_t R = size_t(std::max(m_AlphamapResolution, 0));
    const size_t n = m_Splats.size();
    weights.assign(n * R * R, 0);
    std::vector<ColorRGBA32> texels;
    for (size_t i = 0; i < m_AlphaTextures.size(); ++i) {
        Texture2D* texture = ResolveSplatTextureThreaded(m_AlphaTextures[i]);
        const bool valid =
            texture != nullptr && size_t(texture->GetDataWidth()) == R && size_t(texture->GetDataHeight()) == R;
        texels.assign(R * R, ColorRGBA32());
        if (!valid || !texture->GetPixels32(0, texels.data())) {
            std::snprintf(message, sizeof(message), "splatdatabase alphamap %d is invalid", int(i));
            ErrorStringObject(message, owner);
            std::fill(texels.begin(), texels.end(), ColorRGBA32());
        }
        // Textures beyond the last layer carry no weights. With 6 layers, texture 1 supplies two
        // channels and texture 2 is skipped.
        if (n <= 4 * i) continue;
        const size_t channels = std::min<size_t>(4, n - 4 * i);
        for (size_t t = 0; t < R * R; ++t) {
            const uint8_t* c = &texels[t].r;
            // Channel k of texture i belongs to layer 4 * i + k, so layer 5 is the second channel
            // of texture 1.
            for (size_t k = 0; k < channels; ++k) weights[t * n + 4 * i + k] = c[k];
        }
    }
}

void SplatDatabase::RecalculateBasemap(bool upload) {
    const int B = std::clamp(m_BaseMapResolution, 1, kMaxSplatMapResolution);
    const int owner = GetOwnerID();
    if (m_BaseMap == nullptr) {
        RTTI* record = FindClassRecord(Texture2D::kClassID);
        // Returning here leaves the dirty flag set, so a later call tries again.
        if (record == nullptr || record->factory == nullptr) return;
        m_BaseMap = static_cast<Texture2D*>(record->factory(MemoryLabel::Texture, kCreateObjectFromNonMainThread));
        m_BaseMap->Reset();
        m_BaseMap->InitTexture(B, B, kTexFormatRGBA32, kTexInitMipmaps, 1);
    } else if (m_BaseMap->GetDataWidth() != B || m_BaseMap->GetDataHeight() != B ||
               m_BaseMap->GetTextureFormat() != kTexFormatRGBA32 || !m_BaseMap->HasMipMap()) {
        m_BaseMap->Resize(B, B, kTexFormatRGBA32, true);
    }
    const Vector3f S = m_Owner != nullptr ? m_Owner->GetHeightmap().GetSize() : Vector3f(1, 1, 1);
    const size_t n = m_Splats.size();
    std::vector<BasemapLayerSampler> samplers(n);
    bool linear = false;
    char message[128];
    for (size_t k = 0; k < n; ++k) {
        const SplatPrototype& splat = m_Splats[k];
        BasemapLayerSampler& s = samplers[k];
        Texture2D* texture = ResolveSplatTextureThreaded(splat.texture);
        if (texture == nullptr) {
            std::snprintf(message, sizeof(message), "Terrain splat %d is null.", int(k));
            ErrorStringObject(message, owner);
            s.texels.assign(1, 0xFFFFFFFFu);
            continue;
        }
        // One layer with a nonzero colour space is enough to switch the setting for the whole base
        // map.
        if (texture->GetColorSpace() != 0) linear = true;
        const float tilesX = S.x / splat.tileSize.x, tilesZ = S.z / splat.tileSize.y;
        const int w0 = texture->GetDataWidth(), h0 = texture->GetDataHeight();
        // Base-map texels covered by one tile, at least 1 so that the ratio below never divides by
        // zero.
        const int pX = std::max(1, int(float(B) / tilesX)), pZ = std::max(1, int(float(B) / tilesZ));
        const int64_t ratio = (int64_t(w0) * h0) / (int64_t(pX) * pZ);
        // The ratio compares areas, hence half the log2 for a level per side. A 512 x 512 texture
        // tiled 10 times over a 512 base map covers 51 x 51 texels: 262144 / 2601 = 100, log2 is
        // 6.64, half is 3.32, so level 3 with 64 x 64 texels.
        int level = ratio > 0 ? int(0.5 * std::log2(double(ratio))) : 0;
        level = std::clamp(level, 0, std::max(0, texture->CountDataMipmaps() - 1));
        s.w = std::max(1, w0 >> level);
        s.h = std::max(1, h0 >> level);
        s.texels.assign(size_t(s.w) * size_t(s.h), 0);
        if (!texture->GetPixels32(level, reinterpret_cast<ColorRGBA32*>(s.texels.data()))) {
            std::fill(s.texels.begin(), s.texels.end(), 0u);
            ErrorStringObject("Failed to get pixels of splat texture", owner);
        }
        // Layer texels per base-map texel in 16.16: 10 tiles of 64 texels over 512 give 1.25,
        // stored as 81920.
        s.stepX = int32_t(tilesX * float(s.w) / float(B) * 65536.0f);
        s.stepY = int32_t(tilesZ * float(s.h) / float(B) * 65536.0f);
        // The terrain size cancels out, leaving the offset in tiles: 7.5 over a tile size of 15 is
        // half a tile, or 32 of 64 texels.
        s.startX = int32_t(tilesX * (splat.tileOffset.x / S.x) * float(s.w) * 65536.0f);
        s.startY = int32_t(tilesZ * (splat.tileOffset.y / S.z) * float(s.h) * 65536.0f);
        // The mask covers the integer texel bits and the 16 fraction bits. Masking also brings a
        // negative start into range, so u >> 16 stays below w.
        s.maskX = s.w * 65536 - 1;
        s.maskY = s.h * 65536 - 1;
        // Half a step in, so each sample sits at the centre of its base-map texel; u does the same
        // per row.
        s.v = (s.startY + s.stepY / 2) & s.maskY;
    }
    m_BaseMap->SetSettingInt(linear ? 1 : 0);

    std::vector<uint8_t> weights;
    GatherSplatAlphas(weights);
    // Must be read after GatherSplatAlphas, which can change the resolution and laid out the
    // weights with it.
    const int R = m_AlphamapResolution;
    ImageReference image;
    if (m_BaseMap->GetWriteImageReference(&image, 0, 0)) {
        if (n == 0) {
            for (int y = 0; y < B; ++y) std::memset(image.GetRowPtr(y), 0xFF, size_t(B) * 4);
        } else {
            // Alphamap texels per base-map texel in 16.16, rounded down so the last index stays
            // below R. With R 512 and B 1024 it is 32768, and x = 3 reads alphamap texel 1.
            const int32_t stepA = int32_t((int64_t(R) * 65536) / B);
            for (int y = 0; y < B; ++y) {
                uint32_t* row = reinterpret_cast<uint32_t*>(image.GetRowPtr(y));
                for (BasemapLayerSampler& s : samplers) {
                    s.u = (s.startX + s.stepX / 2) & s.maskX;
                    s.rowOffset = (s.v >> 16) * s.w;
                }
                const size_t alphaRow = size_t((int64_t(y) * stepA) >> 16) * size_t(R);
                for (int x = 0; x < B; ++x) {
                    const uint8_t* g = weights.data() + (alphaRow + size_t((int64_t(x) * stepA) >> 16)) * n;
                    uint32_t sum = 0;
                    for (size_t k = 0; k < n; ++k) {
                        BasemapLayerSampler& s = samplers[k];
                        const uint32_t t = s.texels[size_t(s.rowOffset + (s.u >> 16))];
                        const uint32_t weight = g[k];
                        // Red and blue share one lane, green has its own: two multiplies per layer.
                        sum += (((t & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
                        sum += (((t & 0x0000FF00u) * weight) >> 8) & 0x0000FF00u;
                        s.u = (s.u + s.stepX) & s.maskX;
                    }
                    row[x] = sum;
                }
                for (BasemapLayerSampler& s : samplers) s.v = (s.v + s.stepY) & s.maskY;
            }
        }
        // The loop writes level 0 only, so the smaller levels have to be rebuilt from it before
        // upload.
        m_BaseMap->RebuildMipMap();
    }
    if (upload) UploadBasemap();
    // Cleared even without an upload, so RecalculateBasemapIfDirty will not upload this result
    // later; the caller has to.
    m_BaseMapDirty = false;
}

bool SplatDatabase::RecalculateBasemapIfDirty() {
    if (!m_BaseMapDirty) return false;
    RecalculateBasemap(true);
    return true;
}

void SplatDatabase::UploadBasemap() {
    if (m_BaseMap == nullptr) return;
    // Runs for the first upload only; a later recompute reuses the same object, ID and settings.
    if (m_BaseMap->GetInstanceID() == 0) {
        m_BaseMap->AssignNewInstanceID();
        m_BaseMap->SetHideFlags(kSplatHideAndDontSave);
        m_BaseMap->SetWrapMode(kSplatWrapClamp);
    }
    m_BaseMap->AwakeAfterLoad(0);
}
