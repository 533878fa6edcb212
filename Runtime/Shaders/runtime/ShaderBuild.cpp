/*
 * Turns the parse tree of a shader into its runtime objects. ParseAndBuildShader parses the text
 * and passes the tree to BuildIntShader, which fills the default property sheet and then descends
 * through BuildSubShader, BuildPass, BuildProgram and BuildSubProgram. Two records of property IDs
 * travel down with the calls: a list shared by the passes built for one subshader, and a set that
 * is new for each pass and also counts bytes. Failure travels up as null: a subshader whose reused
 * pass can't be found is dropped, and a shader left with no subshaders yields no result.
 */
#include "Runtime/Shaders/runtime/ShaderBuild.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/language/ShaderParser.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/ShaderErrors.h"
#include "Runtime/Shaders/runtime/ShaderKeywords.h"
#include "Runtime/Shaders/runtime/ShaderProgram.h"

namespace Tintora {

namespace {
// The unsigned cast makes negative IDs huge, so the one upper bound rejects them along with IDs
// that have either of the top two bits set: 0x3FFFFFFF is recorded, 0x40000000 is not.
bool IsRecordedPropertyID(int id) { return id != -1 && uint32_t(id) <= 0x3FFFFFFFu; }

// A name of -1 marks a literal held in val. When a property drives the value, val is forced to 0,
// so a number parsed beside the property ID doesn't survive.
FloatVal ConvertShaderValue(const ParserValue& value) {
    FloatVal result;
    result.name = value.propertyID;
    result.val = value.propertyID != -1 ? 0.0f : value.value;
    return result;
}

// IDs the pass set gained since a snapshot go to the subshader list (program parameters record
// themselves in the set only).
void AppendNewSetNames(std::vector<int>& subShaderProperties, const GpuProgramUsedNames& set,
                       const std::vector<int>& before) {
    // The binary search needs the snapshot in ascending order, and the snapshot is a plain copy of
    // set.names, so this relies on the set keeping its names sorted. With before = {3, 9} and
    // names now {3, 5, 9}, only 5 is a candidate for the list. The list itself is in order of
    // first use, hence the linear search there.
    for (int id : set.names) {
        if (!IsRecordedPropertyID(id) || std::binary_search(before.begin(), before.end(), id)) continue;
        if (std::find(subShaderProperties.begin(), subShaderProperties.end(), id) == subShaderProperties.end())
            subShaderProperties.push_back(id);
    }
}
}  // namespace

}  // namespace Tintora

// CopyFrom indexes the parsed slots with the runtime vertex input number, so a mismatch between
// the two enums would read past the slots or leave some out.
static_assert(int(Tintora::ParserChannels::kSlotCount) == int(kVertexCompCount), "one parsed entry per vertex input");

// Replaces the whole assignment, both masks included. The recalculation comes last so that it runs
// on the new channels and masks rather than the old ones.
void ChannelAssigns::CopyFrom(const Tintora::ParserChannels& parsed) {
    for (int slot = 0; slot < kVertexCompCount; ++slot) m_Channels[slot] = int8_t(parsed.slots[slot]);
    m_TargetMap = parsed.targetMask;
    m_SourceMap = parsed.sourceMask;
    RecalculateIsDirectlyWired();
}

