#include "Runtime/Shaders/assets/Material.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"
#include "Runtime/Textures/ProceduralMaterial.h"
#include "Runtime/Textures/Texture.h"

// --- The saved sheet ----------------------------------------------------------------------------------

namespace {

// The stored forms: property names (files hold names, never IDs), two-float vectors and colours.
struct SavedPropertyName {
    std::string name;
    static const char* GetTypeString() { return "FastPropertyName"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(name, "name");
    }
};
struct SavedVector2 {
    float x = 0.0f, y = 0.0f;
    static const char* GetTypeString() { return "Vector2f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
    }
};
struct SavedColor {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(r, "r");
        transfer.Transfer(g, "g");
        transfer.Transfer(b, "b");
        transfer.Transfer(a, "a");
    }
};
struct SavedTexEnv {
    PPtr<Morva::Texture> m_Texture;
    SavedVector2 m_Scale;
    SavedVector2 m_Offset;
    static const char* GetTypeString() { return "MorvaTexEnv"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_Texture, "m_Texture");
        transfer.Transfer(m_Scale, "m_Scale", 0x200000);
        transfer.Transfer(m_Offset, "m_Offset", 0x200000);
    }
};

SavedTexEnv ToSaved(const MorvaTexEnv& env) {
    SavedTexEnv saved;
    saved.m_Texture = PPtr<Morva::Texture>(env.m_Texture);
    saved.m_Scale.x = env.m_Scale.x;
    saved.m_Scale.y = env.m_Scale.y;
    saved.m_Offset.x = env.m_Offset.x;
    saved.m_Offset.y = env.m_Offset.y;
    return saved;
}
MorvaTexEnv FromSaved(const SavedTexEnv& saved) {
    MorvaTexEnv env;
    env.m_Texture = saved.m_Texture.GetInstanceID();
    env.m_Scale = Vector2f(saved.m_Scale.x, saved.m_Scale.y);
    env.m_Offset = Vector2f(saved.m_Offset.x, saved.m_Offset.y);
    return env;
}
SavedColor ToSaved(const ColorRGBAf& c) { return SavedColor{c.r, c.g, c.b, c.a}; }
ColorRGBAf FromSaved(const SavedColor& c) { return ColorRGBAf(c.r, c.g, c.b, c.a); }
float ToSaved(float value) { return value; }
float FromSaved(float value) { return value; }

const char* PropertyNameOf(int id) {
    FastPropertyName name;
    name.index = id;
    const char* text = name.GetName();
    return text != nullptr ? text : "";
}

// One map in the stored form: written in name order (IDs depend on the run's interning order), read by
// name with the first of a repeated name winning, references remapped in place.
template <class Saved, class Value, class TransferFunction>
void TransferSavedMap(std::map<int, Value>& map, const char* name, TransferFunction& transfer) {
    std::vector<std::pair<SavedPropertyName, Saved>> entries;
    std::vector<int> ids;
    if constexpr (!TransferFunction::kIsReading) {
        for (const auto& entry : map) ids.push_back(entry.first);
        std::stable_sort(ids.begin(), ids.end(),
                         [](int a, int b) { return std::strcmp(PropertyNameOf(a), PropertyNameOf(b)) < 0; });
        for (int id : ids) entries.emplace_back(SavedPropertyName{PropertyNameOf(id)}, ToSaved(map.at(id)));
    }
    transfer.TransferWithTypeString(entries, name, "map");
    if constexpr (TransferFunction::kIsReading) {
        map.clear();
        for (const auto& entry : entries)
            map.emplace(FastPropertyName(entry.first.name.c_str()).index, FromSaved(entry.second));
    }
    if constexpr (TransferFunction::kIsRemapping) {
        for (size_t i = 0; i < ids.size() && i < entries.size(); ++i) map[ids[i]] = FromSaved(entries[i].second);
    }
}

