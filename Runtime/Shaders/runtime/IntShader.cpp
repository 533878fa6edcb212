/*
 * Turns parsed subshaders into something drawable: it drops what the device cannot run, chooses
 * one subshader to draw with and one for each light-mode family, and sets up passes. Fallback
 * subshaders are appended as clones sharing reference-counted passes, then validation removes
 * unsupported ones and computes vertex channels, and SelectSubShaders picks among the rest by
 * level of detail and light-mode flags. At draw time ApplyPass either applies render state and
 * programs or grabs the screen into a texture. Grab textures, camera services, the global LOD
 * limit and the shader lookup function are file-wide state shared by all shaders.
 */
#include "Runtime/Shaders/runtime/IntShader.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Runtime/Core/Utilities/Hash.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PendingHooks.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/language/ShaderParser.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/ShaderKeywords.h"
#include "Runtime/Shaders/runtime/ShaderProgram.h"

namespace Tintora {

// Indexed by the LightMode enum, so the order here must match it. ComputeLightMode turns a
// matching position straight into the mode, and FindLightModePass goes the other way.
const char* const LightModeNames[kLightModeCount] = {"ALWAYS",       "VERTEX",         "VERTEXLM",    "VERTEXLMRGBM",
                                                     "FORWARDBASE",  "FORWARDADD",     "PREPASSBASE", "PREPASSFINAL",
                                                     "SHADOWCASTER", "SHADOWCOLLECTOR"};

namespace {
// INT_MAX lets any subshader through. SelectSubShaders reads the value when it runs, so a later
// change has no effect on a shader until its subshaders are selected again.
int s_GlobalMaximumLOD = INT_MAX;
FindShaderFunction s_FindShaderFunction = nullptr;
GrabPassServices s_GrabPassServices;
// Held for grab passes without a texture name of their own; each such pass replaces it.
void* s_SharedGrabTexture = nullptr;
// Pairs of property ID and texture, one per named grab. The texture may be null when the pool had
// none to give.
std::vector<std::pair<int, void*>> s_NamedGrabTextures;

// Tag IDs restart when the tag table is cleaned up, so they are looked up when used.
int ShaderTag(const char* name) { return GetShaderTagID(name); }

// The message is passed as an argument and not as the format, because shader and pass names inside
// it may contain percent signs.
void PrintShaderWarning(const std::string& message) {
    PrintToConsole("WARNING: Shader ");
    PrintToConsole("%s", message.c_str());
}

// Formats with a single %s may be used too, since printf ignores surplus arguments. Text beyond
// 1023 characters is cut off.
std::string FormatShaderMessage(const char* format, const std::string& a, const std::string& b = std::string()) {
    char buffer[1024];
    std::snprintf(buffer, sizeof(buffer), format, a.c_str(), b.c_str());
    return buffer;
}
}  // namespace

int GetGlobalMaximumLOD() { return s_GlobalMaximumLOD; }
// A shader whose own maximumLOD is not -1 ignores this limit.
void SetGlobalMaximumLOD(int lod) { s_GlobalMaximumLOD = lod; }

void SetFindShaderFunction(FindShaderFunction function) { s_FindShaderFunction = function; }

ShaderLookupResult FindShaderInDependencies(const std::string& name, std::vector<int>& dependencyIDs, bool lookupFlag) {
    // Without shader assets (a bare runtime) no name resolves.
    if (s_FindShaderFunction == nullptr) return ShaderLookupResult();
    return s_FindShaderFunction(name, dependencyIDs, lookupFlag);
}

// Matches a known queue name as a prefix, in any letter case, and reads an optional signed offset
// after it: "Geometry-10" gives 1990 and "Overlay" gives 4000. Null or unknown text returns false
// and leaves outQueue untouched.
bool ParseQueueName(const char* text, int* outQueue) {
    static const struct {
        const char* name;
        int queue;
    } kQueues[] = {
        {"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"ALPHATEST", 2450}, {"TRANSPARENT", 3000}, {"OVERLAY", 4000}};
    std::string upper(text != nullptr ? text : "");
    // Only ASCII letters are raised, so the result does not depend on the locale.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    for (const auto& entry : kQueues) {
        size_t length = std::strlen(entry.name);
        if (upper.size() < length || upper.compare(0, length, entry.name) != 0) continue;
        if (upper.size() == length) {
            *outQueue = entry.queue;
            return true;
        }
        // The offset needs no sign, so "Geometry5" gives 2005, and text after the digits is
        // ignored. If no number can be read, as in "GeometryX", end stays at rest and the search
        // goes on to fail.
        const char* rest = upper.c_str() + length;
        char* end = nullptr;
        long long offset = std::strtoll(rest, &end, 10);
        if (end != rest) {
            // strtoll saturates at the limits of long long, where adding the base could overflow.
            // Clamping the offset to int range first keeps the sum in range, and the second clamp
            // makes it fit an int.
            long long queue = entry.queue + std::clamp(offset, (long long)INT_MIN, (long long)INT_MAX);
            *outQueue = int(std::clamp(queue, (long long)INT_MIN, (long long)INT_MAX));
            return true;
        }
    }
    return false;
}

// --- Pass ------------------------------------------------------------------------------------------

Pass::Pass(int passKind) : kind(passKind) {}

// Private, so a pass can only die through its last Release. The combiners are handed back only
// while a graphics device exists.
Pass::~Pass() {
    if (textureCombiners != nullptr && IsGfxDevice()) GetGfxDevice().DeleteTextureCombiners(textureCombiners);
}

void Pass::Release() {
    if (--m_RefCount == 0) delete this;
}

// The pass itself stays alive. Clearing the pointer keeps the destructor from deleting the
// combiners twice and lets IsSupported create them again; until that happens ApplyPass has none to
// set.
void Pass::ReleaseDeviceResources() {
    state.ReleasePrograms();
    if (textureCombiners != nullptr && IsGfxDevice()) GetGfxDevice().DeleteTextureCombiners(textureCombiners);
    textureCombiners = nullptr;
}

// Tag values are themselves tag IDs, whose text comes from GetShaderTagName. -1 means the tag is
// absent.
int Pass::GetTag(int tag) const {
    auto it = tags.find(tag);
    return it != tags.end() ? it->second : -1;
}

// Without a LIGHTMODE tag the mode follows from the lighting flag: vertex when lit, always when
// not. An unknown tag text is reported and treated as always.
int Pass::ComputeLightMode() {
    int mode = state.lighting ? kLightModeVertex : kLightModeAlways;
    int value = GetTag(ShaderTag("LIGHTMODE"));
    if (value != -1) {
        const char* text = GetShaderTagName(value);
        // -1 marks "not matched yet" and also ends the loop at the first match.
        mode = -1;
        for (int i = 0; i < kLightModeCount && mode == -1; ++i)
            if (strcasecmp(text, LightModeNames[i]) == 0) mode = i;
        if (mode == -1) {
            ErrorString((std::string("Invalid lightMode: ") + text).c_str());
            mode = 0;
        }
    }
    uint32_t softVegetation = 0;
    int options = GetTag(ShaderTag("REQUIREOPTIONS"));
    if (options != -1) {
        std::string upper = GetShaderTagName(options);
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = char(c - 32);
        // A substring search, so the option is found anywhere in a list of several options.
        softVegetation = upper.find("SOFTVEGETATION") != std::string::npos ? 1 : 0;
    }
    // The mode sits in the upper 16 bits and the soft vegetation flag in bit 0. Forward base is 4,
    // so with the flag set the word is 0x40001.
    lightModeWord = (uint32_t(mode) << 16) | softVegetation;
    return mode;
}

// More than a query: for a normal pass it also creates the texture combiners that ApplyPass later
// sets, so it has to run before the pass is drawn. Use passes are refused outright, and grab
// passes depend only on render texture and screen grab support.
bool Pass::IsSupported(const PropertySheet* defaultSheet) {
    if (kind == kPassUse) return false;
    if (kind == kPassGrab) {
        bool enabled =
            s_GrabPassServices.renderTexturesEnabled != nullptr && s_GrabPassServices.renderTexturesEnabled();
        return enabled && GetGraphicsCaps().maxMRTs >= 1 && GetGraphicsCaps().hasGrabScreen;
    }
    // Without fixed function both a vertex and a fragment program are needed, as nothing could
    // stand in for the missing one.
    if (!GetGraphicsCaps().hasFixedFunction &&
        (state.GetProgram(kShaderProgramVertex) == nullptr || state.GetProgram(kShaderProgramFragment) == nullptr)) {
        PrintShaderWarning(
            FormatShaderMessage("Unsupported: '%s' - Pass '%s' has no shader programs (Fixed-Function not supported)\n",
                                CurrentShaderName, name));
        return false;
    }
    if (!state.IsSupported()) {
        PrintShaderWarning(
            FormatShaderMessage("Unsupported: '%s' - Pass '%s' shader state not supported\n", CurrentShaderName, name));
        return false;
    }
    // Combiners from an earlier call are kept, which matters because a pass can be shared by
    // several subshaders and checked once for each.
    if (textureCombiners != nullptr) return true;
    textureCombiners =
        GetGfxDevice().CreateTextureCombiners(int(textureStages.size()), textureStages.data(), defaultSheet);
    if (textureCombiners == nullptr) {
        PrintShaderWarning(FormatShaderMessage("Unsupported: '%s' - Invalid texture combiner\n", CurrentShaderName));
        return false;
    }
    return true;
}

// Derives the vertex inputs from the fixed-function state. The position is bound in every case,
// normals and colours only when lighting, colour material or a texture generation mode reads them.
void Pass::ComputeFixedFunctionChannels(const PropertySheet* sheet) {
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    if (state.lighting) channels.Bind(kShaderChannelNormal, kVertexCompNormal);
    if (state.colorMaterial != 0) channels.Bind(kShaderChannelColor, kVertexCompColor);
    for (size_t i = 0; i < textureStages.size(); ++i) {
        int dimension, texGen;
        PropertySheet::GetTexEnvDimensionAndTexGen(sheet, textureStages[i].textureName, &dimension, &texGen);
        // These three modes compute coordinates from the normal. Object mode falls through both
        // branches because it needs only the position, already bound above. Other modes feed the
        // first texture coordinate set to the unit with the stage's own index.
        if (texGen == kTexGenSphereMap || texGen == kTexGenCubeReflect || texGen == kTexGenCubeNormal)
            channels.Bind(kShaderChannelNormal, kVertexCompNormal);
        else if (texGen != kTexGenObject)
            channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0 + int(i));
    }
    // A fragment program running without a vertex program may read further texture coordinates, so
    // it adds its own bindings.
    if (state.GetProgram(kShaderProgramVertex) == nullptr && state.GetProgram(kShaderProgramFragment) != nullptr)
        state.GetProgram(kShaderProgramFragment)->BindTextureChannels(channels, sheet);
}

// Returns a bit mask of the vertex channels the mesh must supply. Channels that are already bound
// are adjusted; otherwise they are derived from the fixed-function state. A pass shared through
// Clone can come here again, and by then its bindings exist, so it takes the first path.
uint32_t Pass::UpdateChannels(const PropertySheet* sheet) {
    if (channels.GetTargetMap() != 0) {
        if (state.GetProgram(kShaderProgramVertex) != nullptr) {
            channels.Unbind(kVertexCompTexCoord);
        } else {
            // The generic texture coordinate target stands for all units and is spread over the
            // stages here. With three stages of which 0 and 2 have generation disabled, the source
            // is bound to units 0 and 2 and the generic target removed. The source has to be read
            // before that removal.
            int source = channels.GetSourceForTarget(kVertexCompTexCoord);
            if ((channels.GetTargetMap() & (1u << kVertexCompTexCoord)) != 0 && source >= 0) {
                for (size_t i = 0; i < textureStages.size(); ++i) {
                    const TexEnv* env = sheet != nullptr ? sheet->FindTexEnv(textureStages[i].textureName) : nullptr;
                    if (env != nullptr && env->GetTexGen() == kTexGenDisabled)
                        channels.Bind(source, kVertexCompTexCoord0 + int(i));
                }
                channels.Unbind(kVertexCompTexCoord);
            }
            channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        }
    } else {
        ComputeFixedFunctionChannels(sheet);
    }
    return channels.GetSourceMap() | programChannelMask;
}

// The key and sheet are used only by normal passes. A grab pass draws nothing itself, so it
// returns null after updating its texture.
const ChannelAssigns* Pass::ApplyPass(int32_t key, const PropertySheet* sheet, const void* ownerShader) {
    if (kind == kPassUse) return nullptr;
    if (kind == kPassGrab) {
        ApplyGrabPass();
        return nullptr;
    }
    const ChannelAssigns* selected = state.Apply(key, sheet, ownerShader);
    GfxDevice& device = GetGfxDevice();
    // Asked after state.Apply because that call decides which programs are active. Combiners are
    // set only when no fragment program has taken over their work.
    if (!device.IsShaderActive(kShaderFragment)) device.SetTextureCombiners(textureCombiners, sheet);
    return selected != nullptr ? selected : &channels;
}

// Hashes the pass address, the keyword mask and the current parameter values of its programs.
// Variants are picked by the global keywords, while keywordMask enters only the hashed bytes.
// Since an address is included, the result has no meaning beyond the running process.
uint32_t Pass::ComputeProgramValuesHash(uint64_t keywordMask, const PropertySheet* sheet) {
    SubProgram* variants[6] = {};
    // The first 16 bytes hold the pass pointer and the keyword mask, 8 bytes each. Two variants
    // with 64 and 32 bytes of values make 112 in total.
    size_t size = 16;
    uint64_t current = GetGlobalKeywords();
    for (int slot = 0; slot < 6; ++slot) {
        Program* program = state.GetProgram(slot);
        if (program == nullptr) continue;
        variants[slot] = program->GetSubProgram(current);
        if (variants[slot] != nullptr) size += size_t(variants[slot]->GetParameters(0).GetValuesSize());
    }
    alignas(16) uint8_t stackBuffer[2000];
    std::vector<uint8_t> heapBuffer;
    uint8_t* buffer = stackBuffer;
    // Up to 1984 bytes stay on the stack; larger sets of values go to the heap.
    if (size + 15 >= sizeof(stackBuffer)) {
        heapBuffer.resize(size);
        buffer = heapBuffer.data();
    }
    // Bytes that nothing writes, such as the upper half of the slot for a 4-byte pointer, must be
    // the same on each call or equal values would hash differently.
    std::memset(buffer, 0, size);
    const Pass* self = this;
    std::memcpy(buffer, &self, sizeof(self) < 8 ? sizeof(self) : 8);
    std::memcpy(buffer + 8, &keywordMask, 8);
    uint8_t* cursor = buffer + 16;
    for (SubProgram* variant : variants)
        if (variant != nullptr) cursor = PrepareValues(variant->GetParameters(0), sheet, cursor);
    return MurmurHash2A(buffer, size, 0x9747B28Cu);
}

// Takes or reuses a texture, copies the screen into it, binds it globally and stores a projection
// matrix for sampling it. Camera lookup and texture allocation are required services; the others
// are skipped when absent.
void Pass::ApplyGrabPass() {
    const GrabPassServices& services = s_GrabPassServices;
    if (services.getCurrentCamera == nullptr || services.getTempBuffer == nullptr) {
        ReportPendingHook(PendingHook::ShaderGrabTextures);
        return;
    }
    GrabCameraInfo camera;
    if (!services.getCurrentCamera(camera)) return;
    int format = camera.hdr ? 9 : 7;
    int propertyID = grabTextureID != -1 ? grabTextureID : FastPropertyName("_GrabTexture").index;
    void* texture = nullptr;
    bool grab = true;
    if (grabTextureID == -1) {
        // Every default grab pass grabs anew.
        if (s_SharedGrabTexture != nullptr && services.releaseTempBuffer != nullptr)
            services.releaseTempBuffer(s_SharedGrabTexture);
        // The previous shared texture has gone back to the pool by now, so at most one is held at
        // a time. A failed take leaves null here.
        s_SharedGrabTexture = services.getTempBuffer(camera.width, camera.height, 2, format, 1);
        texture = s_SharedGrabTexture;
    } else {
        // Points into the vector, so it must not be used after an element has been added. The code
        // below adds one only when no entry was found.
        std::pair<int, void*>* entry = nullptr;
        for (auto& named : s_NamedGrabTextures)
            if (named.first == grabTextureID) entry = &named;
        if (entry != nullptr && entry->second != nullptr) {
            // One grab per name until the camera's textures are released.
            texture = entry->second;
            grab = false;
        } else {
            texture = services.getTempBuffer(camera.width, camera.height, 2, format, 1);
            // An entry left empty by an earlier failed take is filled rather than doubled.
            if (entry != nullptr)
                entry->second = texture;
            else
                s_NamedGrabTextures.emplace_back(grabTextureID, texture);
        }
    }
    // A reused texture is not copied again but still goes through the binding and matrix steps.
    if (texture == nullptr) return;
    if (grab && services.grabPixels != nullptr) services.grabPixels(texture, camera.rect);
    if (services.bindGlobalTexture != nullptr) services.bindGlobalTexture(texture, propertyID);

    GfxDevice& device = GetGfxDevice();
    // The sign decides which way up the image is read. At clip y = w, a factor of 0.5 gives w,
    // which is 1 after the divide, while -0.5 gives 0.
    float s = device.GetInvertProjectionMatrix() ? 0.5f : (camera.verticalFlip ? 0.5f : -0.5f);
    // B maps x to 0.5x + 0.5w, y to s*y + 0.5w, z to 0.5z + 0.5w (column-major).
    const float bias[16] = {0.5f, 0, 0, 0, 0, s, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};
    float matrix[16];
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            // Multiplies bias by projection, both column-major, so the projection is applied first
            // and its result is then mapped from -w..w to 0..w.
            for (int k = 0; k < 4; ++k) sum += bias[k * 4 + row] * camera.projection[column * 4 + k];
            matrix[column * 4 + row] = sum;
        }
    // Looked up after the binding, under the same property ID. Without an entry the matrix is
    // dropped and the texture remains bound.
    if (PropertySheet* global = GetGlobalProperties()) {
        if (TexEnv* env = global->FindTexEnv(propertyID)) {
            env->SetMatrix(matrix);
            env->SetTexGen(kTexGenEyeLinear);
        }
    }
}

