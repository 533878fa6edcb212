#include "Runtime/Shaders/assets/ScriptMapper.h"

#include <cstring>
#include <utility>
#include <vector>

#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Shaders/assets/Shader.h"

namespace {
// Hidden unsaved objects carry these hide flags together; a visible entry of the same name wins over them.
constexpr int kScriptMapperHiddenFlags = 1 | 4 | 8;

const struct {
    const char* oldName;
    const char* currentName;
} kOldBuiltinShaderNames[] = {
    {" VertexLit", "VertexLit"},
    {" Diffuse", "Diffuse"},
    {" Glossy", "Specular"},
    {" Bumped", "Bumped Diffuse"},
    {" BumpedSpecular", "Bumped Specular"},
    {"ParallaxBump/Diffuse", "Parallax Diffuse"},
    {"ParallaxBump/Specular", "Parallax Specular"},
    {"Alpha/VertexLit", "Transparent/VertexLit"},
    {"Alpha/Diffuse", "Transparent/Diffuse"},
    {"Alpha/Glossy", "Transparent/Specular"},
    {"Alpha/Bumped", "Transparent/Bumped Diffuse"},
    {"Alpha/BumpedSpecular", "Transparent/Bumped Specular"},
    {"ParallaxBump/AlphaDiffuse", "Transparent/Parallax Diffuse"},
    {"ParallaxBump/AlphaSpecular", "Transparent/Parallax Specular"},
    {"Reflective/Glossy", "Reflective/Specular"},
    {"Reflective/Bumped", "Reflective/Bumped Diffuse"},
    {"Reflective/BumpedSpecular", "Reflective/Bumped Specular"},
    {"ParallaxBump/ReflectDiffuse", "Reflective/Parallax Diffuse"},
    {"ParallaxBump/ReflectSpecular", "Reflective/Parallax Specular"},
    {"Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Lightmapped/VertexLit", "Legacy Shaders/Lightmapped/VertexLit"},
    {"Lightmapped/Diffuse", "Legacy Shaders/Lightmapped/Diffuse"},
    {"Lightmapped/Specular", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped Diffuse", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/Bumped Specular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Diffuse Fast", "Legacy Shaders/Diffuse Fast"},
    {"Self-Illumin/Glossy", "Self-Illumin/Specular"},
    {"Self-Illumin/Bumped", "Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/BumpedSpecular", "Self-Illumin/Bumped Specular"},
    {"ParallaxBump/IlluminDiffuse", "Self-Illumin/Parallax Diffuse"},
    {"ParallaxBump/IlluminSpecular", "Self-Illumin/Parallax Specular"},
    {" DiffuseDetail", "Diffuse Detail"},
    {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
    {" Decal", "Decal"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse"},
};
}  // namespace

const char* GetCurrentBuiltinShaderName(const char* name) {
    if (name == nullptr) return nullptr;
    for (const auto& row : kOldBuiltinShaderNames)
        if (std::strcmp(row.oldName, name) == 0) return row.currentName;
    return nullptr;
}

// --- NameToObjectMap -------------------------------------------------------------------------------

template <class TransferFunction>
void NameToObjectMap::Transfer(TransferFunction& transfer) {
    std::vector<std::pair<PPtr<Morva::Shader>, std::string>> entries;
    if constexpr (!TransferFunction::kIsReading)
        for (const auto& entry : m_ObjectToName) entries.emplace_back(PPtr<Morva::Shader>(entry.first), entry.second);
    transfer.TransferWithTypeString(entries, "m_ObjectToName", "map");
    if constexpr (TransferFunction::kIsReading || TransferFunction::kIsRemapping) {
        // A reference held twice keeps its first name.
        m_ObjectToName.clear();
        for (auto& entry : entries) m_ObjectToName.emplace(entry.first.GetInstanceID(), std::move(entry.second));
        RebuildNameToObject();
    }
}

void NameToObjectMap::RebuildNameToObject() {
    m_NameToObject.clear();
    for (const auto& entry : m_ObjectToName) m_NameToObject.emplace(entry.second, entry.first);
}

void NameToObjectMap::Add(int32_t instanceID, const std::string& name) {
    // Equal names follow reference order, as after reading.
    if (m_ObjectToName.emplace(instanceID, name).second) RebuildNameToObject();
}

Morva::Object* NameToObjectMap::Find(const std::string& name) const {
    Morva::Object* result = nullptr;
    auto range = m_NameToObject.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) {
        Morva::Object* object = ResolveObjectReference(it->second);
        if (object == nullptr) continue;
        if (result == nullptr || (object->GetHideFlags() & kScriptMapperHiddenFlags) != kScriptMapperHiddenFlags)
            result = object;
    }
    return result;
}

// --- ScriptMapper ----------------------------------------------------------------------------------

MORVA_IMPLEMENT_OBJECT_CLASS(ScriptMapper)

ScriptMapper::ScriptMapper(MemoryLabel label, int creationMode) : Super(label, creationMode) {}
ScriptMapper::~ScriptMapper() = default;

template <class TransferFunction>
void ScriptMapper::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Shaders, "m_Shaders");
}

void ScriptMapper::TransferBinaryWrite(BinaryWriteTransfer& transfer) { Transfer(transfer); }
void ScriptMapper::TransferPPtrRemap(PPtrRemapTransfer& transfer) { Transfer(transfer); }
void ScriptMapper::TransferTypeTree(TypeTreeTransfer& transfer) {
    transfer.BeginTransfer("Base", kClassName, this, 0);
    Transfer(transfer);
    transfer.EndTransfer();
}
// A damaged name table leaves the previous one in place.
void ScriptMapper::TransferBinaryRead(BinaryReadTransfer& transfer) {
    NameToObjectMap previous = m_Shaders;
    Transfer(transfer);
    if (transfer.GetCachedReader().IsOutOfBounds()) m_Shaders = std::move(previous);
}

Morva::Shader* ScriptMapper::FindShader(const std::string& name) const {
    if (Morva::Object* found = m_Shaders.Find(name)) return dynamic_object_cast<Morva::Shader>(found);
    const char* currentName = GetCurrentBuiltinShaderName(name.c_str());
    if (currentName == nullptr) return nullptr;
    return dynamic_object_cast<Morva::Shader>(m_Shaders.Find(currentName));
}

ScriptMapper* GetScriptMapperPtr() { return dynamic_object_cast<ScriptMapper>(GlobalManagerAt(kScriptMapper)); }
ScriptMapper& GetScriptMapper() { return *GetScriptMapperPtr(); }