// The texture and scale-offset companions of a texture property point at vector values of the sheet.
bool IsTextureCompanionVector(const Tintora::PropertySheet& sheet, const float* value) {
    const auto& texEnvs = sheet.GetTexEnvs();
    for (size_t i = 0; i < texEnvs.size(); ++i) {
        const Tintora::PropertySheet::TexEnvEntry& entry = texEnvs.ValueAt(i);
        if (entry.scaleOffset == value || entry.texelSize == value) return true;
    }
    return false;
}

}  // namespace

template <class TransferFunction>
void MorvaPropertySheet::Transfer(TransferFunction& transfer) {
    transfer.SetVersion(2);
    TransferSavedMap<SavedTexEnv>(m_TexEnvs, "m_TexEnvs", transfer);
    TransferSavedMap<float>(m_Floats, "m_Floats", transfer);
    TransferSavedMap<SavedColor>(m_Colors, "m_Colors", transfer);
}

bool MorvaPropertySheet::AddNewShaderProperties(const Tintora::PropertySheet& defaults) {
    bool added = false;
    const auto& floats = defaults.GetFloats();
    for (size_t i = 0; i < floats.size(); ++i) added |= m_Floats.emplace(floats.KeyAt(i), floats.ValueAt(i)).second;
    const auto& vectors = defaults.GetVectors();
    for (size_t i = 0; i < vectors.size(); ++i) {
        const float* v = vectors.ValueAt(i).v;
        if (IsTextureCompanionVector(defaults, v)) continue;
        added |= m_Colors.emplace(vectors.KeyAt(i), ColorRGBAf(v[0], v[1], v[2], v[3])).second;
    }
    const auto& texEnvs = defaults.GetTexEnvs();
    for (size_t i = 0; i < texEnvs.size(); ++i) {
        if (m_TexEnvs.count(texEnvs.KeyAt(i)) != 0) continue;
        MorvaTexEnv env;
        if (const float* st = texEnvs.ValueAt(i).scaleOffset) {
            env.m_Scale = Vector2f(st[0], st[1]);
            env.m_Offset = Vector2f(st[2], st[3]);
        }
        m_TexEnvs.emplace(texEnvs.KeyAt(i), env);
        added = true;
    }
    return added;
}

void MorvaPropertySheet::AssignDefinedPropertiesTo(Tintora::PropertySheet& sheet) const {
    bool linear = GetActiveColorSpace() == 1;
    const auto& floats = sheet.GetFloats();
    for (size_t i = 0; i < floats.size(); ++i) {
        auto it = m_Floats.find(floats.KeyAt(i));
        if (it != m_Floats.end()) sheet.SetFloat(it->first, it->second);
    }
    std::vector<int> vectorIDs;
    const auto& vectors = sheet.GetVectors();
    for (size_t i = 0; i < vectors.size(); ++i) vectorIDs.push_back(vectors.KeyAt(i));
    for (int id : vectorIDs) {
        auto it = m_Colors.find(id);
        if (it == m_Colors.end()) continue;
        float value[4] = {it->second.r, it->second.g, it->second.b, it->second.a};
        if (linear && sheet.IsColorProperty(id))
            for (int c = 0; c < 3; ++c) value[c] = GammaToLinearSpace(value[c]);
        sheet.SetVector(id, value);
    }
    std::vector<int> textureIDs;
    const auto& texEnvs = sheet.GetTexEnvs();
    for (size_t i = 0; i < texEnvs.size(); ++i) textureIDs.push_back(texEnvs.KeyAt(i));
    for (int id : textureIDs) {
        auto it = m_TexEnvs.find(id);
        if (it == m_TexEnvs.end()) continue;
        const MorvaTexEnv& env = it->second;
        sheet.SetTextureWithScaleOffset(id, ResolveInstanceReference<Morva::Texture>(env.m_Texture), env.m_Scale.x,
                                        env.m_Scale.y, env.m_Offset.x, env.m_Offset.y);
    }
}

void MorvaPropertySheet::AddNewSerializedProperties(const MorvaPropertySheet& other) {
    for (const auto& entry : other.m_Floats) m_Floats.emplace(entry);
    for (const auto& entry : other.m_Colors) m_Colors.emplace(entry);
    for (const auto& entry : other.m_TexEnvs) m_TexEnvs.emplace(entry);
}

