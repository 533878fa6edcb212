#pragma once
// The runtime shader: subshaders of reference-counted passes built from a parsed text, the choice of
// the active subshader for the level of detail and of one subshader per light-mode family, render
// queues, fallbacks and dependencies, pass support, the vertex channels a pass needs, and setting a
// pass up for drawing (grab passes copy the screen into a texture first).

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Shaders/runtime/PassState.h"
#include "Runtime/Shaders/runtime/TextureBinding.h"

struct TextureCombinersHandle;

namespace Tintora {

class PropertySheet;
class IntShader;
typedef std::map<int, int> ShaderTagMap;

enum PassKind { kPassNormal = 0, kPassUse = 1, kPassGrab = 2 };
enum LightMode {
    kLightModeAlways = 0,
    kLightModeVertex,
    kLightModeVertexLM,
    kLightModeVertexLMRGBM,
    kLightModeForwardBase,
    kLightModeForwardAdd,
    kLightModePrePassBase,
    kLightModePrePassFinal,
    kLightModeShadowCaster,
    kLightModeShadowCollector,
    kLightModeCount
};
extern const char* const LightModeNames[kLightModeCount];

// The queue of a "QUEUE" tag text (Transparent+1 is 3001); false when it names no queue.
bool ParseQueueName(const char* text, int* outQueue);

class Pass {
  public:
    explicit Pass(int kind);
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    void Retain() { ++m_RefCount; }
    // The last release destroys the pass.
    void Release();
    int GetRefCount() const { return m_RefCount; }

    void ReleaseDeviceResources();
    int ComputeLightMode();
    bool IsSupported(const PropertySheet* defaultSheet);
    uint32_t UpdateChannels(const PropertySheet* sheet);
    // The channel assignments to draw with, or null (use passes; grab passes; nothing to draw).
    const ChannelAssigns* ApplyPass(int32_t key, const PropertySheet* sheet, const void* ownerShader = nullptr);
    uint32_t ComputeProgramValuesHash(uint64_t keywordMask, const PropertySheet* sheet);

    int GetTag(int tag) const;
    bool HasTag(int tag) const { return tags.find(tag) != tags.end(); }

    PassState state;
    ChannelAssigns channels;
    uint32_t programChannelMask = 0;
    std::string name;
    int kind;
    std::vector<TextureBinding> textureStages;
    TextureCombinersHandle* textureCombiners = nullptr;
    uint32_t lightModeWord = 0;
    ShaderTagMap tags;
    int32_t grabTextureID = -1;
    std::vector<int32_t> referencedProperties;
    // Every property the pass reads (render state, programs, texture stages), sorted, and their value bytes.
    std::vector<int> usedPropertyNames;
    int usedPropertyBytes = 0;

  private:
    ~Pass();
    void ComputeFixedFunctionChannels(const PropertySheet* sheet);
    void ApplyGrabPass();
    int m_RefCount = 1;
};

class SubShader {
  public:
    SubShader() = default;
    SubShader(const SubShader&) = delete;
    SubShader& operator=(const SubShader&) = delete;
    ~SubShader();

    // A copy sharing every pass (each retained once more); the summaries are recomputed later.
    SubShader* Clone() const;
    void ReleasePassResources();
    void FindPassesByName(const std::string& passName, std::vector<Pass*>& out) const;
    void InsertPassAtFront(Pass* pass);
    void AppendPass(Pass* pass) {
        passes.push_back(pass);
        ++passCount;
    }

    bool ValidatePasses(const PropertySheet* defaultSheet);
    void ComputeLightModeInfo();
    int FindLightModePass(int lightMode) const;
    void UpdatePassChannels(const PropertySheet* defaultSheet);
    int GetTag(int tag) const;

