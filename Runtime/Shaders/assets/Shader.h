#pragma once
// Shader: a text asset whose text is a Tintora shader. Setting or loading the text builds the runtime
// shader; a shader that cannot run shares the error shader's runtime form (the placeholder), so every
// material using it still draws. Also the process-wide error and clear shaders, the list of shaders
// whose programs failed on the device, and the lookup of shader names used inside shader texts.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Mono/TextAsset.h"

namespace Tintora {
class IntShader;
class Pass;
class PropertySheet;
}  // namespace Tintora
class ChannelAssigns;

namespace Morva {
class Shader : public Morva::TextAsset {
    MORVA_DECLARE_OBJECT_CLASS(Shader, 48)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::TextAsset Super;
    ~Shader() override;

    bool ReleaseMainThreadResources() override;
    void AwakeAfterLoad(int awakeMode) override;
    // Runs on the loading thread after reading: drops the placeholder so the main thread parses again.
    void AwakeAfterLoadThreaded() override { UnloadUnsupported(); }
    void UnloadUnsupported();
    // The name the text declares, not the asset name.
    const char* GetName() const override { return m_ShaderName.c_str(); }
    std::string GetScriptName() const override { return m_ShaderName; }
    const std::string& GetDeclaredName() const { return m_ShaderName; }
    bool SetScriptText(const std::string& text) override;

    void Parse(const char* text, size_t length);
    void FindShadowPasses();
    void ParseIfNeeded();

    bool IsSupported() const;
    Tintora::IntShader* GetShaderLabShader() const { return m_ParsedShader; }
    // A new sheet of the runtime shader's defaults (one reference, the caller's); null without a form.
    Tintora::PropertySheet* MakeProperties() const;
    // Indices must lie within the runtime shader's counts; the caller checks them.
    const ChannelAssigns* ApplyPass(int subShader, int pass, int32_t stateKey, const Tintora::PropertySheet* sheet);
    int GetActiveSubShaderIndex() const;
    int GetSubShaderCount() const;
    int GetPassCount(int subShader) const;
    Tintora::Pass* GetShadowCasterPassToUse(int subShader) const;
    Tintora::Pass* GetShadowCollectorPassToUse(int subShader) const;
    Tintora::Pass* GetShadowCasterPass() const { return m_ShadowCasterPass; }
    Tintora::Pass* GetShadowCollectorPass() const { return m_ShadowCollectorPass; }
    int GetSubShaderWithTagValue(int tagID, int valueID) const;
    Shader* GetDependency(const std::string& dependencyKey);

    const std::vector<int32_t>& GetDependencies() const { return m_Dependencies; }
    void SetDependencies(const std::vector<int32_t>& dependencies) { m_Dependencies = dependencies; }
    bool GetShaderIsBaked() const { return m_ShaderIsBaked; }
    void SetShaderIsBaked(bool baked) { m_ShaderIsBaked = baked; }
    bool GetNeedsParsing() const { return m_NeedsParsing; }

    // Process-wide.
    static Shader* GetErrorShader();
    static Shader* GetClearShader();
    static Tintora::IntShader* GetPlaceholder();
    static void AddFailedProgramShader(const Shader* shader);
    static size_t GetFailedProgramShaderCount();
    static void UnloadShadersWithFailedPrograms();
    static void ReloadAllShaders();
    static void UnloadAllShaders(std::vector<int32_t>& outShaders);
    static void ReparseShaders(const std::vector<int32_t>& shaders);
    static void DeleteUnsupportedPlaceholder();
    static void UnloadDefaultShader();
    // Tests without a built-in resources file install their own error shader (null forgets it).
    static void SetErrorShaderForTests(Shader* shader);
    // Moves (never to 0) whenever a shader is made or destroyed or any shader's runtime form is set, dropped or
    // replaced: while it reads the same, a shader ID that resolved to a shader without a form still does.
    static uint64_t GetFormsVersion();

  private:
    Tintora::Pass* GetShadowPassByLightMode(int lightMode) const;
    void DropParsedShader();

    Tintora::IntShader* m_ParsedShader = nullptr;
    Tintora::Pass* m_ShadowCasterPass = nullptr;
    Tintora::Pass* m_ShadowCollectorPass = nullptr;
    std::string m_ShaderName;
    std::vector<int32_t> m_Dependencies;
    bool m_ShaderIsBaked = false;
    bool m_NeedsParsing = false;
    // The form fell back to the placeholder (even a null one, when there is no error shader).
    bool m_UsesPlaceholder = false;
};
}  // namespace Morva

// Shader names inside shader text (fallbacks, UsePass, dependencies): a baked shader looks only among its
// dependencies (old built-in names match their current names); otherwise the script mapper is asked and
// what it finds is added to the dependencies once.
Morva::Shader* FindShaderInDependencies(const std::string& name, std::vector<int32_t>& dependencies, bool baked);

// Class registration (Shader, ScriptMapper, Material), the services below and the start-up steps; once per process.
void RegisterShaderAssetClasses();
// The runtime's name lookup and error-shader services and the frame-end step of failed programs.
void InstallShaderAssetServices();
void UninstallShaderAssetServices();
// At graphics start: the global sheet, then the built-in error shader (logged when missing).
void InitializeShaderSystem();