namespace Morva {

namespace {
int32_t s_DefaultMaterialID = 0;
int32_t s_DefaultDiffuseID = 0;
}  // namespace

MORVA_IMPLEMENT_OBJECT_CLASS(Material)

Material::Material(MemoryLabel label, int creationMode) : NamedObject(label, creationMode) {}

Material::~Material() { InstallSheet(nullptr); }

void Material::InstallSheet(Tintora::PropertySheet* sheet) {
    if (m_Properties != nullptr) {
        if (m_Properties->GetOwner() == this) m_Properties->SetOwner(nullptr);
        m_Properties->Release();
    }
    m_Properties = sheet;
    if (sheet != nullptr) sheet->SetOwner(this);
}

template <class TransferFunction>
void Material::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    PPtr<Shader> shader(m_Shader);
    transfer.Transfer(shader, "m_Shader");
    m_Shader = shader.GetInstanceID();
    transfer.Transfer(m_ShaderKeywords, "m_ShaderKeywords");
    transfer.Transfer(m_CustomRenderQueue, "m_CustomRenderQueue");
    transfer.Transfer(m_SavedProperties, "m_SavedProperties");
}

void Material::TransferBinaryWrite(BinaryWriteTransfer& transfer) {
    // A material never used still carries its shader's properties in the file.
    if (m_Properties == nullptr) {
        Shader* shader = ResolveInstanceReference<Shader>(m_Shader);
        Tintora::IntShader* form = shader != nullptr ? shader->GetShaderLabShader() : nullptr;
        if (form != nullptr && form->GetDefaultProperties() != nullptr)
            m_SavedProperties.AddNewShaderProperties(*form->GetDefaultProperties());
    }
    Transfer(transfer);
}
void Material::TransferPPtrRemap(PPtrRemapTransfer& transfer) { Transfer(transfer); }
void Material::TransferTypeTree(TypeTreeTransfer& transfer) {
    transfer.BeginTransfer("Base", kClassName, this, 0);
    Transfer(transfer);
    transfer.EndTransfer();
}
// Stored materials are outside input: a damaged record leaves the material as it was.
void Material::TransferBinaryRead(BinaryReadTransfer& transfer) {
    std::string name = GetName();
    int32_t shader = m_Shader;
    std::vector<std::string> keywords = m_ShaderKeywords;
    int queue = m_CustomRenderQueue;
    MorvaPropertySheet saved = m_SavedProperties;
    Transfer(transfer);
    if (!transfer.GetCachedReader().IsOutOfBounds()) return;
    SetName(name.c_str());
    m_Shader = shader;
    m_ShaderKeywords = std::move(keywords);
    m_CustomRenderQueue = queue;
    m_SavedProperties = std::move(saved);
}
// Derived materials (procedural ones) run the material's description before their own fields.
template void Material::Transfer<BinaryWriteTransfer>(BinaryWriteTransfer&);
template void Material::Transfer<BinaryReadTransfer>(BinaryReadTransfer&);
template void Material::Transfer<PPtrRemapTransfer>(PPtrRemapTransfer&);
template void Material::Transfer<TypeTreeTransfer>(TypeTreeTransfer&);

void Material::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    UpdateKeywordSet();
    InstallSheet(nullptr);
    m_PropertiesChanged = true;
    BuildProperties();
}

void Material::Reset() {
    Super::Reset();
    m_CustomRenderQueue = -1;
    InstallSheet(nullptr);
    m_PropertiesChanged = true;
    m_SavedProperties = MorvaPropertySheet();
    if (ResolveInstanceReference<Shader>(m_Shader) != nullptr || Shader::GetErrorShader() != nullptr) {
        UpdateKeywordSet();
        BuildProperties();
    }
}

int Material::GetMemorySizeBytes() const {
    return int(sizeof(Material)) + (m_Properties != nullptr ? m_Properties->GetMemoryEstimate() : 0);
}

// --- Creation ----------------------------------------------------------------------------------------

