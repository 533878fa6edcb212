/*
 * Keeps a level's lightmaps and turns an object's lightmap index into shader state. Loading,
 * replacing or appending lightmaps changes the serialized list and then rebuilds a parallel table
 * of texture IDs, which SetupLightmaps reads while drawing. SetupLightmaps picks the global
 * keywords, binds the textures and writes tiling and offset through keyword and parameter slots
 * that are looked up on first use and cached. An additive load goes through MergeLightmapSettings,
 * which shifts the loaded objects' indices before it appends the loaded list. The pass filter is
 * independent of that state and works from shader data and the quality settings.
 */
#include "Runtime/Camera/LightmapSettings.h"

#include <algorithm>

#include "Runtime/Camera/BuiltinTextures.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Serialization/AwakeAfterLoadQueue.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Shaders/runtime/ShaderKeywords.h"
#include "Runtime/Shaders/runtime/TexEnv.h"
#include "Runtime/Textures/Texture2D.h"

namespace {

struct LightmapKeywordIndices {
    int lightmapOff = -1, lightmapOn = -1, dirLightmapOff = -1, dirLightmapOn = -1;
    bool ready = false;
};
// Hands out one shared record, filled on the first call. The ready flag is set once and not
// cleared, so later calls return the cached indices without creating the keywords again.
LightmapKeywordIndices& LightmapKeywords() {
    static LightmapKeywordIndices s_Keywords;
    if (!s_Keywords.ready) {
        s_Keywords.ready = true;
        s_Keywords.lightmapOff = ShaderKeyword::Create("LIGHTMAP_OFF");
        s_Keywords.lightmapOn = ShaderKeyword::Create("LIGHTMAP_ON");
        s_Keywords.dirLightmapOff = ShaderKeyword::Create("DIRLIGHTMAP_OFF");
        s_Keywords.dirLightmapOn = ShaderKeyword::Create("DIRLIGHTMAP_ON");
    }
    return s_Keywords;
}

// Built-in texture and parameter slots of the lightmap set-up, found once.
struct LightmapParamIndices {
    // The texture, tiling and matrix slots start at -1 and are tested for a negative value before
    // use, so a slot that was not filled in is skipped instead of indexing the device's values.
    int lightmap = -1, lightmapInd = -1, lightmapThird = -1;
    int lightmapTexel = -1, lightmapIndTexel = -1, lightmapThirdTexel = -1;
    int lightmapST = -1, lightmapMatrix = -1;
    bool ready = false;
};
LightmapParamIndices& LightmapParams() {
    static LightmapParamIndices s_Params;
    // The lookup runs a single time, whether or not the names are found; a parameter that became
    // available after the first call would not be picked up.
    if (!s_Params.ready) {
        s_Params.ready = true;
        BuiltinShaderParams::FindTexEnv("morva_Lightmap", &s_Params.lightmap);
        BuiltinShaderParams::FindTexEnv("morva_LightmapInd", &s_Params.lightmapInd);
        BuiltinShaderParams::FindTexEnv("morva_LightmapThird", &s_Params.lightmapThird);
        BuiltinShaderParams::FindVector("morva_Lightmap_TexelSize", &s_Params.lightmapTexel);
        BuiltinShaderParams::FindVector("morva_LightmapInd_TexelSize", &s_Params.lightmapIndTexel);
        BuiltinShaderParams::FindVector("morva_LightmapThird_TexelSize", &s_Params.lightmapThirdTexel);
        BuiltinShaderParams::FindVector("morva_LightmapST", &s_Params.lightmapST);
        BuiltinShaderParams::FindMatrix("morva_LightmapMatrix", &s_Params.lightmapMatrix);
    }
    return s_Params;
}

// Does nothing for an unset slot or without a device, so SetupLightmaps can call it for each of
// its three textures without checks of its own. The texel-size slot is handed on as it is.
void BindLightmapTexture(int slot, int texelVector, Morva::Texture2D* texture) {
    if (slot < 0 || !IsGfxDevice()) return;
    Tintora::TexEnv::SetBuiltinTexture(GetGfxDevice().GetBuiltinParamValues().GetTexEnvParam(slot), texture, nullptr,
                                       texelVector);
}

// Supplies the words for the mode-mismatch warning in MergeLightmapSettings. The mode is a plain
// int that comes from serialized data, so values outside the LightmapsMode enum must be handled
// too: 3 has a name here, the rest give "Unknown".
const char* LightmapsModeName(int mode) {
    switch (mode) {
        case 0:
            return "Single Lightmaps";
        case 1:
            return "Dual Lightmaps";
        case 2:
            return "Directional Lightmaps";
        case 3:
            return "RNM";
        default:
            return "Unknown";
    }
}

}  // namespace

