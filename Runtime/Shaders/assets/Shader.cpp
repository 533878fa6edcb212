#include "Runtime/Shaders/assets/Shader.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>

#include "Runtime/Core/Managers/CallbackArray.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/language/ShaderParser.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/ShaderBuild.h"
#include "Runtime/Shaders/runtime/ShaderErrors.h"
#include "Runtime/Shaders/runtime/ShaderKeywords.h"
#include "Runtime/Shaders/runtime/ShaderProgram.h"

namespace {
Morva::Shader* s_ErrorShader = nullptr;
Morva::Shader* s_ClearShader = nullptr;
Tintora::IntShader* s_Placeholder = nullptr;
std::vector<int32_t> s_FailedProgramShaders;
// Shaders are made on the loading thread too.
std::atomic<uint64_t> s_FormsVersion{1};
void NoteFormsChanged() { s_FormsVersion.fetch_add(1, std::memory_order_relaxed); }

const char* const kErrorShaderResource = "Internal-ErrorShader.shader";
const char* const kClearShaderResource = "Internal-Clear.shader";

int CurrentRendererForShaders() { return IsGfxDevice() ? GetGfxDevice().GetRenderer() : 0; }

Tintora::ShaderLookupResult FindShaderForShaderText(const std::string& name, std::vector<int>& dependencies,
                                                    bool baked) {
    Tintora::ShaderLookupResult result;
    Morva::Shader* shader = FindShaderInDependencies(name, dependencies, baked);
    if (shader != nullptr) {
        result.found = true;
        result.shader = shader->GetShaderLabShader();
    }
    return result;
}

// The variants of the error shader's first pass stand in for a pass whose programs failed.
bool GetErrorShaderProgramsForPass(SubProgram* outPrograms[6]) {
    Morva::Shader* errorShader = Morva::Shader::GetErrorShader();
    Tintora::IntShader* form = errorShader != nullptr ? errorShader->GetShaderLabShader() : nullptr;
    if (form == nullptr || form->activeSubShader < 0 || size_t(form->activeSubShader) >= form->subShaders.size())
        return false;
    Tintora::SubShader* subShader = form->subShaders[size_t(form->activeSubShader)];
    if (subShader->passes.empty()) return false;
    Tintora::Pass* pass = subShader->passes[0];
    uint64_t keywords = GetGlobalKeywords();
    for (int slot = 0; slot < 6; ++slot) {
        Tintora::Program* program = pass->state.programs[slot];
        outPrograms[slot] = program != nullptr ? program->GetSubProgram(keywords) : nullptr;
    }
    return true;
}

void AddFailedProgramOwner(const void* ownerShader) {
    Morva::Shader::AddFailedProgramShader(static_cast<const Morva::Shader*>(ownerShader));
}

Morva::Shader* ResolveShaderReference(int32_t instanceID) {
    return ResolveInstanceReference<Morva::Shader>(instanceID);
}
}  // namespace

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::Shader)

Morva::Shader::Shader(MemoryLabel label, int creationMode) : Morva::TextAsset(label, creationMode) {
    NoteFormsChanged();
    m_ParsedShader = s_Placeholder;
    if (s_Placeholder == nullptr) Tintora::StaticInitialize();
    if (creationMode != kCreateObjectFromNonMainThread) FindShadowPasses();
}

Morva::Shader::~Shader() {
    DropParsedShader();  // notes the forms' change: the shader's ID resolves to nothing from now on
    if (s_ErrorShader == this) s_ErrorShader = nullptr;
    if (s_ClearShader == this) s_ClearShader = nullptr;
}

void Morva::Shader::DropParsedShader() {
    NoteFormsChanged();
    if (m_ParsedShader != nullptr && m_ParsedShader != s_Placeholder) delete m_ParsedShader;
    m_ParsedShader = nullptr;
}

template <class TransferFunction>
void Morva::Shader::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    std::vector<PPtr<Morva::Shader>> dependencies;
    if constexpr (!TransferFunction::kIsReading)
        for (int32_t id : m_Dependencies) dependencies.emplace_back(id);
    transfer.Transfer(dependencies, "m_Dependencies");
    if constexpr (TransferFunction::kIsReading || TransferFunction::kIsRemapping) {
        m_Dependencies.clear();
        for (const PPtr<Morva::Shader>& reference : dependencies) m_Dependencies.push_back(reference.GetInstanceID());
    }
    // Every shader the engine writes is baked: its names resolve among its dependencies alone.
    bool baked = TransferFunction::kIsWriting ? true : m_ShaderIsBaked;
    transfer.Transfer(baked, "m_ShaderIsBaked");
    if constexpr (TransferFunction::kIsReading) m_ShaderIsBaked = baked;
    transfer.Align();
}