Material* Material::CreateMaterialFromCode(int mode) {
    Material* material = CreateObject<Material>();
    material->Reset();
    material->AwakeAfterLoad(mode);
    return material;
}

Material* Material::CreateMaterialWithShader(Shader* shader, int hideFlags) {
    Material* material = CreateMaterialFromCode(4);
    material->SetHideFlags(hideFlags);
    if (shader != nullptr) {
        material->SetName(shader->GetName());
        material->m_Shader = shader->GetInstanceID();
    }
    material->BuildProperties();
    return material;
}

Material* Material::CreateMaterialFromMaterial(Material* source, int hideFlags) {
    Material* material = CreateMaterialFromCode(4);
    material->SetHideFlags(hideFlags);
    if (source != nullptr) {
        material->SetName(source->GetName());
        material->m_Shader = source->m_Shader;
        material->m_SavedProperties.AddNewSerializedProperties(source->m_SavedProperties);
    }
    material->BuildProperties();
    return material;
}

Material* Material::GetDefault() {
    Material* material = dynamic_object_cast<Material>(FindObjectFromInstanceID(s_DefaultMaterialID));
    if (material != nullptr) return material;
    material = CreateMaterialFromCode(4);
    material->SetHideFlags(13);
    s_DefaultMaterialID = material->GetInstanceID();
    return material;
}

Material* Material::GetDefaultDiffuse() {
    Material* material = dynamic_object_cast<Material>(FindObjectFromInstanceID(s_DefaultDiffuseID));
    if (material != nullptr) return material;
    ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Diffuse") : nullptr;
    if (shader == nullptr) shader = Shader::GetErrorShader();
    material = CreateMaterialWithShader(shader, 13);
    s_DefaultDiffuseID = material->GetInstanceID();
    return material;
}

Material* Material::GetInstantiatedMaterial(Material* source, Morva::Object* owner, bool /*flag*/) {
    if (source == nullptr) source = GetDefaultDiffuse();
    int32_t ownerID = owner != nullptr ? owner->GetInstanceID() : 0;
    if (source->m_InstanceOwnerID == ownerID) return source;
    // A procedural material's copy is a procedural material with the same inputs.
    Material* copy = source->GetClassID() == ProceduralMaterial::kClassID
                         ? ProceduralMaterial::Clone(static_cast<ProceduralMaterial*>(source))
                         : CreateMaterialFromCode(4);
    std::string name = std::string(source->GetName()) + " (Instance)";
    copy->SetName(name.c_str());
    copy->m_Shader = source->m_Shader;
    copy->m_InstanceOwnerID = ownerID;
    if (source->m_Properties != nullptr) copy->InstallSheet(new Tintora::PropertySheet(*source->m_Properties));
    copy->m_CustomRenderQueue = source->m_CustomRenderQueue;
    copy->m_SavedProperties = source->m_SavedProperties;
    copy->m_ShaderKeywords = source->m_ShaderKeywords;
    copy->m_ShaderKeywordSet = source->m_ShaderKeywordSet;
    copy->m_ShadowCollectorHash = source->m_ShadowCollectorHash;
    copy->m_ShadowCasterHash = source->m_ShadowCasterHash;
    copy->m_StateKey = source->m_StateKey;
    return copy;
}

// --- Shader and queue ---------------------------------------------------------------------------------

Shader* Material::GetShader() const {
    Shader* shader = ResolveInstanceReference<Shader>(m_Shader);
    return shader != nullptr ? shader : Shader::GetErrorShader();
}

void Material::SetShader(Shader* shader) {
    if (shader == nullptr) {
        m_Shader = 0;
        return;
    }
    m_Shader = shader->GetInstanceID();
    BuildProperties();
}

int Material::GetActualRenderQueue() const {
    if (m_CustomRenderQueue >= 0) return m_CustomRenderQueue;
    Shader* shader = GetShader();
    Tintora::IntShader* form = shader != nullptr ? shader->GetShaderLabShader() : nullptr;
    return form != nullptr ? form->queue : 2000;
}

int Material::GetPassCount() {
    Shader* shader = GetShader();
    return shader != nullptr ? shader->GetPassCount(shader->GetActiveSubShaderIndex()) : 0;
}