    std::vector<Pass*> passes;
    int passCount = 0;
    ShaderTagMap tags;
    uint32_t channelMask = 0;
    std::vector<int> referencedProperties;
    int lod = 0;
    int lightModeFlags = 0;
    bool hasForwardAdd = false;
    bool forwardAddShadows = false;
    bool shadowPassesOnly = false;
    bool castsShadows = true;
    int shadowCasterPass = -1;
    int shadowCollectorPass = -1;
    int queue = -1;
};

enum { kLightModeFamilyCount = 4 };

class IntShader {
  public:
    IntShader();
    IntShader(const IntShader&) = delete;
    IntShader& operator=(const IntShader&) = delete;
    ~IntShader();

    int GetTag(int tag, bool activeOnly) const;
    int GetSubShaderQueue(int index) const;
    // A new sheet copied from the defaults, for a material (one reference, the caller's).
    PropertySheet* MakeProperties() const;
    void SelectSubShaders();
    void AppendFallbackSubShaders(std::vector<int>& dependencyIDs, bool lookupFlag);
    void ResolveDependenciesAndValidate(std::vector<int>& dependencyIDs, bool lookupFlag);
    const std::string* FindDependency(const std::string& dependencyName) const;
    void PrepareStateObjects(int32_t key, const PropertySheet* sheet);
    void ReleaseDeviceResources();
    // Takes one reference of the sheet.
    void SetDefaultProperties(PropertySheet* sheet);
    const PropertySheet* GetDefaultProperties() const { return m_DefaultProperties; }

    std::vector<SubShader*> subShaders;
    int familySubShader[kLightModeFamilyCount] = {-1, -1, -1, -1};
    int activeSubShader = 0;
    int queue = 2000;
    int maximumLOD = -1;
    bool ignoreProjectors = false;
    std::vector<int> stateProperties;
    std::string customEditorName;
    std::string fallbackName;
    std::vector<std::pair<std::string, std::string>> dependencies;

  private:
    PropertySheet* m_DefaultProperties = nullptr;
};

// The global maximum LOD (INT_MAX at start); a shader's own maximum -1 uses it.
int GetGlobalMaximumLOD();
void SetGlobalMaximumLOD(int lod);

// Shader lookup by name for UsePass, fallbacks and dependencies; the shader assets install it.
// found says whether a shader of that name exists; the result is its runtime shader (may be null).
struct ShaderLookupResult {
    bool found = false;
    IntShader* shader = nullptr;
};
typedef ShaderLookupResult (*FindShaderFunction)(const std::string& name, std::vector<int>& dependencyIDs,
                                                 bool lookupFlag);
void SetFindShaderFunction(FindShaderFunction function);
ShaderLookupResult FindShaderInDependencies(const std::string& name, std::vector<int>& dependencyIDs, bool lookupFlag);

// What grab passes need of cameras and the temporary render-texture pool; installed by those modules.
struct GrabCameraInfo {
    int width = 0;  // the active render texture's size, else the camera's screen viewport
    int height = 0;
    int rect[4] = {0, 0, 0, 0};  // the camera's render rectangle in whole pixels (x, y, width, height)
    bool hdr = false;
    float projection[16] = {};
    bool verticalFlip = false;  // the device's vertical flip state
};
struct GrabPassServices {
    bool (*renderTexturesEnabled)() = nullptr;
    bool (*getCurrentCamera)(GrabCameraInfo& out) = nullptr;
    // A temporary render texture (depth code, format, anti-aliasing), or null when none is available.
    void* (*getTempBuffer)(int width, int height, int depth, int format, int antiAliasing) = nullptr;
    void (*releaseTempBuffer)(void* texture) = nullptr;
    // Copies the rectangle of the screen into the texture and corrects its vertical texel size.
    void (*grabPixels)(void* texture, const int rect[4]) = nullptr;
    // Bilinear filtering and the texture bound as a global shader property under the ID.
    void (*bindGlobalTexture)(void* texture, int propertyID) = nullptr;
};
void SetGrabPassServices(const GrabPassServices& services);
// End of a camera's rendering: returns the shared and the named grab textures to the pool.
void ReleaseGrabTextures();
// The pool freed every temporary texture at once: forget them without returning them.
void ResetGrabTextures();

}  // namespace Tintora