void Morva::Shader::TransferBinaryWrite(BinaryWriteTransfer& transfer) { Transfer(transfer); }
void Morva::Shader::TransferPPtrRemap(PPtrRemapTransfer& transfer) { Transfer(transfer); }
void Morva::Shader::TransferTypeTree(TypeTreeTransfer& transfer) {
    transfer.BeginTransfer("Base", kClassName, this, 0);
    Transfer(transfer);
    transfer.EndTransfer();
}

// Stored shaders are outside input: a damaged record leaves the shader as it was.
void Morva::Shader::TransferBinaryRead(BinaryReadTransfer& transfer) {
    std::string name = NamedObject::GetName();
    std::string script = m_Script;
    std::string pathName = m_PathName;
    std::vector<int32_t> dependencies = m_Dependencies;
    bool baked = m_ShaderIsBaked;
    Transfer(transfer);
    if (!transfer.GetCachedReader().IsOutOfBounds()) return;
    SetName(name.c_str());
    m_Script = std::move(script);
    m_PathName = std::move(pathName);
    m_Dependencies = std::move(dependencies);
    m_ShaderIsBaked = baked;
}

bool Morva::Shader::ReleaseMainThreadResources() {
    if (m_ParsedShader != nullptr && m_ParsedShader != s_Placeholder) m_ParsedShader->ReleaseDeviceResources();
    return true;
}

void Morva::Shader::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    Parse(m_Script.data(), m_Script.size());
    FindShadowPasses();
}

void Morva::Shader::UnloadUnsupported() {
    if (m_ParsedShader != s_Placeholder) return;
    NoteFormsChanged();
    m_ParsedShader = nullptr;
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    m_NeedsParsing = true;
    m_UsesPlaceholder = false;
}

bool Morva::Shader::SetScriptText(const std::string& text) {
    m_Script = text;
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    Parse(m_Script.data(), m_Script.size());
    FindShadowPasses();
    return IsSupported();
}

void Morva::Shader::Parse(const char* text, size_t length) {
    m_NeedsParsing = false;
    DropParsedShader();

    std::unique_ptr<Tintora::ParserShader> tree;
    ShaderErrors errors;
    // Tools that load shaders without a device learn the declared name; the runtime form waits for a device.
    if (!IsGfxDevice()) {
        tree = Tintora::ParseShader(text, length, 0, errors);
        m_ShaderName = Tintora::CurrentShaderName;
        m_ShadowCasterPass = nullptr;
        m_ShadowCollectorPass = nullptr;
        m_UsesPlaceholder = false;
        m_NeedsParsing = true;
        return;
    }
    std::unique_ptr<Tintora::IntShader> built = Tintora::ParseAndBuildShader(
        text, length, m_Dependencies, m_ShaderIsBaked, tree, errors, CurrentRendererForShaders(), this);
    tree.reset();

    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    m_ShaderName = Tintora::CurrentShaderName;

    // A subshader of shadow passes alone still draws the object: the placeholder's first pass goes in front.
    if (built != nullptr && s_Placeholder != nullptr && built->activeSubShader >= 0 &&
        size_t(built->activeSubShader) < built->subShaders.size() &&
        built->subShaders[size_t(built->activeSubShader)]->shadowPassesOnly) {
        PrintToConsole("WARNING: Shader ");
        PrintToConsole("Unsupported: '%s' - Inserting default pass.\n", m_ShaderName.c_str());
        int placeholderActive = s_Placeholder->activeSubShader;
        if (placeholderActive >= 0 && size_t(placeholderActive) < s_Placeholder->subShaders.size() &&
            !s_Placeholder->subShaders[size_t(placeholderActive)]->passes.empty())
            built->subShaders[size_t(built->activeSubShader)]->InsertPassAtFront(
                s_Placeholder->subShaders[size_t(placeholderActive)]->passes[0]);
    }

    NoteFormsChanged();
    if (built == nullptr) {
        PrintToConsole("WARNING: Shader ");
        PrintToConsole("Unsupported: '%s' - Setting to default shader.\n", m_ShaderName.c_str());
        m_ParsedShader = s_Placeholder;
        m_UsesPlaceholder = true;
    } else if (built->subShaders.empty()) {
        PrintToConsole("ERROR: Shader ");
        PrintToConsole("%s - Has No SubShaders - Setting to default shader.\n", m_ShaderName.c_str());
        char message[255];
        std::snprintf(message, sizeof(message), "No valid subshaders in '%s'.shader", m_ShaderName.c_str());
        ReportLogMessage(message, __LINE__, kLogModeError, GetInstanceID());
        built.reset();
        m_ParsedShader = s_Placeholder;
        m_UsesPlaceholder = true;
    } else {
        m_ParsedShader = built.release();
        m_UsesPlaceholder = false;
    }
}