template <class TransferFunction>
void LightmapData::Transfer(TransferFunction& transfer) {
    transfer.Transfer(m_Lightmap, "m_Lightmap");
    transfer.Transfer(m_IndirectLightmap, "m_IndirectLightmap");
}

MORVA_IMPLEMENT_OBJECT_CLASS(LightmapSettings)

LightmapSettings::LightmapSettings(MemoryLabel label, int creationMode) : Super(label, creationMode) {}

LightmapSettings::~LightmapSettings() = default;

template <class TransferFunction>
void LightmapSettings::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_LightProbes, "m_LightProbes");
    transfer.Transfer(m_Lightmaps, "m_Lightmaps");
    // A remapping transfer is done after the two members that hold object references. The fields
    // below are plain values with nothing to remap.
    if constexpr (TransferFunction::kIsRemapping) return;
    transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
    transfer.Transfer(m_BakedColorSpace, "m_BakedColorSpace");
    transfer.Transfer(m_UseDualLightmapsInForward, "m_UseDualLightmapsInForward");
    // The bool before this leaves the stream off its alignment; whatever is transferred next
    // relies on the padding.
    transfer.Align();
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(LightmapSettings)

void LightmapSettings::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    // The texture table is not serialized, so it has to be derived from the lightmap references
    // once they have been read.
    RebuildTextureTable();
}

// Entry i of the table describes lightmap i, and the two must stay the same length because
// GetLightmapTextureCount, the bound for drawing, reports the table's size. Call this after each
// change to m_Lightmaps.
void LightmapSettings::RebuildTextureTable() {
    // Resets old entries to zero as well as resizing, so a reference that no longer resolves ends
    // up with ID 0 and not with the ID of the texture that was there before.
    m_TextureIDs.assign(m_Lightmaps.size(), TextureEntry());
    for (size_t i = 0; i < m_Lightmaps.size(); ++i) {
        TextureEntry& entry = m_TextureIDs[i];
        if (Morva::Texture2D* texture = m_Lightmaps[i].m_Lightmap.Get()) {
            entry.lightmap = texture->GetTextureID();
            // The instance ID is kept in place of the pointer, so that a texture destroyed after
            // this point is looked up afresh when it is bound.
            entry.lightmapInstance = texture->GetInstanceID();
        }
        if (Morva::Texture2D* texture = m_Lightmaps[i].m_IndirectLightmap.Get()) {
            entry.indirect = texture->GetTextureID();
            entry.indirectInstance = texture->GetInstanceID();
        }
    }
}

void LightmapSettings::SetLightmaps(const std::vector<LightmapData>& lightmaps) {
    m_Lightmaps = lightmaps;
    RebuildTextureTable();
}

void LightmapSettings::AppendLightmaps(const std::vector<LightmapData>& appended) {
    // A copy: the list may be this one's own.
    const std::vector<LightmapData> lightmaps = appended;
    const int n = int(lightmaps.size());
    const int current = int(m_Lightmaps.size());
    int append = n;
    // With 250 lightmaps present and 10 offered, the total of 260 trips the check and 254 - 250 =
    // 4 are appended. With 4 offered the total is 254 and all are taken. The max keeps the count
    // from going negative when the list is already longer than the limit.
    if (n + current >= 255) {
        append = std::max(0, kMaxLightmaps - current);
        ErrorString(
            FormatString("Can't append %i lightmaps, since that would exceed the %i lightmaps limit. "
                         "Appending only %i lightmaps. Objects that use lightmaps past that limit won't get "
                         "proper lightmaps.",
                         n, kMaxLightmaps, append));
    }
    if (append <= 0) return;
    // Inserting a vector's own range into itself is not allowed, since growth invalidates the
    // source iterators; reading from the local copy avoids that.
    m_Lightmaps.insert(m_Lightmaps.end(), lightmaps.begin(), lightmaps.begin() + append);
    RebuildTextureTable();
}

bool LightmapSettings::GetUseDualLightmapsInForward() const {
    return m_LightmapsMode == kLightmapsDual && m_UseDualLightmapsInForward;
}

LightProbes* LightmapSettings::GetLightProbes() const { return m_RuntimeLightProbes; }

// Looks the manager up in its global slot at each call, so the result follows a replaced manager.
// Callers have to be ready for null, as MergeLightmapSettings is.
LightmapSettings* GetLightmapSettingsPtr() {
    return dynamic_object_cast<LightmapSettings>(GlobalManagerAt(kLightmapSettings));
}

// Called for its side effect: the first use of the accessor creates the keywords, so doing it
// early keeps that work out of the first draw.
void InitLightmapKeywords() { LightmapKeywords(); }