// The struct is copied, so the caller need not keep it. The pending hook counts as filled only
// with both services that ApplyGrabPass cannot do without.
void SetGrabPassServices(const GrabPassServices& services) {
    s_GrabPassServices = services;
    if (services.getCurrentCamera != nullptr && services.getTempBuffer != nullptr)
        FillPendingHook(PendingHook::ShaderGrabTextures);
}

// Named entries may hold null after a failed take, so each is checked. Forgetting the pointers
// afterwards makes the next named grab copy the screen afresh.
void ReleaseGrabTextures() {
    if (s_GrabPassServices.releaseTempBuffer != nullptr) {
        if (s_SharedGrabTexture != nullptr) s_GrabPassServices.releaseTempBuffer(s_SharedGrabTexture);
        for (auto& named : s_NamedGrabTextures)
            if (named.second != nullptr) s_GrabPassServices.releaseTempBuffer(named.second);
    }
    ResetGrabTextures();
}

void ResetGrabTextures() {
    s_SharedGrabTexture = nullptr;
    s_NamedGrabTextures.clear();
}

// --- SubShader ---------------------------------------------------------------------------------

SubShader::~SubShader() {
    for (Pass* pass : passes) pass->Release();
}

// The clone holds its own reference to each pass, so it outlives the subshader it came from.
// Changes made to a pass are seen through both.
SubShader* SubShader::Clone() const {
    SubShader* copy = new SubShader();
    copy->passes = passes;
    for (Pass* pass : passes) pass->Retain();
    // Counted from the list, because ValidatePasses may have lowered the source's count for shadow
    // passes that stayed in it. The clone can then be validated on its own from a full count.
    copy->passCount = int(passes.size());
    copy->tags = tags;
    copy->channelMask = channelMask;
    copy->lod = lod;
    copy->castsShadows = castsShadows;
    copy->shadowCasterPass = shadowCasterPass;
    copy->shadowCollectorPass = shadowCollectorPass;
    return copy;
}