void Morva::Shader::FindShadowPasses() {
    if (m_ParsedShader == nullptr) {
        m_ShadowCasterPass = nullptr;
        m_ShadowCollectorPass = nullptr;
        return;
    }
    m_ParsedShader->SelectSubShaders();
    m_ShadowCasterPass = GetShadowPassByLightMode(Tintora::kLightModeShadowCaster);
    m_ShadowCollectorPass = GetShadowPassByLightMode(Tintora::kLightModeShadowCollector);
}

Tintora::Pass* Morva::Shader::GetShadowPassByLightMode(int lightMode) const {
    if (m_ParsedShader == nullptr) return nullptr;
    // Tag IDs restart with the tag table, so the name is looked up on each search.
    int lightModeTag = GetShaderTagID("LIGHTMODE");
    const char* wanted = Tintora::LightModeNames[lightMode];
    for (Tintora::SubShader* subShader : m_ParsedShader->subShaders) {
        for (Tintora::Pass* pass : subShader->passes) {
            auto it = pass->tags.find(lightModeTag);
            if (it == pass->tags.end()) continue;
            const char* value = GetShaderTagName(it->second);
            if (value != nullptr && StrICmp(value, wanted) == 0) return pass;
        }
    }
    return nullptr;
}

void Morva::Shader::ParseIfNeeded() {
    if (!m_NeedsParsing) return;
    std::string remembered = Tintora::CurrentShaderName;
    Parse(m_Script.data(), m_Script.size());
    FindShadowPasses();
    Tintora::CurrentShaderName = remembered;
}

// A form that fell back answers false even when there is no error shader to stand in (its form is then
// null); only a form dropped for reparsing counts as supported while it waits.
bool Morva::Shader::IsSupported() const {
    if (m_UsesPlaceholder) return false;
    return m_ParsedShader == nullptr || m_ParsedShader != s_Placeholder || this == s_ErrorShader;
}

Tintora::PropertySheet* Morva::Shader::MakeProperties() const {
    return m_ParsedShader != nullptr ? m_ParsedShader->MakeProperties() : nullptr;
}

int Morva::Shader::GetSubShaderCount() const {
    return m_ParsedShader != nullptr ? int(m_ParsedShader->subShaders.size()) : 0;
}

int Morva::Shader::GetPassCount(int subShader) const {
    if (subShader < 0 || subShader >= GetSubShaderCount()) return 0;
    return int(m_ParsedShader->subShaders[size_t(subShader)]->passes.size());
}

const ChannelAssigns* Morva::Shader::ApplyPass(int subShader, int pass, int32_t stateKey,
                                               const Tintora::PropertySheet* sheet) {
    return m_ParsedShader->subShaders[size_t(subShader)]->passes[size_t(pass)]->ApplyPass(stateKey, sheet, this);
}

int Morva::Shader::GetActiveSubShaderIndex() const {
    return m_ParsedShader != nullptr ? m_ParsedShader->activeSubShader : 0;
}

Tintora::Pass* Morva::Shader::GetShadowCasterPassToUse(int subShader) const {
    Tintora::SubShader* sub = m_ParsedShader->subShaders[size_t(subShader)];
    if (!sub->castsShadows) return nullptr;
    if (sub->shadowCasterPass == -1) return m_ShadowCasterPass;
    return sub->passes[size_t(sub->shadowCasterPass)];
}

Tintora::Pass* Morva::Shader::GetShadowCollectorPassToUse(int subShader) const {
    Tintora::SubShader* sub = m_ParsedShader->subShaders[size_t(subShader)];
    if (sub->shadowCollectorPass == -1) return m_ShadowCollectorPass;
    return sub->passes[size_t(sub->shadowCollectorPass)];
}

int Morva::Shader::GetSubShaderWithTagValue(int tagID, int valueID) const {
    if (m_ParsedShader == nullptr) return -1;
    for (size_t i = 0; i < m_ParsedShader->subShaders.size(); ++i) {
        const Tintora::ShaderTagMap& tags = m_ParsedShader->subShaders[i]->tags;
        auto it = tags.find(tagID);
        if (it != tags.end() && it->second == valueID) return int(i);
    }
    return -1;
}