std::string Material::GetTag(const char* tagName, bool activeSubShaderOnly, const std::string& defaultValue) const {
    Shader* shader = ResolveInstanceReference<Shader>(m_Shader);
    Tintora::IntShader* form = shader != nullptr ? shader->GetShaderLabShader() : nullptr;
    if (form == nullptr) return defaultValue;
    int value = form->GetTag(GetShaderTagID(tagName), activeSubShaderOnly);
    const char* name = value != -1 ? GetShaderTagName(value) : nullptr;
    return name != nullptr ? std::string(name) : defaultValue;
}

// --- Building ----------------------------------------------------------------------------------------

void Material::BuildProperties() {
    InstallSheet(nullptr);
    m_FormlessAtVersion = 0;
    // GetShader, with whether the material's own shader was found (not the error shader in its place).
    Shader* own = ResolveInstanceReference<Shader>(m_Shader);
    Shader* shader = own != nullptr ? own : Shader::GetErrorShader();
    Tintora::IntShader* form = shader != nullptr ? shader->GetShaderLabShader() : nullptr;
    if (form == nullptr) {
        if (own != nullptr) {
            m_FormlessShaderID = m_Shader;
            m_FormlessAtVersion = Shader::GetFormsVersion();
        }
        return;
    }
    InstallSheet(shader->MakeProperties());
    if (form->GetDefaultProperties() != nullptr)
        m_SavedProperties.AddNewShaderProperties(*form->GetDefaultProperties());
    m_SavedProperties.AssignDefinedPropertiesTo(*m_Properties);
    UpdateHashes();
}

Tintora::PropertySheet* Material::GetPropertiesBuilt() {
    if (m_Properties == nullptr && !(m_FormlessAtVersion != 0 && m_FormlessAtVersion == Shader::GetFormsVersion() &&
                                     m_FormlessShaderID == m_Shader))
        BuildProperties();
    return m_Properties;
}

void Material::UnloadProperties() {
    InstallSheet(nullptr);
    m_PropertiesChanged = true;
}

void Material::UpdateKeywordSet() {
    m_ShaderKeywordSet = 0;
    for (const std::string& name : m_ShaderKeywords)
        ::EnableKeyword(m_ShaderKeywordSet, ShaderKeyword::Create(name.c_str()));
}

void Material::UpdateHashes() {
    m_ShadowCollectorHash = 0;
    m_ShadowCasterHash = 0;
    m_StateKey = 0;
    Shader* shader = ResolveInstanceReference<Shader>(m_Shader);
    if (shader == nullptr || m_Properties == nullptr) return;
    if (Tintora::Pass* caster = shader->GetShadowCasterPass())
        m_ShadowCasterHash = caster->ComputeProgramValuesHash(m_ShaderKeywordSet, m_Properties);
    if (Tintora::Pass* collector = shader->GetShadowCollectorPass())
        m_ShadowCollectorHash = collector->ComputeProgramValuesHash(m_ShaderKeywordSet, m_Properties);
    if (Tintora::IntShader* form = shader->GetShaderLabShader()) {
        m_StateKey =
            Tintora::ComputeFloatValuesHash(form->stateProperties.data(), form->stateProperties.size(), m_Properties);
        form->PrepareStateObjects(int32_t(m_StateKey), m_Properties);
    }
}

void Material::UpdateHashesForProperty(int id) {
    Shader* shader = ResolveInstanceReference<Shader>(m_Shader);
    if (shader == nullptr || m_Properties == nullptr) return;
    auto reads = [id](const Tintora::Pass* pass) {
        return std::binary_search(pass->usedPropertyNames.begin(), pass->usedPropertyNames.end(), id);
    };
    if (Tintora::Pass* caster = shader->GetShadowCasterPass(); caster != nullptr && reads(caster))
        m_ShadowCasterHash = caster->ComputeProgramValuesHash(m_ShaderKeywordSet, m_Properties);
    if (Tintora::Pass* collector = shader->GetShadowCollectorPass(); collector != nullptr && reads(collector))
        m_ShadowCollectorHash = collector->ComputeProgramValuesHash(m_ShaderKeywordSet, m_Properties);
    Tintora::IntShader* form = shader->GetShaderLabShader();
    if (form != nullptr &&
        std::find(form->stateProperties.begin(), form->stateProperties.end(), id) != form->stateProperties.end()) {
        m_StateKey =
            Tintora::ComputeFloatValuesHash(form->stateProperties.data(), form->stateProperties.size(), m_Properties);
        form->PrepareStateObjects(int32_t(m_StateKey), m_Properties);
    }
}