void SubShader::ReleasePassResources() {
    for (Pass* pass : passes) pass->ReleaseDeviceResources();
}

// Appends all passes with that name, each with an added reference that the caller must release or
// hand on, for instance to AppendPass, which takes over a reference without adding one.
void SubShader::FindPassesByName(const std::string& passName, std::vector<Pass*>& out) const {
    for (Pass* pass : passes) {
        if (pass->name != passName) continue;
        pass->Retain();
        out.push_back(pass);
    }
}

// Adds its own reference, so the caller keeps the one it had. Pass indices found earlier, such as
// shadowCasterPass, refer to positions that have now moved by one.
void SubShader::InsertPassAtFront(Pass* pass) {
    pass->Retain();
    passes.insert(passes.begin(), pass);
    ++passCount;
}

int SubShader::GetTag(int tag) const {
    auto it = tags.find(tag);
    return it != tags.end() ? it->second : -1;
}

// Returns whether the subshader may stay; on false the caller deletes it. The treatment of an
// unsupported pass depends on its light mode and on whether the device has fixed function.
bool SubShader::ValidatePasses(const PropertySheet* defaultSheet) {
    if (passes.empty()) return true;
    const int lightModeTag = ShaderTag("LIGHTMODE");
    const int casterValue = ShaderTag("SHADOWCASTER");
    const int collectorValue = ShaderTag("SHADOWCOLLECTOR");
    const int rgbmValue = ShaderTag("VertexLMRGBM");
    const bool fixedFunction = GetGraphicsCaps().hasFixedFunction;
    bool removedWithWarning = false;
    for (size_t i = 0; i < passes.size();) {
        Pass* pass = passes[i];
        if (pass->IsSupported(defaultSheet)) {
            ++i;
            continue;
        }
        int lightMode = pass->GetTag(lightModeTag);
        // An unsupported shadow pass does not condemn the subshader. It stays in the list and is
        // only taken off the count.
        if (lightMode != -1 && (lightMode == casterValue || lightMode == collectorValue)) {
            --passCount;
            ++i;
            continue;
        }
        if (!fixedFunction) {
            PrintShaderWarning(
                FormatShaderMessage("Unsupported: '%s' - Pass '%s' removed.\n", CurrentShaderName, pass->name));
            // The list's reference is dropped before the pointer is erased. The index stays put,
            // since the next pass has moved into this position.
            pass->Release();
            passes.erase(passes.begin() + std::ptrdiff_t(i));
            --passCount;
            removedWithWarning = true;
            continue;
        }
        // With fixed function present, this mode is optional and its pass is removed without a
        // warning.
        if (lightMode != -1 && lightMode == rgbmValue) {
            pass->Release();
            passes.erase(passes.begin() + std::ptrdiff_t(i));
            --passCount;
            continue;
        }
        // Any other unsupported pass on a fixed-function device rejects the whole subshader.
        return false;
    }
    // After a removal with a warning, the subshader survives only if nothing but shadow passes is
    // left. If a forward pass was removed and a shadow caster remains, it is kept with
    // shadowPassesOnly set; if an ordinary pass remains as well, it is rejected.
    if (!removedWithWarning) return true;
    if (passes.empty()) {
        PrintShaderWarning(FormatShaderMessage("Unsupported: '%s' - All passes removed\n", CurrentShaderName));
        return false;
    }
    bool onlyShadowPasses = true;
    for (Pass* pass : passes) {
        int lightMode = pass->GetTag(lightModeTag);
        if (lightMode == -1 || (lightMode != casterValue && lightMode != collectorValue)) onlyShadowPasses = false;
    }
    if (onlyShadowPasses) {
        shadowPassesOnly = true;
        return true;
    }
    PrintShaderWarning(FormatShaderMessage("Unsupported: '%s' - Has unsupported passes\n", CurrentShaderName));
    return false;
}