Morva::Shader* Morva::Shader::GetDependency(const std::string& dependencyKey) {
    const std::string* name = m_ParsedShader != nullptr ? m_ParsedShader->FindDependency(dependencyKey) : nullptr;
    if (name == nullptr || name->empty()) return nullptr;
    return FindShaderInDependencies(*name, m_Dependencies, m_ShaderIsBaked);
}

// --- Process-wide ------------------------------------------------------------------------------------

Morva::Shader* Morva::Shader::GetErrorShader() {
    if (s_ErrorShader != nullptr) return s_ErrorShader;
    s_ErrorShader =
        dynamic_object_cast<Morva::Shader>(GetBuiltinResourceManager().GetResource(kClassID, kErrorShaderResource));
    if (s_ErrorShader != nullptr) {
        s_ErrorShader->ParseIfNeeded();
        s_Placeholder = s_ErrorShader->m_ParsedShader;
    }
    return s_ErrorShader;
}

Morva::Shader* Morva::Shader::GetClearShader() {
    if (s_ClearShader == nullptr)
        s_ClearShader =
            dynamic_object_cast<Morva::Shader>(GetBuiltinResourceManager().GetResource(kClassID, kClearShaderResource));
    return s_ClearShader;
}

void Morva::Shader::SetErrorShaderForTests(Morva::Shader* shader) {
    NoteFormsChanged();
    s_ErrorShader = shader;
    s_Placeholder = shader != nullptr ? shader->m_ParsedShader : nullptr;
}

Tintora::IntShader* Morva::Shader::GetPlaceholder() { return s_Placeholder; }

uint64_t Morva::Shader::GetFormsVersion() { return s_FormsVersion.load(std::memory_order_relaxed); }

void Morva::Shader::AddFailedProgramShader(const Morva::Shader* shader) {
    s_FailedProgramShaders.push_back(shader != nullptr ? shader->GetInstanceID() : 0);
}

size_t Morva::Shader::GetFailedProgramShaderCount() { return s_FailedProgramShaders.size(); }

void Morva::Shader::UnloadShadersWithFailedPrograms() {
    if (s_FailedProgramShaders.empty()) return;
    for (int32_t id : s_FailedProgramShaders) {
        Morva::Shader* shader = dynamic_object_cast<Morva::Shader>(FindObjectFromInstanceID(id));
        if (shader == nullptr || shader->m_ParsedShader == s_Placeholder) continue;
        shader->DropParsedShader();
        shader->m_ParsedShader = s_Placeholder;
        shader->m_UsesPlaceholder = true;
        shader->m_ShadowCasterPass = nullptr;
        shader->m_ShadowCollectorPass = nullptr;
    }
    s_FailedProgramShaders.clear();
    std::vector<int32_t>().swap(s_FailedProgramShaders);
    // Materials keep their sheets and hashes.
    Morva::Material::ClearAllPropertiesChangedFlags();
}

void Morva::Shader::UnloadAllShaders(std::vector<int32_t>& outShaders) {
    outShaders.clear();
    FindInstanceIDsOfClass(kClassID, &outShaders, false);
    for (int32_t id : outShaders) {
        Morva::Shader* shader = dynamic_object_cast<Morva::Shader>(FindObjectFromInstanceID(id));
        if (shader == nullptr || shader->m_ParsedShader == s_Placeholder) continue;
        shader->DropParsedShader();
        shader->m_ShadowCasterPass = nullptr;
        shader->m_ShadowCollectorPass = nullptr;
        shader->m_NeedsParsing = true;
        shader->m_UsesPlaceholder = false;
    }
    Morva::Material::ClearAllPropertiesChangedFlags();
}

void Morva::Shader::ReparseShaders(const std::vector<int32_t>& shaders) {
    for (int32_t id : shaders) {
        Morva::Shader* shader = dynamic_object_cast<Morva::Shader>(FindObjectFromInstanceID(id));
        if (shader == nullptr || shader == s_ErrorShader) continue;
        shader->Parse(shader->m_Script.data(), shader->m_Script.size());
        shader->FindShadowPasses();
    }
    Morva::Material::UpdateAllHashes();
}

void Morva::Shader::ReloadAllShaders() {
    std::vector<int32_t> shaders;
    UnloadAllShaders(shaders);
    ReparseShaders(shaders);
}