bool SetupLightmaps(const LightmapSettings& settings, int lightmapIndex, const Vector4f& tilingOffset, bool setMatrix) {
    const LightmapKeywordIndices& keywords = LightmapKeywords();
    ShaderKeywordSet& global = GetGlobalKeywords();
    // The range test must come first, because GetLightmapTextureID indexes the table unchecked. A
    // "no lightmap" index such as 255 fails it against a table of 3 entries, and an entry whose
    // texture did not resolve has ID 0 and is treated the same way.
    if (lightmapIndex >= 0 && lightmapIndex < settings.GetLightmapTextureCount() &&
        settings.GetLightmapTextureID(lightmapIndex) != 0) {
        // Each keyword pair is switched as a unit, one on and the other off. The keywords are
        // global and keep their state between draws, so leaving out either call would let the
        // previous object's choice linger.
        EnableKeyword(global, keywords.lightmapOn);
        DisableKeyword(global, keywords.lightmapOff);
        const bool directional = settings.GetLightmapsMode() == kLightmapsDirectional;
        EnableKeyword(global, directional ? keywords.dirLightmapOn : keywords.dirLightmapOff);
        DisableKeyword(global, directional ? keywords.dirLightmapOff : keywords.dirLightmapOn);
        const LightmapParamIndices& params = LightmapParams();
        const LightmapSettings::TextureEntry& entry = settings.GetTextureEntry(lightmapIndex);
        Morva::Texture2D* lightmap = PPtr<Morva::Texture2D>(entry.lightmapInstance).Get();
        // The second lookup can still give null when the texture has gone since the table was
        // built; black is then bound below, as for a lightmap without an indirect part.
        Morva::Texture2D* indirect =
            entry.indirect != 0 ? PPtr<Morva::Texture2D>(entry.indirectInstance).Get() : nullptr;
        BindLightmapTexture(params.lightmap, params.lightmapTexel, lightmap);
        BindLightmapTexture(params.lightmapInd, params.lightmapIndTexel,
                            indirect != nullptr ? indirect : GetBlackTexture());
        // The third slot has no source in LightmapData, so black is bound to replace whatever an
        // earlier draw left there.
        BindLightmapTexture(params.lightmapThird, params.lightmapThirdTexel, GetBlackTexture());
        if (IsGfxDevice()) {
            BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
            if (params.lightmapST >= 0)
                values.SetVectorParam(params.lightmapST, tilingOffset.x, tilingOffset.y, tilingOffset.z,
                                      tilingOffset.w);
            if (setMatrix && params.lightmapMatrix >= 0) {
                Matrix4x4f& matrix = values.GetMatrixParam(params.lightmapMatrix);
                // The reference points into the device's stored values, which still hold the last
                // object's matrix, so it is reset before the four entries are written.
                matrix.SetIdentity();
                // Scale goes on the diagonal and offset in the last column, so (u, v, 0, 1)
                // becomes (u * x + z, v * y + w). With tiling and offset (0.5, 0.25, 0.5, 0), the
                // corner (1, 1) lands on (1, 0.25).
                matrix.Get(0, 0) = tilingOffset.x;
                matrix.Get(1, 1) = tilingOffset.y;
                matrix.Get(0, 3) = tilingOffset.z;
                matrix.Get(1, 3) = tilingOffset.w;
            }
        }
        return true;
    }
    // This branch changes keywords alone; textures, tiling and matrix from an earlier call remain
    // set on the device.
    EnableKeyword(global, keywords.lightmapOff);
    DisableKeyword(global, keywords.lightmapOn);
    EnableKeyword(global, keywords.dirLightmapOff);
    DisableKeyword(global, keywords.dirLightmapOn);
    return false;
}

bool GetSoftVegetation() {
    const Morva::QualitySettings* quality = GetQualitySettingsPtr();
    // Missing quality settings count as soft vegetation being off.
    return quality != nullptr && quality->GetCurrent().softVegetation;
}

bool CheckShouldRenderPassFlags(uint32_t requirementFlags, bool softVegetation) {
    // Just the low 16 bits take part. A word of 0 draws, 1 draws when soft vegetation is on, and 2
    // or 3 never draws, since a bit other than bit 0 is a requirement this filter does not meet.
    // 0x10000 has low bits of 0 and draws.
    const uint32_t low = requirementFlags & 0xFFFFu;
    if ((low & ~1u) != 0) return false;
    return (low & 1u) == 0 || softVegetation;
}