// Sums up the passes for SelectSubShaders. Bit n of lightModeFlags stands for family n: 0 vertex,
// 1 lightmapped vertex, 2 forward, 3 deferred. It also sets each pass's lightModeWord through
// ComputeLightMode.
void SubShader::ComputeLightModeInfo() {
    lightModeFlags = 0;
    forwardAddShadows = false;
    bool sawAlways = false;
    const int shadowSupportTag = ShaderTag("SHADOWSUPPORT");
    for (Pass* pass : passes) {
        switch (pass->ComputeLightMode()) {
            case kLightModeVertex:
                lightModeFlags |= 1;
                break;
            case kLightModeVertexLM:
            case kLightModeVertexLMRGBM:
                lightModeFlags |= 2;
                break;
            case kLightModeForwardBase:
                lightModeFlags |= 4;
                break;
            case kLightModePrePassBase:
            case kLightModePrePassFinal:
                lightModeFlags |= 8;
                break;
            case kLightModeAlways:
                sawAlways = true;
                break;
            // An additive pass sets no family bit, as it does not make a subshader eligible for
            // forward rendering by itself.
            case kLightModeForwardAdd:
                hasForwardAdd = true;
                forwardAddShadows =
                    forwardAddShadows || pass->state.UsesShadowKeywords() || pass->HasTag(shadowSupportTag);
                break;
            default:
                break;
        }
    }
    // Passes with no particular light mode serve vertex and forward rendering alike, bits 1 and 4,
    // but only when no other pass claimed a family. An always pass beside a forward base pass
    // leaves the flags at 4.
    if (lightModeFlags == 0 && sawAlways) lightModeFlags = 5;
    shadowCasterPass = FindLightModePass(kLightModeShadowCaster);
    shadowCollectorPass = FindLightModePass(kLightModeShadowCollector);
    int force = GetTag(ShaderTag("ForceNoShadowCasting"));
    if (force != -1 && force == ShaderTag("true")) castsShadows = false;
    // -1 stands for no queue of its own, and GetSubShaderQueue then answers with the shader's
    // queue.
    queue = -1;
    int queueValue = GetTag(ShaderTag("QUEUE"));
    if (queueValue != -1) {
        const char* text = GetShaderTagName(queueValue);
        int parsed;
        if (ParseQueueName(text, &parsed))
            queue = parsed;
        else
            ErrorString((std::string("Undefined Queue: '") + text + "'").c_str());
    }
}