void Morva::Shader::DeleteUnsupportedPlaceholder() {
    Tintora::IntShader* placeholder = s_Placeholder;
    if (placeholder == nullptr) return;
    // Every shader sharing it (the error shader among them) forgets it before it goes.
    std::vector<int32_t> shaders;
    FindInstanceIDsOfClass(kClassID, &shaders, false);
    for (int32_t id : shaders) {
        Morva::Shader* shader = dynamic_object_cast<Morva::Shader>(FindObjectFromInstanceID(id));
        if (shader == nullptr || shader->m_ParsedShader != placeholder) continue;
        NoteFormsChanged();
        shader->m_ParsedShader = nullptr;
        shader->m_ShadowCasterPass = nullptr;
        shader->m_ShadowCollectorPass = nullptr;
    }
    s_Placeholder = nullptr;
    delete placeholder;
}

void Morva::Shader::UnloadDefaultShader() {
    DeleteUnsupportedPlaceholder();
    Tintora::StaticCleanup();
}

// --- Lookup by name ----------------------------------------------------------------------------------

Morva::Shader* FindShaderInDependencies(const std::string& name, std::vector<int32_t>& dependencies, bool baked) {
    // Shader text is being built while other shaders are looked up (and perhaps parsed).
    std::string remembered = Tintora::CurrentShaderName;
    Morva::Shader* result = nullptr;
    if (baked) {
        const char* currentName = GetCurrentBuiltinShaderName(name.c_str());
        // Resolving may load shaders that add to the list, so the references are copied first.
        std::vector<int32_t> references = dependencies;
        for (int32_t id : references) {
            Morva::Shader* shader = ResolveShaderReference(id);
            if (shader == nullptr) continue;
            shader->ParseIfNeeded();
            const std::string& declared = shader->GetDeclaredName();
            if (declared == name || (currentName != nullptr && declared == currentName)) {
                result = shader;
                break;
            }
        }
    } else {
        ScriptMapper* mapper = GetScriptMapperPtr();
        if (mapper != nullptr) result = mapper->FindShader(name);
    }
    if (result != nullptr) {
        result->ParseIfNeeded();
        if (!baked &&
            std::find(dependencies.begin(), dependencies.end(), result->GetInstanceID()) == dependencies.end())
            dependencies.push_back(result->GetInstanceID());
    }
    Tintora::CurrentShaderName = remembered;
    return result;
}

// --- Start-up ----------------------------------------------------------------------------------------

void InitializeShaderSystem() {
    Tintora::StaticInitialize();
    if (Morva::Shader::GetErrorShader() == nullptr)
        ReportLogMessage(std::string("The built-in error shader \"") + kErrorShaderResource +
                             "\" is missing; shaders that cannot run will draw nothing.",
                         __LINE__, kLogModeError);
}

void InstallShaderAssetServices() {
    Tintora::SetFindShaderFunction(&FindShaderForShaderText);
    Tintora::ErrorShaderServices services;
    services.getErrorShaderPrograms = &GetErrorShaderProgramsForPass;
    services.addFailedProgramShader = &AddFailedProgramOwner;
    Tintora::SetErrorShaderServices(services);
    GetPlayerSeams().frameEndCleanup.Install(FrameEndCleanupStep::kUnloadShadersWithFailedPrograms,
                                             &Morva::Shader::UnloadShadersWithFailedPrograms);
}

void UninstallShaderAssetServices() {
    Tintora::SetFindShaderFunction(nullptr);
    Tintora::SetErrorShaderServices(Tintora::ErrorShaderServices());
    GetPlayerSeams().frameEndCleanup.Install(FrameEndCleanupStep::kUnloadShadersWithFailedPrograms, nullptr);
}

void RegisterShaderAssetClasses() {
    static bool s_Registered = false;
    if (s_Registered) return;
    s_Registered = true;
    AddClassLifecycleCallbacks(Morva::Shader::kClassID, &Morva::Shader::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(ScriptMapper::kClassID, &ScriptMapper::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(Morva::Material::kClassID, &Morva::Material::RegisterClass, nullptr, nullptr, nullptr);
    InstallShaderAssetServices();
    // After the graphics module's own start (the global sheet): the error shader.
    GetGlobalCallbacks()[kGraphicsInitialized].Register(&InitializeShaderSystem);
    // The placeholder goes before the shader name tables do.
    RegisterInitializeAndCleanupCallbacks(nullptr, &Morva::Shader::DeleteUnsupportedPlaceholder, 0);
}
