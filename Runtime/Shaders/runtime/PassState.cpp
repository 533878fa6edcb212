/*
 * Resolves a pass's state words, which are literals or property references, into device state
 * objects and issues them together with programs, fog and material colours. Apply drives a draw:
 * it sets fog, selects and hands over the programs, sends the material values, then finds or
 * builds the cache entry for the key and sets its objects. CollectPropertyUsage has to run
 * beforehand, because its result decides whether Apply uses the caller's key or hashes the
 * property values itself. The fog mode, the stencil switch and the error shader hooks are statics
 * shared by all passes.
 */
#include "Runtime/Shaders/runtime/PassState.h"

#include <cstring>

#include "Runtime/Core/Utilities/Hash.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsHelper.h"
#include "Runtime/Shaders/language/ShaderScanner.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/ShaderKeywords.h"
#include "Runtime/Shaders/runtime/ShaderProgram.h"

namespace Tintora {

namespace {
int s_GlobalFogMode = 0;
bool s_ShaderStencilEnabled = true;
// The fog mode the passes last gave the device: the threadable path picks parameter sets by it.
int s_AppliedFogMode = 0;
ErrorShaderServices s_ErrorShaderServices;

// A name of -1 marks a literal; otherwise the name is a property ID, looked up in the sheet, then
// the global sheet, and read as 0 when neither has it.
float ResolvePassWord(const FloatVal& word, const PropertySheet* sheet) {
    return word.name == -1 ? word.val : PropertySheet::GetFloatWithFallback(sheet, word.name);
}
// A property can hold an arbitrary float, so the integer is clamped before it reaches a device
// description: 12 with a range of 0 to 10 becomes 10, and -3 becomes 0.
int ResolvePassInt(const FloatVal& word, const PropertySheet* sheet, int lo, int hi) {
    int value = ShaderFloatToInt(ResolvePassWord(word, sheet));
    return value < lo ? lo : value > hi ? hi : value;
}
// IDs above 0x3FFFFFFF carry a kind in their top two bits and refer to built-in parameters, and -1
// means no property. What remains are IDs stored in sheets.
bool IsPlainPropertyID(int32_t id) { return id != -1 && uint32_t(id) <= 0x3FFFFFFFu; }
}  // namespace

int GetGlobalFogMode() { return s_GlobalFogMode; }
void SetGlobalFogMode(int mode) { s_GlobalFogMode = mode; }
bool GetShaderStencilEnabled() { return s_ShaderStencilEnabled; }
void SetShaderStencilEnabled(bool enabled) { s_ShaderStencilEnabled = enabled; }
void SetErrorShaderServices(const ErrorShaderServices& services) { s_ErrorShaderServices = services; }

// A face that refers to a property counts as set even when the property currently resolves to the
// default value, because the test looks at the words and not at resolved values.
bool IsDefaultStencilFace(const StencilFaceValues& face) {
    return face.comparison.name == -1 && face.comparison.val == 8.0f && face.pass.name == -1 && face.pass.val == 0.0f &&
           face.fail.name == -1 && face.fail.val == 0.0f && face.zFail.name == -1 && face.zFail.val == 0.0f;
}

// The hash covers the raw float bits in list order, so the same properties listed in another order
// give another key.
uint32_t ComputeFloatValuesHash(const int32_t* ids, size_t count, const PropertySheet* sheet) {
    if (count == 0) return 0;
    size_t size = count * sizeof(float);
    alignas(16) uint8_t stackBuffer[2000];
    std::vector<float> heapBuffer;
    float* values = reinterpret_cast<float*>(stackBuffer);
    // Up to 496 floats (1984 bytes) fit the stack buffer under this test; 497 floats, at 1988
    // bytes, go to the heap.
    if (size + 15 >= sizeof(stackBuffer)) {
        heapBuffer.resize(count);
        values = heapBuffer.data();
    }
    for (size_t i = 0; i < count; ++i) values[i] = PropertySheet::GetFloatWithFallback(sheet, ids[i]);
    return MurmurHash2A(values, size, 0x9747B28Cu);
}

PassState::PassState() {
    for (VectorVal* colour : {&color, &diffuse, &ambient, &specular, &emission}) colour->w.val = 1.0f;
    stencilReadMask.val = 255.0f;
    stencilWriteMask.val = 255.0f;
    // This must be the same 8 that IsDefaultStencilFace tests, or an untouched face would count as
    // set and turn the stencil on.
    for (StencilFaceValues& face : stencilFaces) face.comparison.val = 8.0f;
}

PassState::~PassState() { ReleasePrograms(); }

void PassState::BuildBlendState(const PassState& state, const PropertySheet* sheet, GfxBlendState& blend) {
    blend.srcBlend = ResolvePassInt(state.srcBlend, sheet, 0, 10);
    blend.dstBlend = ResolvePassInt(state.dstBlend, sheet, 0, 10);
    blend.srcBlendAlpha = ResolvePassInt(state.srcBlendAlpha, sheet, 0, 10);
    blend.dstBlendAlpha = ResolvePassInt(state.dstBlendAlpha, sheet, 0, 10);
    blend.blendOp = ResolvePassInt(state.blendOp, sheet, 0, 20);
    blend.blendOpAlpha = ResolvePassInt(state.blendOpAlpha, sheet, 0, 20);
    blend.renderTargetWriteMask = ResolvePassInt(state.colorMask, sheet, 0, 15);
    blend.alphaTest = ResolvePassInt(state.alphaTestFunction, sheet, 0, 8);
    blend.alphaToMask = ResolvePassWord(state.alphaToMask, sheet) != 0.0f;
}

// The raster part has to be filled before the stencil part, because the choice of stencil faces
// reads the resolved cull mode.
void PassState::BuildDescriptions(const PropertySheet* sheet, CacheEntry& entry) const {
    BuildBlendState(*this, sheet, entry.blend);
    entry.depth.depthWrite = ResolvePassWord(zWrite, sheet) != 0.0f;
    entry.depth.depthFunc = ResolvePassInt(zTest, sheet, 0, 8);
    entry.raster.cullMode = ResolvePassInt(cullMode, sheet, 0, 2);
    entry.raster.depthBias = ShaderFloatToInt(ResolvePassWord(offsetUnits, sheet));
    entry.raster.slopeScaledDepthBias = ResolvePassWord(offsetFactor, sheet);

    GfxStencilState& stencil = entry.stencil;
    stencil = GfxStencilState();
    // The masks wrap to their low 8 bits instead of being clamped: 256 becomes 0 and -1 becomes
    // 255.
    stencil.readMask = uint8_t(uint32_t(ShaderFloatToInt(ResolvePassWord(stencilReadMask, sheet))) & 0xFFu);
    stencil.writeMask = uint8_t(uint32_t(ShaderFloatToInt(ResolvePassWord(stencilWriteMask, sheet))) & 0xFFu);
    const StencilFaceValues* front = &stencilFaces[1];
    const StencilFaceValues* back = &stencilFaces[2];
    // A general face that is set replaces the front or back face even if that one has its own
    // values. With cull mode 1 the back side reads face 0 while the front side still reads face 1;
    // with cull mode 0 both read face 0.
    if (!IsDefaultStencilFace(stencilFaces[0])) {
        // The general face stands in for the sides culling leaves visible.
        if (entry.raster.cullMode == 0) {
            front = back = &stencilFaces[0];
        } else if (entry.raster.cullMode == 1) {
            back = &stencilFaces[0];
        } else {
            front = &stencilFaces[0];
        }
    }
    // One side that differs from the default is enough to enable the stencil; the other side then
    // keeps the values GfxStencilState starts with.
    if (!IsDefaultStencilFace(*front)) {
        stencil.stencilEnable = true;
        stencil.stencilFuncFront = ResolvePassInt(front->comparison, sheet, 0, 8);
        stencil.stencilPassOpFront = ResolvePassInt(front->pass, sheet, 0, 7);
        stencil.stencilFailOpFront = ResolvePassInt(front->fail, sheet, 0, 7);
        stencil.stencilZFailOpFront = ResolvePassInt(front->zFail, sheet, 0, 7);
    }
    if (!IsDefaultStencilFace(*back)) {
        stencil.stencilEnable = true;
        stencil.stencilFuncBack = ResolvePassInt(back->comparison, sheet, 0, 8);
        stencil.stencilPassOpBack = ResolvePassInt(back->pass, sheet, 0, 7);
        stencil.stencilFailOpBack = ResolvePassInt(back->fail, sheet, 0, 7);
        stencil.stencilZFailOpBack = ResolvePassInt(back->zFail, sheet, 0, 7);
    }
}

// The sheet is read only when the key is new. A later call with the same key returns the existing
// objects whatever its sheet holds, so a key must stand for one set of resolved values. The
// reference points into stateCache and can dangle once another key is added.
const PassState::CacheEntry& PassState::GetDeviceStates(int32_t key, const PropertySheet* sheet) {
    for (const CacheEntry& entry : stateCache)
        if (entry.key == key) return entry;
    // Capacity grows 1, 2, 4 and so on from an explicit first reserve of one, so a pass with a
    // single key holds a single entry.
    if (stateCache.size() == stateCache.capacity()) stateCache.reserve(stateCache.empty() ? 1 : stateCache.size() * 2);
    CacheEntry& entry = stateCache.emplace_back();
    entry.key = key;
    BuildDescriptions(sheet, entry);
    GfxDevice& device = GetGfxDevice();
    entry.blendState = device.CreateBlendState(entry.blend);
    entry.depthState = device.CreateDepthState(entry.depth);
    entry.rasterState = device.CreateRasterState(entry.raster);
    entry.stencilState = device.CreateStencilState(entry.stencil);
    return entry;
}

// Rebuilds usedProperties from scratch but adds to shaderList, so one list can gather the
// properties of several passes. The stencil and alpha test references are left out of the table
// below because Apply resolves them at draw time and they are not part of the cached objects.
void PassState::CollectPropertyUsage(const PropertySheet* defaultSheet, std::vector<int>& shaderList) {
    usedProperties.clear();
    usesOtherProperties = false;
    const FloatVal* words[] = {&alphaTestFunction,
                               &srcBlend,
                               &dstBlend,
                               &srcBlendAlpha,
                               &dstBlendAlpha,
                               &colorMask,
                               &alphaToMask,
                               &blendOp,
                               &blendOpAlpha,
                               &zWrite,
                               &zTest,
                               &cullMode,
                               &offsetUnits,
                               &offsetFactor,
                               &stencilReadMask,
                               &stencilWriteMask,
                               &stencilFaces[0].comparison,
                               &stencilFaces[0].pass,
                               &stencilFaces[0].fail,
                               &stencilFaces[0].zFail,
                               &stencilFaces[1].comparison,
                               &stencilFaces[1].pass,
                               &stencilFaces[1].fail,
                               &stencilFaces[1].zFail,
                               &stencilFaces[2].comparison,
                               &stencilFaces[2].pass,
                               &stencilFaces[2].fail,
                               &stencilFaces[2].zFail};
    for (const FloatVal* word : words) {
        int32_t id = word->name;
        if (!IsPlainPropertyID(id)) continue;
        bool known = false;
        // Two words that name the same property yield one entry. The order of first appearance
        // becomes the order in which ComputeFloatValuesHash reads the values.
        for (int32_t used : usedProperties) known |= used == id;
        if (known) continue;
        usedProperties.push_back(id);
        // One property that is not a float of the default sheet, or the lack of a default sheet,
        // makes Apply derive the key from current values and ignore the one it is given.
        if (defaultSheet == nullptr || defaultSheet->GetFloats().Find(id) == nullptr) usesOtherProperties = true;
    }
    for (int32_t id : usedProperties) {
        bool present = false;
        for (int listed : shaderList) present |= listed == id;
        if (!present) shaderList.push_back(id);
    }
}

uint32_t PassState::SetProgram(int slot, Program* program) {
    if (program == nullptr || slot < 0 || slot >= 6) return 0;
    if (!program->IsUsable()) {
        // No method here clears this flag, so one unusable program keeps IsSupported false even if
        // a usable one is set later.
        unsupported = true;
        return 0;
    }
    if (programs[slot] != nullptr) programs[slot]->Release();
    programs[slot] = program;
    program->AddRef();
    return program->FinishAndGetChannels();
}

void PassState::ReleasePrograms() {
    for (Program*& program : programs) {
        if (program != nullptr) program->Release();
        // Clearing the slot makes a repeated call harmless, such as the destructor's after an
        // explicit release.
        program = nullptr;
    }
}

// Judges the blend description of the first cache entry, so GetDeviceStates should have run for a
// meaningful answer; with an empty cache nothing is resolved yet and the pass counts as supported.
bool PassState::IsSupported() const {
    if (unsupported) return false;
    if (stateCache.empty()) return true;
    const GfxBlendState& blend = stateCache[0].blend;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsCaps& passCaps = caps;
    if ((blend.srcBlend == 3 || blend.srcBlend == 6 || blend.dstBlend == 2 || blend.dstBlend == 4) &&
        !caps.hasBlendColorFactors)
        return false;
    // Without separate alpha blending the alpha factors and operation must equal the colour ones:
    // srcBlend 5 with srcBlendAlpha 1 fails on such a device.
    if (!caps.hasSeparateAlphaBlend && (blend.srcBlendAlpha != blend.srcBlend ||
                                        blend.dstBlendAlpha != blend.dstBlend || blend.blendOpAlpha != blend.blendOp))
        return false;
    for (int op : {blend.blendOp, blend.blendOpAlpha}) {
        if ((op == 1 || op == 2) && !passCaps.hasBlendSub) return false;
        if ((op == 3 || op == 4) && !passCaps.hasBlendMinMax) return false;
    }
    if (blend.blendOp >= 5 && blend.blendOp <= 20 && !passCaps.hasBlendLogicOps) return false;
    return true;
}

// Picks a variant per slot for the global keywords. A single failure discards the whole set, so
// variants of the pass are not mixed with those of the error shader.
void PassState::SelectPrograms(SubProgram* out[6], const void* ownerShader) const {
    bool failed = false;
    uint64_t keywords = GetGlobalKeywords();
    for (int slot = 0; slot < 6; ++slot) {
        out[slot] = nullptr;
        if (programs[slot] == nullptr) continue;
        out[slot] = programs[slot]->GetSubProgram(keywords);
        // A chosen variant whose GPU program the device refused counts as a failed program.
        if (out[slot] != nullptr && out[slot]->GetGpuProgram() != nullptr && !out[slot]->IsGpuProgramSupported())
            failed = true;
    }
    // A fragment variant whose GPU program has stage kind 6 needs a vertex variant beside it;
    // alone it counts as a failure.
    if (out[1] == nullptr && out[2] != nullptr && out[2]->GetGpuProgram() != nullptr &&
        out[2]->GetGpuProgram()->GetStageKind() == 6)
        failed = true;
    if (!failed) return;
    // The array is emptied before the hook sees it and again when the hook returns false, so
    // neither the failed variants nor a partial fill reach the device.
    for (int slot = 0; slot < 6; ++slot) out[slot] = nullptr;
    // Without a loaded error shader the pass draws with no programs.
    if (s_ErrorShaderServices.getErrorShaderPrograms == nullptr || !s_ErrorShaderServices.getErrorShaderPrograms(out))
        for (int slot = 0; slot < 6; ++slot) out[slot] = nullptr;
    if (s_ErrorShaderServices.addFailedProgramShader != nullptr)
        s_ErrorShaderServices.addFailedProgramShader(ownerShader);
}

const ChannelAssigns* PassState::Apply(int32_t key, const PropertySheet* sheet, const void* ownerShader) {
    GfxDevice& device = GetGfxDevice();
    // A pass mode of -1 defers to the global mode, while 0 turns fog off for this pass even when
    // the global mode is set.
    int mode = fogMode == -1 ? s_GlobalFogMode : fogMode;
    if (mode != 0)
        GraphicsHelper::EnableFog(mode, fogStart, fogEnd, fogDensity, fogColor, sheet);
    else
        device.DisableFog();
    // Must be stored before SetShadersForDevice runs, which reads it back to choose the parameter
    // set.
    s_AppliedFogMode = mode;

    SubProgram* selected[6];
    SelectPrograms(selected, ownerShader);
    SetShadersForDevice(device, selected, sheet);
    device.SetFFLighting(lighting, separateSpecular, colorMaterial);
    // The test looks at the pass's own vertex program and not at the selected variant, so material
    // values are sent even when the error shader has taken over.
    if (lighting || programs[1] != nullptr)
        GraphicsHelper::SetMaterial(ambient, diffuse, specular, emission, shininess, sheet);
    GraphicsHelper::SetColor(color, sheet);

    // The hash replaces the caller's key, and GetDeviceStates makes sure an entry exists for it,
    // so the search below finds one. Two sheets with equal values for these properties share that
    // entry.
    if (usesOtherProperties) {
        key = int32_t(ComputeFloatValuesHash(usedProperties.data(), usedProperties.size(), sheet));
        GetDeviceStates(key, sheet);
    }
    const CacheEntry* entry = nullptr;
    for (const CacheEntry& candidate : stateCache)
        if (candidate.key == key) entry = &candidate;
    // A key the material did not prepare uses the first entry; an empty cache gets the key's own entry.
    if (entry == nullptr) entry = stateCache.empty() ? &GetDeviceStates(key, sheet) : &stateCache[0];
    GraphicsHelper::SetBlendState(entry->blendState, alphaTestReference, sheet);
    device.SetDepthState(entry->depthState);
    device.SetRasterState(entry->rasterState);
    // With the switch off no stencil call is made, so the device keeps the stencil state it
    // already had.
    if (s_ShaderStencilEnabled)
        device.SetStencilState(entry->stencilState, ShaderFloatToInt(ResolvePassWord(stencilRef, sheet)));
    return selected[1] != nullptr ? &selected[1]->GetChannels() : nullptr;
}

bool PassState::UsesShadowKeywords() const {
    for (Program* program : programs)
        if (program != nullptr && program->UsesShadowKeywords()) return true;
    return false;
}

int GetAppliedFogModeForPrograms() { return s_AppliedFogMode; }

}  // namespace Tintora