// Returns the first pass whose LIGHTMODE tag names the mode, ignoring case, or -1. Passes without
// the tag are passed over, even though ComputeLightMode gives them a mode.
int SubShader::FindLightModePass(int lightMode) const {
    const int lightModeTag = ShaderTag("LIGHTMODE");
    for (int i = 0; i < passCount && i < int(passes.size()); ++i) {
        int value = passes[size_t(i)]->GetTag(lightModeTag);
        if (value != -1 && strcasecmp(GetShaderTagName(value), LightModeNames[lightMode]) == 0) return i;
    }
    return -1;
}

void SubShader::UpdatePassChannels(const PropertySheet* defaultSheet) {
    channelMask = 0;
    for (Pass* pass : passes) channelMask |= pass->UpdateChannels(defaultSheet);
}

// --- IntShader ---------------------------------------------------------------------------------

IntShader::IntShader() = default;

IntShader::~IntShader() {
    for (SubShader* subShader : subShaders) delete subShader;
    if (m_DefaultProperties != nullptr) m_DefaultProperties->Release();
}

void IntShader::SetDefaultProperties(PropertySheet* sheet) {
    if (m_DefaultProperties != nullptr) m_DefaultProperties->Release();
    m_DefaultProperties = sheet;
}

// With activeOnly just the selected subshader is asked, and an index out of range gives -1.
// Otherwise the first subshader carrying the tag answers.
int IntShader::GetTag(int tag, bool activeOnly) const {
    if (activeOnly) {
        if (activeSubShader < 0 || size_t(activeSubShader) >= subShaders.size()) return -1;
        return subShaders[size_t(activeSubShader)]->GetTag(tag);
    }
    for (SubShader* subShader : subShaders) {
        int value = subShader->GetTag(tag);
        if (value != -1) return value;
    }
    return -1;
}