bool CheckShouldRenderPass(int passIndex, Morva::Material& material) {
    Morva::Shader* shader = material.GetShader();
    Tintora::IntShader* parsed = shader != nullptr ? shader->GetShaderLabShader() : nullptr;
    // The filter rejects a pass only on the evidence of its flags: without a parsed shader, a
    // valid active sub-shader or a valid pass index, the answer is to draw.
    if (parsed == nullptr) return true;
    const int subShader = shader->GetActiveSubShaderIndex();
    if (subShader < 0 || subShader >= int(parsed->subShaders.size())) return true;
    const Tintora::SubShader* sub = parsed->subShaders[size_t(subShader)];
    if (sub == nullptr || passIndex < 0 || passIndex >= int(sub->passes.size())) return true;
    return CheckShouldRenderPassFlags(sub->passes[size_t(passIndex)]->lightModeWord, GetSoftVegetation());
}

namespace {
// Tells the terrain scripts waiting in the load queue how far their lightmap indices move.
// Terrains are not renderers, so the renderer loop in MergeLightmapSettings does not reach them.
void ShiftTerrainLightmapIndices(AwakeAfterLoadQueue& queue, int offset) {
    const std::vector<AwakeAfterLoadQueue::Item>& scripts = queue.GetBucket(AwakeAfterLoadQueue::kScriptBucket);
    if (scripts.empty()) return;
    const Morva::Object* terrainScript = GetBuiltinResourceManager().GetResource(MonoScript::kClassID, "Terrain");
    if (terrainScript == nullptr) return;
    for (const AwakeAfterLoadQueue::Item& item : scripts) {
        Morva::MonoBehaviour* behaviour = dynamic_object_cast<Morva::MonoBehaviour>(item.object);
        // Scripts are matched by the instance ID of their MonoScript, not by class name, so
        // another script that happens to be called "Terrain" is left alone.
        if (behaviour == nullptr || behaviour->GetScript().GetInstanceID() != terrainScript->GetInstanceID()) continue;
        Morva::GameObject* gameObject = behaviour->GetGameObjectPtr();
        if (gameObject == nullptr) continue;
        MessageData data;
        data.type = kMessageIntParameter;
        data.data.intValue = offset;
        // The message goes to this one component, so other components on the same object do not
        // react to the shift.
        gameObject->DispatchMessageToComponent(behaviour, kShiftLightmapIndex, data);
    }
}
}  // namespace

// Does nothing when the queue carries no lightmap settings. Otherwise it takes over the loaded
// lightmap list alone; the loaded mode, colour space, dual switch and probe reference are dropped
// with the loaded object.
void MergeLightmapSettings(AwakeAfterLoadQueue& queue) {
    LightmapSettings* loaded = nullptr;
    for (const AwakeAfterLoadQueue::Item& item : queue.GetBucket(AwakeAfterLoadQueue::kManagerBucket)) {
        if (LightmapSettings* settings = dynamic_object_cast<LightmapSettings>(item.object)) {
            loaded = settings;
            break;
        }
    }
    if (loaded == nullptr) return;
    LightmapSettings* current = GetLightmapSettingsPtr();
    if (current != nullptr && current != loaded && !loaded->GetLightmaps().empty()) {
        if (loaded->GetLightmapsMode() != current->GetLightmapsMode())
            WarningString(FormatString(
                "The loaded level has a different lightmaps mode than the current one. "
                "Current: %s. Loaded: %s. Will use: %s.",
                LightmapsModeName(current->GetLightmapsMode()), LightmapsModeName(loaded->GetLightmapsMode()),
                LightmapsModeName(current->GetLightmapsMode())));
        // The loaded renderers' indices move past the current lightmaps; terrains (script behaviours
        // of the built-in "Terrain" script) hear the offset.
        const int offset = int(current->GetLightmaps().size());
        // With 3 current lightmaps, loaded indices 0 and 1 become 3 and 4, the places the loaded
        // list gets when it is appended. The offset therefore has to be read before the append. An
        // empty current list needs no shift.
        if (offset != 0) {
            for (const AwakeAfterLoadQueue::Item& item : queue.GetBucket(4)) {
                Morva::Renderer* renderer = dynamic_object_cast<Morva::Renderer>(item.object);
                // A renderer without a lightmap is left out, because adding the offset would
                // change the value that says so.
                if (renderer != nullptr && renderer->IsLightmapped())
                    renderer->SetLightmapIndex(renderer->GetLightmapIndex() + offset);
            }
            ShiftTerrainLightmapIndices(queue, offset);
        }
        // The append may be cut short at the limit although the indices were shifted in full. With
        // 250 current lightmaps, loaded index 4 becomes 254, past the end of the 254 entries, and
        // SetupLightmaps then turns lightmapping off for it.
        current->AppendLightmaps(loaded->GetLightmaps());
    }
    // When the loaded settings already are the current manager there is nothing to merge, and
    // destroying them would remove the manager in use.
    if (current != loaded) DestroyObjectImmediate(loaded);
}