namespace Tintora {

// The set and the list are checked separately because they cover different scopes: a second pass
// using the same property adds it to its own set while the subshader's list already holds it.
// Bytes are added only on the first insertion into the set, with the size given then. A property
// seen first as a float (4) and later as a vector (16) therefore counts 4 bytes.
void RecordPropertyUse(std::vector<int>& subShaderProperties, GpuProgramUsedNames& passProperties, int id,
                       int byteSize) {
    if (!IsRecordedPropertyID(id)) return;
    if (passProperties.Insert(id)) passProperties.byteCount += byteSize;
    if (std::find(subShaderProperties.begin(), subShaderProperties.end(), id) == subShaderProperties.end())
        subShaderProperties.push_back(id);
}

// A colour is either one vector property or four independent components. In the first case only
// the name is set and the components keep their defaults; in the second the name keeps its default
// and each component may be a literal or a float property of its own.
VectorVal ConvertVectorValue(const ParserColor& color) {
    VectorVal result;
    if (color.propertyID != -1) {
        result.name = color.propertyID;
        return result;
    }
    result.x = ConvertShaderValue(color.r);
    result.y = ConvertShaderValue(color.g);
    result.z = ConvertShaderValue(color.b);
    result.w = ConvertShaderValue(color.a);
    return result;
}

// Mirrors the two cases of ConvertVectorValue: a whole vector counts 16 bytes, a component 4.
// Literal components carry ID -1 and are filtered out by RecordPropertyUse, so a colour with only
// its red driven by a property adds 4 bytes.
void RecordVectorPropertyUse(std::vector<int>& subShaderProperties, GpuProgramUsedNames& passProperties,
                             const ParserColor& color) {
    if (color.propertyID != -1) {
        RecordPropertyUse(subShaderProperties, passProperties, color.propertyID, 16);
        return;
    }
    for (const ParserValue* component : {&color.r, &color.g, &color.b, &color.a})
        RecordPropertyUse(subShaderProperties, passProperties, component->propertyID, 4);
}

// The four arguments share one type, so a swapped pair would compile without complaint. Callers
// must keep the order pass, fail, depth fail, comparison.
StencilFaceValues ConvertStencilOps(const ParserValue& pass, const ParserValue& fail, const ParserValue& zFail,
                                    const ParserValue& comparison) {
    StencilFaceValues face;
    face.comparison = ConvertShaderValue(comparison);
    face.pass = ConvertShaderValue(pass);
    face.fail = ConvertShaderValue(fail);
    face.zFail = ConvertShaderValue(zFail);
    return face;
}

// Conversion and recording are separate steps, and only some values get both: the lighting
// colours, shininess, fog values, alpha test reference and stencil reference. Cull, offset, blend,
// depth, colour mask and stencil mask values keep their property ID in the state but are not
// entered in the list or the set here. The order of the recording calls also fixes the order of
// new IDs in the list.
void BuildPassState(PassState& state, const ParserShaderState& parsed, std::vector<int>& list,
                    GpuProgramUsedNames& set) {
    state.shininess = ConvertShaderValue(parsed.shininess);
    RecordPropertyUse(list, set, parsed.shininess.propertyID, 4);
    state.lighting = parsed.lighting;
    state.color = ConvertVectorValue(parsed.color);
    RecordVectorPropertyUse(list, set, parsed.color);
    state.diffuse = ConvertVectorValue(parsed.diffuse);
    RecordVectorPropertyUse(list, set, parsed.diffuse);
    state.ambient = ConvertVectorValue(parsed.ambient);
    RecordVectorPropertyUse(list, set, parsed.ambient);
    state.specular = ConvertVectorValue(parsed.specular);
    RecordVectorPropertyUse(list, set, parsed.specular);
    state.emission = ConvertVectorValue(parsed.emission);
    RecordVectorPropertyUse(list, set, parsed.emission);
    state.separateSpecular = parsed.separateSpecular;
    state.fogStart = ConvertShaderValue(parsed.fogStart);
    RecordPropertyUse(list, set, parsed.fogStart.propertyID, 4);
    state.fogEnd = ConvertShaderValue(parsed.fogEnd);
    RecordPropertyUse(list, set, parsed.fogEnd.propertyID, 4);
    state.fogDensity = ConvertShaderValue(parsed.fogDensity);
    RecordPropertyUse(list, set, parsed.fogDensity.propertyID, 4);
    state.fogColor = ConvertVectorValue(parsed.fogColor);
    RecordVectorPropertyUse(list, set, parsed.fogColor);
    state.fogMode = parsed.fogMode;
    state.colorMaterial = parsed.colorMaterial;
    state.alphaTestReference = ConvertShaderValue(parsed.alphaTestReference);
    RecordPropertyUse(list, set, parsed.alphaTestReference.propertyID, 4);
    state.cullMode = ConvertShaderValue(parsed.cullMode);
    state.offsetUnits = ConvertShaderValue(parsed.offsetUnits);
    state.offsetFactor = ConvertShaderValue(parsed.offsetFactor);
    state.srcBlend = ConvertShaderValue(parsed.srcBlend);
    state.dstBlend = ConvertShaderValue(parsed.dstBlend);
    state.srcBlendAlpha = ConvertShaderValue(parsed.srcBlendAlpha);
    state.dstBlendAlpha = ConvertShaderValue(parsed.dstBlendAlpha);
    state.blendOp = ConvertShaderValue(parsed.blendOp);
    state.blendOpAlpha = ConvertShaderValue(parsed.blendOpAlpha);
    state.colorMask = ConvertShaderValue(parsed.colorMask);
    state.alphaTestFunction = ConvertShaderValue(parsed.alphaTestFunction);
    state.alphaToMask = ConvertShaderValue(parsed.alphaToMask);
    state.zWrite = ConvertShaderValue(parsed.zWrite);
    state.zTest = ConvertShaderValue(parsed.zTest);
    state.stencilRef = ConvertShaderValue(parsed.stencilRef);
    RecordPropertyUse(list, set, parsed.stencilRef.propertyID, 4);
    state.stencilReadMask = ConvertShaderValue(parsed.stencilReadMask);
    state.stencilWriteMask = ConvertShaderValue(parsed.stencilWriteMask);
    // Face 0 takes the stencil operations given without a side, face 1 the front ones and face 2
    // the back ones.
    state.stencilFaces[0] =
        ConvertStencilOps(parsed.stencilPass, parsed.stencilFail, parsed.stencilZFail, parsed.stencilComp);
    state.stencilFaces[1] = ConvertStencilOps(parsed.stencilPassFront, parsed.stencilFailFront,
                                              parsed.stencilZFailFront, parsed.stencilCompFront);
    state.stencilFaces[2] = ConvertStencilOps(parsed.stencilPassBack, parsed.stencilFailBack, parsed.stencilZFailBack,
                                              parsed.stencilCompBack);
}

// Counts are clamped to 0-255 before they reach the parameter tables, so a parsed 300 becomes 255
// and a negative count becomes 0. The names go into the set only; BuildPass later carries the new
// ones over to the subshader's list. A constantBufferIndex of -1 means the parameters lie outside
// any constant buffer.
void AddProgramParameters(GpuProgramParameters& params, const std::vector<ParserParameter>& matrices,
                          const std::vector<ParserParameter>& vectors, int constantBufferIndex,
                          GpuProgramUsedNames& set) {
    for (const ParserParameter& vector : vectors)
        params.AddVectorParam(vector.index, vector.type, std::clamp(vector.count, 0, 255), vector.name.c_str(),
                              constantBufferIndex, &set);
    for (const ParserParameter& matrix : matrices)
        params.AddMatrixParam(matrix.index, matrix.type, matrix.name.c_str(), std::clamp(matrix.count, 0, 255), 4,
                              constantBufferIndex, &set);
}

// The caller owns the returned sub-program. Building it also adds the names of its parameters,
// textures and buffers to the set.
SubProgram* BuildSubProgram(const ParserSubProgram& parsed, ShaderErrors& errors, GpuProgramUsedNames& set) {
    SubProgram* program = new SubProgram(parsed, &errors, &set);
    ChannelAssigns& channels = program->GetChannels();
    // Channels come from the first source that gives a non-empty target map: what the constructor
    // set up, then the parsed assignments, then a plain vertex-to-vertex binding. The last step
    // ensures that a program without any assignments still receives positions.
    if (channels.GetTargetMap() == 0) channels.CopyFrom(parsed.channels);
    if (channels.GetTargetMap() == 0) channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    GpuProgramParameters& params = program->GetParameters(0);
    AddProgramParameters(params, parsed.matrices, parsed.vectors, -1, set);
    for (size_t i = 0; i < parsed.constantBuffers.size(); ++i) {
        const ParserConstantBuffer& buffer = parsed.constantBuffers[i];
        // Sizes come from the text: rounded up to 16 bytes within the int range, never negative.
        int64_t rounded = (std::max<int64_t>(buffer.size, 0) + 15) / 16 * 16;
        // For example, 20 becomes 32 and -5 becomes 0. The rounding is done in 64 bits because
        // adding 15 to a size near the int maximum would overflow; the limit 0x7FFFFFF0 is the
        // largest multiple of 16 that fits an int.
        int size = int(std::min<int64_t>(rounded, 0x7FFFFFF0));
        int index = params.AddConstantBuffer(buffer.name.c_str(), size);
        for (const ParserConstantBufferBind& bind : parsed.constantBufferBinds)
            if (bind.name == buffer.name) params.SetConstantBufferBindPoint(index, bind.bindPoint);
        // Skipped without a device, so shaders can also be built when none exists. The device is
        // given the same rounded size as the parameter table.
        if (IsGfxDevice()) GetGfxDevice().SetConstantBufferInfo(FastPropertyName(buffer.name.c_str()).index, size);
        AddProgramParameters(params, buffer.matrices, buffer.vectors, index, set);
    }
    // Runs once the vectors, matrices and constant buffers are all in, and before the textures and
    // buffers are added. A new kind of constant parameter belongs above this call.
    params.MakeReady();
    for (const ParserTextureBinding& texture : parsed.textures)
        params.AddTextureParam(texture.index, texture.samplerUnit, texture.name.c_str(), texture.dimension, &set);
    // A negative unit limit is raised to 0 before the cast, since -1 as a size_t would be enormous
    // and let every program pass. The mark has to be set before returning because BuildProgram
    // sorts the sub-programs by whether they are supported.
    if (program->GetGpuProgram() != nullptr &&
        params.GetTextureParams().size() > size_t(std::max(GetGraphicsCaps().maxTexImageUnits, 0)))
        program->MarkGpuProgramUnsupported();
    for (const ParserBufferBinding& buffer : parsed.buffers)
        params.AddBufferParam(buffer.index, buffer.name.c_str(), &set);
    return program;
}

// Groups sub-programs by keyword mask and keeps, for each mask, the supported ones, or the
// unsupported ones if there are no others. Skipped sub-programs are never built, so they record no
// names in the set.
Program* BuildProgram(const ParserSubProgramList& parsed, int slot, int gpuProgramID, ShaderErrors& errors,
                      GpuProgramUsedNames& set) {
    static const int kShadowsNative = ShaderKeyword::Create("SHADOWS_NATIVE");
    std::map<uint64_t, size_t> variantIndex;
    std::vector<uint64_t> variantMasks;
    // Variants are numbered by first appearance: masks A, B, A give A index 0 and B index 1. Using
    // variantMasks instead of the map for later iteration keeps the order of the source rather
    // than that of the mask values.
    for (const auto& sub : parsed)
        if (variantIndex.emplace(sub->keywordMask, variantMasks.size()).second)
            variantMasks.push_back(sub->keywordMask);
    std::vector<std::vector<SubProgram*>> supported(variantMasks.size()), unsupported(variantMasks.size());
    int renderer = IsGfxDevice() ? GetGfxDevice().GetRenderer() : 0;
    for (const auto& sub : parsed) {
        // Variants that need native shadow maps are left out where the hardware lacks them, except
        // on the null renderer, which keeps them whatever the capabilities say.
        if (IsKeywordEnabled(sub->keywordMask, kShadowsNative) && renderer != kGfxRendererNull &&
            !GetGraphicsCaps().hasNativeShadowMap)
            continue;
        if (!IsProgramTextSupported(sub->text.c_str())) continue;
        SubProgram* program = BuildSubProgram(*sub, errors, set);
        size_t index = variantIndex[sub->keywordMask];
        (program->IsGpuProgramSupported() ? supported : unsupported)[index].push_back(program);
    }
    std::vector<std::pair<SubProgram*, uint64_t>> pairs;
    for (size_t i = 0; i < variantMasks.size(); ++i) {
        // Falling back to the unsupported list keeps an entry for a variant that can't run here.
        // If every sub-program of a mask was skipped above, both lists are empty and the mask adds
        // no pair.
        std::vector<SubProgram*>& chosen = supported[i].empty() ? unsupported[i] : supported[i];
        for (SubProgram* program : chosen) pairs.emplace_back(program, variantMasks[i]);
        // A variant with a supported sub-program drops its unsupported ones.
        if (&chosen != &unsupported[i])
            for (SubProgram* program : unsupported[i]) delete program;
    }
    Program* program = new Program(int(pairs.size()), slot);
    program->SetGpuProgramID(gpuProgramID);
    for (const auto& pair : pairs) program->AddSubProgram(pair.first, pair.second);
    return program;
}

// Records into two places at once: the local set describes this pass alone and is copied into it
// at the end, while list belongs to the subshader and keeps growing from pass to pass.
Pass* BuildPass(const ParserPass& parsed, ShaderErrors& errors, std::vector<int>& list, const void*) {
    Pass* pass = new Pass(kPassNormal);
    GpuProgramUsedNames set;
    BuildPassState(pass->state, parsed.state, list, set);
    pass->channels.CopyFrom(parsed.state.channels);
    pass->tags = parsed.state.tags;
    pass->name = parsed.state.name;
    for (int slot = 0; slot < kProgramSlotCount; ++slot) {
        if (parsed.programs[slot] == nullptr) continue;
        // The snapshot is taken anew for each program slot, so that the comparison afterwards
        // finds just the names this program added. Names from the pass state are already in both
        // records.
        std::vector<int> before = set.names;
        Program* program = BuildProgram(*parsed.programs[slot], slot, parsed.state.gpuProgramID, errors, set);
        AppendNewSetNames(list, set, before);
        pass->programChannelMask |= pass->state.SetProgram(slot, program);
        // Gives up the reference held since creation, so it must come after SetProgram has handed
        // the program to the state.
        program->Release();
    }
    pass->textureStages.reserve(parsed.textureStages.size());
    for (const ParserTextureStage& stage : parsed.textureStages) {
        TextureBinding binding;
        binding.textureName = stage.textureID;
        RecordPropertyUse(list, set, stage.textureID, 88);
        binding.matrixName = stage.matrixID;
        RecordPropertyUse(list, set, stage.matrixID, 64);
        binding.colorCombiner = stage.colorCombine;
        binding.alphaCombiner = stage.alphaCombine;
        // The constant colour is converted and its properties recorded only when the stage
        // declares one; otherwise the binding keeps its default and the flag tells readers to
        // ignore it.
        if (stage.hasConstantColor) {
            binding.constantColor = ConvertVectorValue(stage.constantColor);
            binding.hasConstantColor = true;
            RecordVectorPropertyUse(list, set, stage.constantColor);
        }
        pass->textureStages.push_back(binding);
    }
    // Copied only now because the state, the programs and the texture stages all add to the set.
    // Anything recorded after this point would be missing from the pass.
    pass->usedPropertyNames = set.names;
    pass->usedPropertyBytes = set.byteCount;
    // Needs the finished state, including its programs, and so comes last. The result is not used
    // here; the call is made for its effect on the state.
    pass->state.GetDeviceStates(0, GetGlobalProperties());
    return pass;
}

// Without a texture name the ID keeps its default from the Pass constructor, which is how a named
// grab is told from an unnamed one.
Pass* BuildGrabPass(const ParserGrabPass& parsed) {
    Pass* pass = new Pass(kPassGrab);
    pass->name = parsed.name;
    pass->tags = parsed.tags;
    if (!parsed.textureName.empty()) pass->grabTextureID = FastPropertyName(parsed.textureName.c_str()).index;
    return pass;
}

// Normal and grab passes are built fresh, while a use pass borrows passes from another shader. A
// use pass that yields nothing abandons the whole subshader and returns null, which BuildIntShader
// skips.
SubShader* BuildSubShader(const ParserSubShader& parsed, std::vector<int>& dependencyIDs, bool lookupFlag,
                          ShaderErrors& errors, const void* ownerShader) {
    SubShader* subShader = new SubShader();
    subShader->passes.reserve(parsed.passes.size());
    for (const auto& parsedPass : parsed.passes) {
        if (parsedPass->type == kParserPassNormal) {
            subShader->AppendPass(BuildPass(static_cast<const ParserPass&>(*parsedPass), errors,
                                            subShader->referencedProperties, ownerShader));
        } else if (parsedPass->type == kParserPassGrab) {
            subShader->AppendPass(BuildGrabPass(static_cast<const ParserGrabPass&>(*parsedPass)));
        } else if (parsedPass->type == kParserPassUse) {
            const std::string& text = static_cast<const ParserUsePass&>(*parsedPass).passName;
            // The last slash splits the text, because shader names may contain slashes themselves:
            // "A/B/PASS" means pass "PASS" of shader "A/B". A slash in first position leaves no
            // shader name and is refused.
            size_t slash = text.rfind('/');
            std::vector<Pass*> found;
            // Shader names of 256 bytes or more are refused with the split error rather than cut short.
            if (slash == std::string::npos || slash == 0 || slash >= 256) {
                errors.AddShaderError("UsePass: unable to separate shader/passname part in '" + text + "'", -1, false);
            } else {
                ShaderLookupResult shader = FindShaderInDependencies(text.substr(0, slash), dependencyIDs, lookupFlag);
                // Only the first subshader of the other shader is searched. A failed split, an
                // unknown shader, a shader without subshaders and an unmatched pass name all leave
                // found empty and end in the same null return; of these, only the split reports an
                // error here.
                if (shader.shader != nullptr && !shader.shader->subShaders.empty())
                    shader.shader->subShaders[0]->FindPassesByName(text.substr(slash + 1), found);
            }
            if (found.empty()) {
                delete subShader;
                return nullptr;
            }
            // FindPassesByName retained each pass for this subshader.
            for (Pass* pass : found) {
                // One use pass may bring in several passes of the same name. They are pushed
                // directly instead of through AppendPass, so passCount has to be raised by hand.
                subShader->passes.push_back(pass);
                ++subShader->passCount;
            }
        }
    }
    subShader->tags = parsed.tags;
    subShader->lod = parsed.lod;
    return subShader;
}

// Subshaders that come back null are skipped, so the result may hold none at all;
// ParseAndBuildShader checks for that. With lookupFlag false the dependency IDs start empty,
// otherwise the caller's IDs are kept for the lookups.
std::unique_ptr<IntShader> BuildIntShader(const ParserShader& tree, std::vector<int>& dependencyIDs, bool lookupFlag,
                                          ShaderErrors& errors, const void* ownerShader) {
    if (!lookupFlag) dependencyIDs.clear();
    auto shader = std::make_unique<IntShader>();
    // A shader naming itself as fallback would lead back to itself when fallbacks are followed.
    // The name is left unset and an error is added, but the build goes on.
    if (!tree.fallbackName.empty() && tree.fallbackName == tree.name) {
        errors.AddShaderError("can't fallback to the same shader name '" + tree.name + "'", 0, true);
    } else {
        shader->fallbackName = tree.fallbackName;
    }
    shader->customEditorName = tree.customEditorName;
    shader->dependencies = tree.dependencies;

    PropertySheet* sheet = new PropertySheet();
    for (const ParserProperty& property : tree.properties) {
        int id = FastPropertyName(property.name.c_str()).index;
        switch (property.kind) {
            case kParserPropColor:
                // Colours and vectors are stored alike as four floats; this extra mark is what
                // lets IsColorProperty tell them apart later.
                sheet->AddColorProperty(id);
                sheet->SetVector(id, property.values);
                break;
            case kParserPropVector:
                sheet->SetVector(id, property.values);
                break;
            case kParserPropFloat:
            case kParserPropRange:
                // Ranges share the storage of plain floats: only the first value, the default,
                // reaches the sheet.
                sheet->SetFloat(id, property.values[0]);
                break;
            case kParserPropTexture: {
                // The defaults only point into the strings of the property, so they must not
                // outlive it. They are used up within this block: parsedEnv is a temporary whose
                // contents are copied into the environment held by the sheet.
                ParserTexEnvDefault defaults;
                defaults.textureMatrixName = property.textureMatrixName.c_str();
                defaults.textureName = property.textureName.c_str();
                defaults.textureDimension = property.textureDimension;
                defaults.texGenMode = property.texGenMode;
                TexEnv parsedEnv(defaults);
                PropertySheet::TexEnvEntry& entry = sheet->GetOrCreateTexEnv(id);
                entry.texEnv->CopyFrom(parsedEnv);
                entry.texEnv->SetOwner(sheet);
                break;
            }
            default:
                break;
        }
    }
    shader->SetDefaultProperties(sheet);
    shader->subShaders.reserve(tree.subShaders.size());
    for (const auto& parsed : tree.subShaders)
        if (SubShader* subShader = BuildSubShader(*parsed, dependencyIDs, lookupFlag, errors, ownerShader))
            shader->subShaders.push_back(subShader);
    // Fallback subshaders go in after the shader's own, which therefore stay first in the list.
    // The validation that follows sees both.
    shader->AppendFallbackSubShaders(dependencyIDs, lookupFlag);
    shader->ResolveDependenciesAndValidate(dependencyIDs, lookupFlag);
    return shader;
}

// Returns null when parsing fails or when no subshader remains. The caller receives the tree in
// outTree in either case, if the parser produced one. Errors added while building don't make the
// result null by themselves, so a shader can be returned along with messages, such as the one for
// a fallback to itself.
std::unique_ptr<IntShader> ParseAndBuildShader(const char* text, size_t length, std::vector<int>& dependencyIDs,
                                               bool lookupFlag, std::unique_ptr<ParserShader>& outTree,
                                               ShaderErrors& errors, int renderer, const void* ownerShader) {
    errors.ClearNonProgramErrors();
    outTree = ParseShader(text, length, renderer, errors);
    // The tree must be complete and free of errors before the build, which reads it without
    // further null checks on the tree.
    if (outTree == nullptr || errors.HasErrors()) return nullptr;
    std::unique_ptr<IntShader> shader = BuildIntShader(*outTree, dependencyIDs, lookupFlag, errors, ownerShader);
    if (!shader->subShaders.empty()) return shader;
    // Switching the fallback off in the text accepts that the shader may not run, so an empty
    // result is then returned without an error.
    if (!outTree->fallbackOff) errors.AddShaderError("No subshaders can run on this graphics card", -1, true);
    return nullptr;
}

}  // namespace Tintora