int IntShader::GetSubShaderQueue(int index) const {
    if (index < 0 || size_t(index) >= subShaders.size()) return queue;
    int own = subShaders[size_t(index)]->queue;
    return own != -1 ? own : queue;
}

PropertySheet* IntShader::MakeProperties() const {
    return m_DefaultProperties != nullptr ? new PropertySheet(*m_DefaultProperties) : new PropertySheet();
}

// The light-mode summaries must be computed first, because the family search reads their flags.
// Order in the list is priority: the first subshader that fits wins.
void IntShader::SelectSubShaders() {
    for (SubShader* subShader : subShaders) subShader->ComputeLightModeInfo();
    int maxLOD = maximumLOD != -1 ? maximumLOD : s_GlobalMaximumLOD;
    int active = -1;
    for (int family = 0; family < kLightModeFamilyCount; ++family) {
        familySubShader[family] = -1;
        for (size_t i = 0; i < subShaders.size(); ++i) {
            if (subShaders[i]->lod > maxLOD) continue;
            // Records the first subshader within the limit, whatever its flags. With a limit of
            // 200 and LODs of 300, 200 and 100, this is index 1.
            if (active == -1) active = int(i);
            if ((subShaders[i]->lightModeFlags & (1 << family)) != 0) {
                familySubShader[family] = int(i);
                break;
            }
        }
    }
    // Forward and deferred are served only by a subshader that no earlier family's subshader precedes.
    for (int family = 2; family < kLightModeFamilyCount; ++family) {
        if (familySubShader[family] == -1) continue;
        for (int earlier = 0; earlier < family; ++earlier)
            if (familySubShader[earlier] != -1 && familySubShader[earlier] < familySubShader[family]) {
                // If subshader 0 serves only vertex lighting and subshader 1 only forward, forward
                // is switched off. In the opposite order both families keep their subshader.
                familySubShader[family] = -1;
                break;
            }
    }
    // When no subshader is within the limit, the first one is used all the same.
    activeSubShader = active != -1 ? active : 0;
    queue = 2000;
    ignoreProjectors = false;
    if (subShaders.empty()) return;
    const SubShader& chosen = *subShaders[size_t(activeSubShader)];
    int queueValue = chosen.GetTag(ShaderTag("QUEUE"));
    if (queueValue != -1) {
        const char* text = GetShaderTagName(queueValue);
        int parsed;
        if (ParseQueueName(text, &parsed))
            queue = parsed;
        else
            ErrorString((std::string("Undefined Queue: '") + text + "'").c_str());
    }
    int ignore = chosen.GetTag(ShaderTag("IGNOREPROJECTOR"));
    ignoreProjectors = ignore != -1 && ignore == ShaderTag("true");
}

