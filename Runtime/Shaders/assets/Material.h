#pragma once
// Materials: a shader asset paired with the values of its properties. The saved sheet keeps values by
// property for asset files and only grows as shaders change; the run-time sheet is rebuilt from the
// shader's defaults and the saved values whenever the shader or the saved values are replaced.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/NamedObject.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/ShaderKeywords.h"

namespace Morva {
class Shader;
}
namespace Morva {
class Texture;
}
class ChannelAssigns;
namespace Tintora {
class Pass;
}

struct MorvaTexEnv {
    Vector2f m_Scale{1.0f, 1.0f};
    Vector2f m_Offset{0.0f, 0.0f};
    int32_t m_Texture = 0;
};

// The saved sheet: values by property ID that survive shader changes.
struct MorvaPropertySheet {
    std::map<int, MorvaTexEnv> m_TexEnvs;
    std::map<int, float> m_Floats;
    std::map<int, ColorRGBAf> m_Colors;

    // Adds what the shader's default sheet declares and this sheet lacks; true when anything was added.
    bool AddNewShaderProperties(const Tintora::PropertySheet& defaults);
    // Writes saved values into the run-time sheet's own properties (colours to linear when required).
    void AssignDefinedPropertiesTo(Tintora::PropertySheet& sheet) const;
    // Adds every entry of the other sheet whose ID is missing here.
    void AddNewSerializedProperties(const MorvaPropertySheet& other);
    MorvaTexEnv& GetOrAddTexEnv(int id) { return m_TexEnvs[id]; }
    float& GetOrAddFloat(int id) { return m_Floats[id]; }
    ColorRGBAf& GetOrAddColor(int id) { return m_Colors[id]; }

    static const char* GetTypeString() { return "MorvaPropertySheet"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

namespace Morva {

class Material : public NamedObject, public PropertySheetOwner {
    MORVA_DECLARE_OBJECT_CLASS(Material, 21)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef NamedObject Super;
    ~Material() override;

    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    int GetMemorySizeBytes() const override;
    void OnSheetPropertiesChanged() override { m_PropertiesChanged = true; }

    // Creation.
    static Material* CreateMaterialFromCode(int mode = 4);
    static Material* CreateMaterialWithShader(Shader* shader, int hideFlags);
    static Material* CreateMaterialFromMaterial(Material* source, int hideFlags);
    static Material* GetDefault();
    static Material* GetDefaultDiffuse();
    // The owner's own copy of the source (the default diffuse material for a null source).
    static Material* GetInstantiatedMaterial(Material* source, Morva::Object* owner, bool flag = false);

    // Shader and queue.
    Shader* GetShader() const;
    int32_t GetShaderID() const { return m_Shader; }
    void SetShader(Shader* shader);
    int GetActualRenderQueue() const;
    int GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    void SetCustomRenderQueue(int queue) { m_CustomRenderQueue = queue; }
    int GetPassCount();
    std::string GetTag(const char* tagName, bool activeSubShaderOnly, const std::string& defaultValue) const;

    // Setting passes: the pass's channel bindings, or null when it could not be set.
    const ChannelAssigns* SetPass(int pass, int subShader = 0);
    const ChannelAssigns* SetPassWithShader(int pass, Shader* shader, int subShader = 0);
    const ChannelAssigns* SetShadowCasterPass(int subShader);
    const ChannelAssigns* SetShadowCasterPassWithShader(Shader* shader, int subShader);
    const ChannelAssigns* SetShadowCollectorPass(int subShader);
    const ChannelAssigns* SetShadowCollectorPassWithShader(Shader* shader, int subShader);

    // Properties.
    void SetFloat(int id, float value);
    float GetFloat(int id);
    void SetColor(int id, const ColorRGBAf& color);
    void SetColorComponent(int id, int component, float value);
    ColorRGBAf GetColor(int id);
    void SetMatrix(int id, const float values[16]);
    void SetTexture(int id, Texture* texture);
    Texture* GetTexture(int id);
    void SetTextureOffset(int id, const Vector2f& offset);
    void SetTextureScale(int id, const Vector2f& scale);
    void SetTextureScaleOffsetComponent(int id, int index, float value);
    Vector2f GetTextureOffset(int id);
    Vector2f GetTextureScale(int id);
    void SetBuffer(int id, uint64_t handle);
    bool HasProperty(int id);

    void CopyPropertiesFromMaterial(Material& other);
    void SetShaderKeywords(const std::vector<std::string>& names);
    void EnableKeyword(const std::string& name);
    const std::vector<std::string>& GetShaderKeywords() const { return m_ShaderKeywords; }
    ShaderKeywordSet GetShaderKeywordSet() const { return m_ShaderKeywordSet; }

    void BuildProperties();
    void UnloadProperties();
    void UpdateKeywordSet();
    void UpdateHashes();
    void UpdateHashesForProperty(int id);

    const Tintora::PropertySheet* GetProperties() const { return m_Properties; }
    // The built sheet, built first when missing (null when the shader has no runtime form).
    Tintora::PropertySheet* GetPropertiesBuilt();
    MorvaPropertySheet& GetSavedProperties() { return m_SavedProperties; }
    bool GetPropertiesChanged() const { return m_PropertiesChanged; }
    void ClearPropertiesChanged() { m_PropertiesChanged = false; }
    int32_t GetInstanceOwnerID() const { return m_InstanceOwnerID; }
    uint32_t GetStateKey() const { return m_StateKey; }
    uint32_t GetShadowCasterHash() const { return m_ShadowCasterHash; }
    uint32_t GetShadowCollectorHash() const { return m_ShadowCollectorHash; }

    // Every live material (the shader asset code clears and refreshes them all).
    static void ClearAllPropertiesChangedFlags();
    static void UpdateAllHashes();

  private:
    const ChannelAssigns* ApplyShaderPass(Shader* shader, int pass, int subShader);
    const ChannelAssigns* ApplyGivenPass(Shader* shader, Tintora::Pass* pass);
    void InstallSheet(Tintora::PropertySheet* sheet);
    bool NeedsColorConversion(int id) const;

    int32_t m_Shader = 0;
    Tintora::PropertySheet* m_Properties = nullptr;
    // The last build found m_Shader's shader without a runtime form (one waiting for a device) while the shaders'
    // forms version read this (0: no such build): until either moves, a build would find nothing again, so a set
    // of a property at each frame (a body's flash colour) does not try it each time.
    int32_t m_FormlessShaderID = 0;
    uint64_t m_FormlessAtVersion = 0;
    bool m_PropertiesChanged = false;
    int m_CustomRenderQueue = -1;
    int32_t m_InstanceOwnerID = 0;
    MorvaPropertySheet m_SavedProperties;
    std::vector<std::string> m_ShaderKeywords;
    ShaderKeywordSet m_ShaderKeywordSet = 0;
    uint32_t m_ShadowCollectorHash = 0;
    uint32_t m_ShadowCasterHash = 0;
    uint32_t m_StateKey = 0;
};

}  // namespace Morva