void Material::ClearAllPropertiesChangedFlags() {
    std::vector<Morva::Object*> materials;
    FindObjectsOfClass(kClassID, &materials, false);
    for (Morva::Object* object : materials) static_cast<Material*>(object)->m_PropertiesChanged = false;
}

void Material::UpdateAllHashes() {
    std::vector<Morva::Object*> materials;
    FindObjectsOfClass(kClassID, &materials, false);
    for (Morva::Object* object : materials) static_cast<Material*>(object)->UpdateHashes();
}

// --- Passes ------------------------------------------------------------------------------------------

namespace {
// The material's keywords join the global set for the pass set-up and leave it on every way out.
struct MaterialKeywordScope {
    explicit MaterialKeywordScope(ShaderKeywordSet keywords) : saved(GetGlobalKeywords()) {
        GetGlobalKeywords() |= keywords;
    }
    ~MaterialKeywordScope() { GetGlobalKeywords() = saved; }
    ShaderKeywordSet saved;
};
}  // namespace

const ChannelAssigns* Material::ApplyShaderPass(Shader* shader, int pass, int subShader) {
    // Stored or scripted indices beyond the runtime shader's counts draw nothing rather than read past them.
    if (shader == nullptr || subShader < 0 || subShader >= shader->GetSubShaderCount() || pass < 0 ||
        pass >= shader->GetPassCount(subShader)) {
        ReportLogFormat(kLogModeError, "Material '%s': pass %d of subshader %d does not exist in shader '%s'",
                        GetName(), pass, subShader, shader != nullptr ? shader->GetName() : "");
        return nullptr;
    }
    return shader->ApplyPass(subShader, pass, int32_t(m_StateKey), m_Properties);
}

const ChannelAssigns* Material::SetPass(int pass, int subShader) {
    MaterialKeywordScope keywords(m_ShaderKeywordSet);
    Shader* shader = GetShader();
    GetPropertiesBuilt();
    m_PropertiesChanged = false;
    return ApplyShaderPass(shader, pass, subShader);
}

const ChannelAssigns* Material::SetPassWithShader(int pass, Shader* shader, int subShader) {
    if (shader == GetShader()) return SetPass(pass, subShader);
    MaterialKeywordScope keywords(m_ShaderKeywordSet);
    GetPropertiesBuilt();
    return ApplyShaderPass(shader, pass, subShader);
}

const ChannelAssigns* Material::ApplyGivenPass(Shader* shader, Tintora::Pass* pass) {
    if (pass == nullptr) return nullptr;
    return pass->ApplyPass(int32_t(m_StateKey), m_Properties, shader);
}

const ChannelAssigns* Material::SetShadowCasterPass(int subShader) {
    return SetShadowCasterPassWithShader(GetShader(), subShader);
}

const ChannelAssigns* Material::SetShadowCasterPassWithShader(Shader* shader, int subShader) {
    MaterialKeywordScope keywords(m_ShaderKeywordSet);
    GetPropertiesBuilt();
    if (shader == nullptr || subShader < 0 || subShader >= shader->GetSubShaderCount()) return nullptr;
    return ApplyGivenPass(shader, shader->GetShadowCasterPassToUse(subShader));
}

const ChannelAssigns* Material::SetShadowCollectorPass(int subShader) {
    return SetShadowCollectorPassWithShader(GetShader(), subShader);
}