// Clones go behind the shader's own subshaders, so they are chosen only where none of those fits.
// A missing fallback is reported and otherwise ignored.
void IntShader::AppendFallbackSubShaders(std::vector<int>& dependencyIDs, bool lookupFlag) {
    if (fallbackName.empty()) return;
    ShaderLookupResult found = FindShaderInDependencies(fallbackName, dependencyIDs, lookupFlag);
    if (!found.found) {
        PrintToConsole("Shader '%s': fallback shader '%s' not found\n", CurrentShaderName.c_str(),
                       fallbackName.c_str());
        return;
    }
    if (found.shader == nullptr) return;
    for (SubShader* subShader : found.shader->subShaders) subShaders.push_back(subShader->Clone());
}

// Missing dependencies are only reported. Subshaders that fail validation are deleted, and all of
// them may go, a case SelectSubShaders handles by returning early with default values.
void IntShader::ResolveDependenciesAndValidate(std::vector<int>& dependencyIDs, bool lookupFlag) {
    for (const auto& dependency : dependencies)
        if (!FindShaderInDependencies(dependency.second, dependencyIDs, lookupFlag).found)
            PrintToConsole("Shader '%s': dependency '%s' shader '%s' not found\n", CurrentShaderName.c_str(),
                           dependency.first.c_str(), dependency.second.c_str());
    // Runs from the back so that erasing an element does not shift those still to be visited.
    for (size_t i = subShaders.size(); i-- > 0;) {
        if (subShaders[i]->ValidatePasses(m_DefaultProperties)) continue;
        delete subShaders[i];
        subShaders.erase(subShaders.begin() + std::ptrdiff_t(i));
    }
    // Follows the validation so that removed subshaders add nothing to the channels or to
    // stateProperties, which gathers the properties of all remaining passes.
    for (SubShader* subShader : subShaders) {
        subShader->UpdatePassChannels(m_DefaultProperties);
        for (Pass* pass : subShader->passes) {
            pass->state.CollectPropertyUsage(m_DefaultProperties, stateProperties);
            pass->referencedProperties = pass->state.usedProperties;
        }
    }
}

const std::string* IntShader::FindDependency(const std::string& dependencyName) const {
    for (const auto& dependency : dependencies)
        if (dependency.first == dependencyName) return &dependency.second;
    return nullptr;
}

// Requests the device states for this key and discards the result. Use and grab passes are left
// out because ApplyPass does not apply their state.
void IntShader::PrepareStateObjects(int32_t key, const PropertySheet* sheet) {
    for (SubShader* subShader : subShaders)
        for (Pass* pass : subShader->passes)
            if (pass->kind == kPassNormal) pass->state.GetDeviceStates(key, sheet);
}

void IntShader::ReleaseDeviceResources() {
    for (SubShader* subShader : subShaders) subShader->ReleasePassResources();
}

}  // namespace Tintora