// Main-thread devices take the variants and the sheet as they are. For a threadable device the
// sheet is resolved here, stage by stage, into plain value buffers, so that the sheet itself is
// not passed on.
void SetShadersForDevice(GfxDevice& device, SubProgram* const programs[6], const Tintora::PropertySheet* sheet) {
    // Pass slots count program kinds from 1 ("vp"); the device numbers its stages from 0 (vertex).
    SubProgram* stages[kShaderTypeCount] = {};
    // Slot 1 lands in stage 0 and slot 5 in stage 4; stage 5 receives nothing and stays null.
    for (int slot = 1; slot < 6; ++slot) stages[slot - 1] = programs[slot];
    // Both the flag and the cast must succeed; otherwise the main-thread path is taken.
    GfxThreadableDevice* threadable = device.IsThreadable() ? dynamic_cast<GfxThreadableDevice*>(&device) : nullptr;
    if (threadable == nullptr) {
        device.SetShadersMainThread(stages, sheet);
        return;
    }
    int renderer = device.GetRenderer();
    bool fogVariants =
        renderer == 0 || renderer == kGfxRendererGLES20 || renderer == 10 || renderer == kGfxRendererGLES30;
    // For these four renderers the low two bits of the applied fog mode pick one of four parameter
    // sets; the others use set 0.
    int fogMode = fogVariants ? Tintora::GetAppliedFogModeForPrograms() & 3 : 0;
    const ChannelAssigns* channels = nullptr;
    GpuProgram* gpuPrograms[6] = {};
    const GpuProgramParameters* params[6] = {};
    std::vector<uint8_t> buffers[6];
    const uint8_t* bufferPointers[6] = {};
    for (int stage = 0; stage < 6; ++stage) {
        SubProgram* program = stages[stage];
        if (program == nullptr) continue;
        // A parameter set is created the first time a program meets a fog mode, and the mark keeps
        // later draws from creating it again.
        if (!program->HasParametersForFogMode(fogMode)) {
            threadable->CreateShaderParameters(program, fogMode);
            program->MarkParametersForFogMode(fogMode);
        }
        GpuProgramParameters& parameters = program->GetParameters(fogMode);
        // These buffers are locals and are freed on return, so the device has to take what it
        // needs from them during the SetShadersThreadable call.
        buffers[stage].resize(size_t(parameters.GetValuesSize()) + 16);
        PrepareValues(parameters, sheet, buffers[stage].data());
        gpuPrograms[stage] = program->GetGpuProgram();
        params[stage] = &parameters;
        bufferPointers[stage] = buffers[stage].data();
        // The channels come from the vertex stage alone and stay null when that stage is empty.
        if (stage == kShaderVertex) channels = &program->GetChannels();
    }
    threadable->SetShadersThreadable(channels, gpuPrograms, params, bufferPointers);
}