const ChannelAssigns* Material::SetShadowCollectorPassWithShader(Shader* shader, int subShader) {
    MaterialKeywordScope keywords(m_ShaderKeywordSet);
    GetPropertiesBuilt();
    if (shader == nullptr || subShader < 0 || subShader >= shader->GetSubShaderCount()) return nullptr;
    return ApplyGivenPass(shader, shader->GetShadowCollectorPassToUse(subShader));
}

// --- Properties --------------------------------------------------------------------------------------

bool Material::NeedsColorConversion(int id) const {
    return GetActiveColorSpace() == 1 && m_Properties != nullptr && m_Properties->IsColorProperty(id);
}

void Material::SetFloat(int id, float value) {
    auto it = m_SavedProperties.m_Floats.find(id);
    if (it != m_SavedProperties.m_Floats.end()) it->second = value;
    GetPropertiesBuilt();
    m_PropertiesChanged = true;
    if (m_Properties == nullptr) return;
    m_Properties->SetFloat(id, value);
    UpdateHashesForProperty(id);
}

float Material::GetFloat(int id) {
    GetPropertiesBuilt();
    return m_Properties != nullptr ? m_Properties->FindFloat(id) : 0.0f;
}

void Material::SetColor(int id, const ColorRGBAf& color) {
    auto it = m_SavedProperties.m_Colors.find(id);
    if (it != m_SavedProperties.m_Colors.end()) it->second = color;
    GetPropertiesBuilt();
    m_PropertiesChanged = true;
    if (m_Properties == nullptr) return;
    float value[4] = {color.r, color.g, color.b, color.a};
    if (NeedsColorConversion(id))
        for (int c = 0; c < 3; ++c) value[c] = GammaToLinearSpace(value[c]);
    m_Properties->SetVector(id, value);
    UpdateHashesForProperty(id);
}

void Material::SetColorComponent(int id, int component, float value) {
    if (component < 0 || component > 3) return;
    auto it = m_SavedProperties.m_Colors.find(id);
    if (it != m_SavedProperties.m_Colors.end()) it->second[component] = value;
    GetPropertiesBuilt();
    m_PropertiesChanged = true;
    if (m_Properties == nullptr) return;
    if (component < 3 && NeedsColorConversion(id)) value = GammaToLinearSpace(value);
    m_Properties->SetVectorComponent(id, component, value);
    UpdateHashesForProperty(id);
}

ColorRGBAf Material::GetColor(int id) {
    GetPropertiesBuilt();
    const float* v = m_Properties != nullptr ? m_Properties->FindVector(id) : nullptr;
    if (v == nullptr) return ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    ColorRGBAf color(v[0], v[1], v[2], v[3]);
    if (NeedsColorConversion(id)) {
        color.r = LinearToGammaSpace(color.r);
        color.g = LinearToGammaSpace(color.g);
        color.b = LinearToGammaSpace(color.b);
    }
    return color;
}

void Material::SetMatrix(int id, const float values[16]) {
    GetPropertiesBuilt();
    m_PropertiesChanged = true;
    if (m_Properties == nullptr) return;
    m_Properties->SetMatrix(id, 16, values);
    UpdateHashesForProperty(id);
}

void Material::SetTexture(int id, Texture* texture) {
    auto it = m_SavedProperties.m_TexEnvs.find(id);
    if (it != m_SavedProperties.m_TexEnvs.end())
        it->second.m_Texture = texture != nullptr ? texture->GetInstanceID() : 0;
    GetPropertiesBuilt();
    m_PropertiesChanged = true;
    Shader* shader = ResolveInstanceReference<Shader>(m_Shader);
    if (m_Properties == nullptr || shader == nullptr || shader->GetShaderLabShader() == nullptr) return;
    m_Properties->SetTexture(id, texture);
    UpdateHashesForProperty(id);
}

Texture* Material::GetTexture(int id) {
    GetPropertiesBuilt();
    auto it = m_SavedProperties.m_TexEnvs.find(id);
    return it != m_SavedProperties.m_TexEnvs.end() ? ResolveInstanceReference<Texture>(it->second.m_Texture) : nullptr;
}

void Material::SetTextureOffset(int id, const Vector2f& offset) {
    auto it = m_SavedProperties.m_TexEnvs.find(id);
    if (it != m_SavedProperties.m_TexEnvs.end()) it->second.m_Offset = offset;
    GetPropertiesBuilt();
    m_PropertiesChanged = true;
    if (m_Properties == nullptr) return;
    m_Properties->SetTextureOffset(id, offset.x, offset.y);
    UpdateHashesForProperty(id);
}

void Material::SetTextureScale(int id, const Vector2f& scale) {
    auto it = m_SavedProperties.m_TexEnvs.find(id);
    if (it != m_SavedProperties.m_TexEnvs.end()) it->second.m_Scale = scale;
    GetPropertiesBuilt();
    m_PropertiesChanged = true;
    if (m_Properties == nullptr) return;
    m_Properties->SetTextureScale(id, scale.x, scale.y);
    UpdateHashesForProperty(id);
}

void Material::SetTextureScaleOffsetComponent(int id, int index, float value) {
    if (index < 0 || index > 3) return;
    auto it = m_SavedProperties.m_TexEnvs.find(id);
    if (it != m_SavedProperties.m_TexEnvs.end()) {
        if (index < 2)
            it->second.m_Scale[index] = value;
        else
            it->second.m_Offset[index - 2] = value;
    }
    GetPropertiesBuilt();
    m_PropertiesChanged = true;
    if (m_Properties == nullptr) return;
    m_Properties->SetTextureScaleOffsetComponent(id, index, value);
    UpdateHashesForProperty(id);
}

Vector2f Material::GetTextureOffset(int id) {
    GetPropertiesBuilt();
    const Tintora::PropertySheet::TexEnvEntry* entry = m_Properties != nullptr ? m_Properties->GetTexEnv(id) : nullptr;
    if (entry != nullptr && entry->scaleOffset != nullptr)
        return Vector2f(entry->scaleOffset[2], entry->scaleOffset[3]);
    auto it = m_SavedProperties.m_TexEnvs.find(id);
    return it != m_SavedProperties.m_TexEnvs.end() ? it->second.m_Offset : Vector2f(0.0f, 0.0f);
}

Vector2f Material::GetTextureScale(int id) {
    GetPropertiesBuilt();
    const Tintora::PropertySheet::TexEnvEntry* entry = m_Properties != nullptr ? m_Properties->GetTexEnv(id) : nullptr;
    if (entry != nullptr && entry->scaleOffset != nullptr)
        return Vector2f(entry->scaleOffset[0], entry->scaleOffset[1]);
    auto it = m_SavedProperties.m_TexEnvs.find(id);
    return it != m_SavedProperties.m_TexEnvs.end() ? it->second.m_Scale : Vector2f(1.0f, 1.0f);
}

void Material::SetBuffer(int id, uint64_t handle) {
    GetPropertiesBuilt();
    m_PropertiesChanged = true;
    if (m_Properties != nullptr) m_Properties->SetBuffer(id, handle);
}

bool Material::HasProperty(int id) {
    GetPropertiesBuilt();
    return m_Properties != nullptr && m_Properties->HasProperty(id);
}

void Material::CopyPropertiesFromMaterial(Material& other) {
    m_SavedProperties = other.m_SavedProperties;
    InstallSheet(nullptr);
    Tintora::PropertySheet* source = other.GetPropertiesBuilt();
    if (source != nullptr) InstallSheet(new Tintora::PropertySheet(*source));
    m_PropertiesChanged = true;
    if (ResolveInstanceReference<Shader>(m_Shader) == nullptr) Shader::GetErrorShader();
    UpdateHashes();
}

void Material::SetShaderKeywords(const std::vector<std::string>& names) {
    m_ShaderKeywords = names;
    UpdateKeywordSet();
    UpdateHashes();
}

void Material::EnableKeyword(const std::string& name) {
    if (std::find(m_ShaderKeywords.begin(), m_ShaderKeywords.end(), name) != m_ShaderKeywords.end()) return;
    m_ShaderKeywords.push_back(name);
    UpdateKeywordSet();
    UpdateHashes();
}

}  // namespace Morva
