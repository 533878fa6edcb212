/*
 * Classifies shader program text by its prefix, hands it to the constructor registered for that
 * kind, and keeps the parameter lists such a program fills. The Add methods record parameters and
 * grow the size of the value block; MakeReady then sorts them and builds the name index.
 * PrepareValues walks those lists and writes one packed block of values resolved from a property
 * sheet. Alongside it, patch lists note where values from outside the sheet were written, as
 * offsets into the block. Writers and readers of the block must agree on order and record sizes.
 */
#include "Runtime/GfxDevice/GpuProgram.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/PatchLists.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/ShaderErrors.h"

namespace {
// Indexed by text kind, with one extra place so that kGpuProgramTextUnknown is a valid index:
// CreateGpuProgramFromText reads its entry before it switches on the kind.
GpuProgramConstructor s_GpuProgramConstructors[kGpuProgramTextUnknown + 1] = {};

bool GpuProgramTextStartsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The -1 test is needed because -1 read as unsigned is 0xFFFFFFFF and would pass the comparison.
// The built-in range starts at 0x40000000.
bool IsBuiltinGpuParamID(int id) { return id != -1 && uint32_t(id) > 0x3FFFFFFFu; }

// Bytes are added only when the name is new, so a property used by several programs that share
// usedNames counts once.
void AddUsedGpuParamName(GpuProgramUsedNames* usedNames, int id, int bytes) {
    if (usedNames == nullptr || IsBuiltinGpuParamID(id)) return;
    if (usedNames->Insert(id)) usedNames->byteCount += bytes;
}
}  // namespace

// Keeps names sorted and free of duplicates, which the binary search relies on: adding 5 to {3, 9}
// gives {3, 5, 9}, and adding it again returns false.
bool GpuProgramUsedNames::Insert(int id) {
    auto it = std::lower_bound(names.begin(), names.end(), id);
    if (it != names.end() && *it == id) return false;
    names.insert(it, id);
    return true;
}

GpuProgram::~GpuProgram() = default;
GpuProgramGL::~GpuProgramGL() = default;

GpuProgramTextKind GetGpuProgramTextKind(const char* text) {
    static const char* const kDesktop[] = {"!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0", "3.0-!!ARBfp1.0", "!!GLSL"};
    static const char* const kDirect3D[] = {
        "vs_1_1", "vs_2_0",  "vs_3_0", "ps_2_0", "ps_3_0", "vs_4_0_level_9", "ps_4_0_level_9", "vs_dx11", "vs_4_0",
        "vs_5_0", "ps_dx11", "ps_4_0", "ps_5_0", "gs_4_0", "gs_5_0",         "hs_5_0",         "ds_5_0"};
    static const char* const kOther[] = {"vs_360",  "ps_360",      "sce_vp_rsx",  "sce_fp_rsx", "agal_vs",
                                         "agal_ps", "sce_vp_psp2", "sce_fp_psp2", "sce_vs",     "sce_ps",
                                         "sce_hs",  "sce_ds",      "sce_gs"};
    if (text == nullptr) return kGpuProgramTextUnknown;
    for (const char* prefix : kDesktop)
        if (GpuProgramTextStartsWith(text, prefix)) return kGpuProgramTextDesktopGL;
    // Must be tested before "!!GLES", which is a prefix of this marker; the other way round, GLES3
    // text would be classed as GLES2.
    if (GpuProgramTextStartsWith(text, "!!GLES3")) return kGpuProgramTextGLES3;
    if (GpuProgramTextStartsWith(text, "!!GLES")) return kGpuProgramTextGLES2;
    if (GpuProgramTextStartsWith(text, "!!ATIfs1.0")) return kGpuProgramTextATIfs;
    for (const char* prefix : kDirect3D)
        if (GpuProgramTextStartsWith(text, prefix)) return kGpuProgramTextDirect3D;
    for (const char* prefix : kOther)
        if (GpuProgramTextStartsWith(text, prefix)) return kGpuProgramTextOtherPlatform;
    if (GpuProgramTextStartsWith(text, "metal_vs") || GpuProgramTextStartsWith(text, "metal_fs"))
        return kGpuProgramTextMetal;
    return kGpuProgramTextUnknown;
}

// The output owns these three objects. Code that keeps one beyond the output's life has to take it
// and null the pointer, or it is deleted here.
CreateGpuProgramOutput::~CreateGpuProgramOutput() {
    delete parameters;
    delete errors;
    delete channels;
}

// This and the two functions below allocate on first use, so a null pointer in the output means
// nothing of that sort was recorded.
GpuProgramParameters& GetOrCreateParameters(CreateGpuProgramOutput& output) {
    if (output.parameters == nullptr) output.parameters = new GpuProgramParameters();
    return *output.parameters;
}
ChannelAssigns& GetOrCreateChannels(CreateGpuProgramOutput& output) {
    if (output.channels == nullptr) output.channels = new ChannelAssigns();
    return *output.channels;
}
ShaderErrors& GetOrCreateErrors(CreateGpuProgramOutput& output) {
    if (output.errors == nullptr) output.errors = new ShaderErrors();
    return *output.errors;
}

// The kind is the table index itself and must lie between 0 and kGpuProgramTextUnknown. A later
// registration replaces the earlier one.
void RegisterGpuProgramConstructor(GpuProgramTextKind kind, GpuProgramConstructor constructor) {
    s_GpuProgramConstructors[kind] = constructor;
}

// Returns null when the text's kind does not suit the renderer or no constructor is registered for
// it. An error is added to the output only for empty or unrecognised text, so a null result does
// not imply that one is there.
GpuProgram* CreateGpuProgramFromText(const char* text, CreateGpuProgramOutput& output, int renderer) {
    // Null is treated as empty text and so ends in the "Empty program string" error.
    if (text == nullptr) text = "";
    GpuProgramTextKind kind = GetGpuProgramTextKind(text);
    GpuProgramConstructor constructor = s_GpuProgramConstructors[kind];
    switch (kind) {
        case kGpuProgramTextGLES3:
            // Skips the seven characters of "!!GLES3", so the constructor sees only what follows;
            // the GLES2 case skips six. Metal text is passed whole, prefix included.
            return renderer == kGfxRendererGLES30 && constructor != nullptr ? constructor(text + 7, output) : nullptr;
        case kGpuProgramTextGLES2:
            return (renderer == kGfxRendererGLES20 || renderer == 10) && constructor != nullptr
                       ? constructor(text + 6, output)
                       : nullptr;
        case kGpuProgramTextATIfs:
            PrintToConsole("@TODO: found ATIfs1.0 shader; those are not supported anymore\n");
            return nullptr;
        case kGpuProgramTextMetal:
            return renderer == kGfxRendererMetal && constructor != nullptr ? constructor(text, output) : nullptr;
        case kGpuProgramTextUnknown:
            // This exact text stands for a program that already failed, so it gets a console line
            // but no further entry in the errors.
            if (std::strcmp(text, "!!error") == 0) {
                PrintToConsole("Shader had programs with errors, disabling subshader\n");
            } else if (text[0] == '\0') {
                GetOrCreateErrors(output).AddShaderError("Empty program string", -1, false, false);
            } else {
                // Quotes at most ten characters: "foobar_program" is reported as "foobar_pro ...".
                // strnlen keeps shorter text within its terminator.
                std::string shown(text, strnlen(text, 10));
                GetOrCreateErrors(output).AddShaderError("Unrecognized program string: " + shown + " ...", -1, false,
                                                         false);
            }
            return nullptr;
        // Desktop GL, Direct3D and the other platforms' texts are recognised but give null with no
        // message.
        default:
            return nullptr;
    }
}

// The kinds accepted per renderer mirror those in CreateGpuProgramFromText, so the two switches
// have to change together. The null renderer accepts every text, and without a device the renderer
// counts as 0, which matches none of the tested ones.
bool IsProgramTextSupported(const char* text) {
    int renderer = IsGfxDevice() ? GetGfxDevice().GetRenderer() : 0;
    if (renderer == kGfxRendererNull) return true;
    switch (GetGpuProgramTextKind(text)) {
        case kGpuProgramTextGLES3:
            return renderer == kGfxRendererGLES30;
        case kGpuProgramTextGLES2:
            return renderer == kGfxRendererGLES20 || renderer == 10;
        case kGpuProgramTextMetal:
            return renderer == kGfxRendererMetal;
        case kGpuProgramTextATIfs:
            PrintToConsole("@TODO: found ATIfs1.0 shader; those are not supported anymore\n");
            return false;
        // Unknown text passes here; CreateGpuProgramFromText is where it is reported.
        case kGpuProgramTextUnknown:
            return true;
        default:
            return false;
    }
}

// --- Parameters ------------------------------------------------------------------------------------

GpuProgramParameters::GpuProgramParameters() = default;

// A cbIndex of -1, or one past the last buffer, selects the loose values that belong to no
// constant buffer.
std::vector<ValueParameter>& GpuProgramParameters::ValueList(int cbIndex) {
    return cbIndex >= 0 && size_t(cbIndex) < m_ConstantBuffers.size() ? m_ConstantBuffers[size_t(cbIndex)].values
                                                                      : m_Values;
}

// The returned index is what the Add methods take as cbIndex and what the name index stores, so
// buffers must keep their order.
int GpuProgramParameters::AddConstantBuffer(const char* name, int size) {
    m_ConstantBuffers.push_back(ConstantBuffer{FastPropertyName(name).index, {}, size});
    return int(m_ConstantBuffers.size() - 1);
}

void GpuProgramParameters::AddVectorParam(int gpuIndex, int type, int dimension, const char* name, int cbIndex,
                                          GpuProgramUsedNames* usedNames) {
    int cbID =
        cbIndex >= 0 && size_t(cbIndex) < m_ConstantBuffers.size() ? m_ConstantBuffers[size_t(cbIndex)].name : -1;
    // A name taken as a built-in instance parameter has its location stored in m_BuiltinParams. It
    // gets no entry in the value lists and no room in the block.
    if (SetInstanceVectorIndex(m_BuiltinParams, name, gpuIndex, dimension, cbID)) return;
    int id = FastPropertyName(name).index;
    ValueList(cbIndex).push_back(ValueParameter{id, gpuIndex, 1, type, 1, uint8_t(dimension)});
    // Four floats whatever the dimension, because PrepareValues writes a full vector even for a
    // single float.
    m_ValuesSize += 16;
    m_Status = kStatusChanged;
    AddUsedGpuParamName(usedNames, id, 16);
}

void GpuProgramParameters::AddMatrixParam(int gpuIndex, int type, const char* name, int rows, int cols, int cbIndex,
                                          GpuProgramUsedNames* usedNames) {
    int cbID =
        cbIndex >= 0 && size_t(cbIndex) < m_ConstantBuffers.size() ? m_ConstantBuffers[size_t(cbIndex)].name : -1;
    if (SetInstanceMatrixIndex(m_BuiltinParams, name, gpuIndex, rows, cols, cbID)) return;
    int id = FastPropertyName(name).index;
    ValueList(cbIndex).push_back(ValueParameter{id, gpuIndex, 1, type, uint8_t(rows), uint8_t(cols)});
    // A 4-byte count followed by up to sixteen floats: 4 + 64 = 68.
    m_ValuesSize += 68;
    m_Status = kStatusChanged;
    AddUsedGpuParamName(usedNames, id, 68);
}

void GpuProgramParameters::AddTextureParam(int index, int samplerIndex, const char* name, int dimension,
                                           GpuProgramUsedNames* usedNames) {
    int id = FastPropertyName(name).index;
    m_Textures.push_back(TextureParameter{id, index, samplerIndex, dimension});
    // Must equal the fixed step PrepareValues takes per texture. One vector, one matrix, one
    // texture and one buffer reserve 16 + 68 + 88 + 8 = 180 bytes.
    m_ValuesSize += 88;
    m_Status = kStatusChanged;
    // Inserted directly, not through AddUsedGpuParamName, so the name is listed but adds nothing
    // to byteCount. Buffers do the same.
    if (usedNames != nullptr && !IsBuiltinGpuParamID(id)) usedNames->Insert(id);
}

void GpuProgramParameters::AddBufferParam(int index, const char* name, GpuProgramUsedNames* usedNames) {
    int id = FastPropertyName(name).index;
    m_Buffers.push_back(BufferParameter{id, index});
    m_ValuesSize += 8;
    if (usedNames != nullptr && !IsBuiltinGpuParamID(id)) usedNames->Insert(id);
}

// Sorts each value list by name and only then records positions, since sorting afterwards would
// make them point at other parameters. Loose values {7, 3} and a buffer 0 holding {5} give the
// index (3, -1, 0), (5, 0, 0), (7, -1, 1) as name, buffer, position. The sorted order is also the
// order in which PrepareValues writes.
void GpuProgramParameters::MakeReady() {
    m_NameIndex.clear();
    auto byName = [](const ValueParameter& a, const ValueParameter& b) { return a.name < b.name; };
    std::stable_sort(m_Values.begin(), m_Values.end(), byName);
    for (size_t i = 0; i < m_Values.size(); ++i) m_NameIndex.push_back({m_Values[i].name, -1, uint16_t(i)});
    for (size_t cb = 0; cb < m_ConstantBuffers.size(); ++cb) {
        std::vector<ValueParameter>& values = m_ConstantBuffers[cb].values;
        std::stable_sort(values.begin(), values.end(), byName);
        for (size_t i = 0; i < values.size(); ++i) m_NameIndex.push_back({values[i].name, int16_t(cb), uint16_t(i)});
    }
    // Loose values were added first and the sort is stable, so for a name that occurs in both
    // places the loose one stays in front.
    std::stable_sort(m_NameIndex.begin(), m_NameIndex.end(),
                     [](const NameIndexEntry& a, const NameIndexEntry& b) { return a.name < b.name; });
    m_Status = kStatusReady;
}

// Copies GPU locations from another parameter set while names, order and sizes here stay as they
// are, so the layout of the value block does not change. The other set must be made ready first:
// FindValueParam reads its name index, and with an empty one every location would become -1.
void GpuProgramParameters::TakeLocationsOf(const GpuProgramParameters& relinked) {
    const auto take = [&relinked](std::vector<ValueParameter>& values, int cbIndex) {
        for (ValueParameter& value : values) {
            int foundIn = -1;
            const ValueParameter* found = relinked.FindValueParam(value.name, &foundIn);
            // A parameter must be found in the same constant buffer as here; otherwise -1 marks it
            // as having no location.
            value.gpuIndex = found != nullptr && foundIn == cbIndex ? found->gpuIndex : -1;
        }
    };
    take(m_Values, -1);
    for (size_t cb = 0; cb < m_ConstantBuffers.size(); ++cb) take(m_ConstantBuffers[cb].values, int(cb));
    m_BuiltinParams = relinked.m_BuiltinParams;
}

// Sees only what MakeReady has indexed, and returns the first entry of that name. The pointer goes
// into a vector, so it does not outlast adding or sorting parameters.
const ValueParameter* GpuProgramParameters::FindValueParam(int name, int* outCBIndex) const {
    for (const NameIndexEntry& entry : m_NameIndex) {
        if (entry.name != name) continue;
        if (outCBIndex != nullptr) *outCBIndex = entry.cbIndex;
        const std::vector<ValueParameter>& values =
            entry.cbIndex < 0 ? m_Values : m_ConstantBuffers[size_t(entry.cbIndex)].values;
        return &values[entry.position];
    }
    return nullptr;
}

// The dimension must match as well, because one name may be listed with several dimensions.
const TextureParameter* GpuProgramParameters::FindTextureParam(int name, int dimension) const {
    for (const TextureParameter& texture : m_Textures)
        if (texture.name == name && texture.dim == dimension) return &texture;
    return nullptr;
}

namespace {
// Values from these three sources can change without the sheet being touched, so they need a patch
// entry; values found elsewhere are simply baked into the block.
bool IsPatchedPropertySource(int source) {
    return source == kPropertySourceGlobal || source == kPropertySourceBuiltin || source == kPropertySourceDefault;
}

// An offset, unlike a pointer, remains right when the finished block is copied elsewhere. The
// address must not lie before start.
uint64_t PatchOffset(const void* at, const uint8_t* start) { return uint64_t(static_cast<const uint8_t*>(at) - start); }

// Where a patched value lives between calls: the global sheet's stored value or the device's built-in
// slot. Defaults have no address (the value is looked up by ID at every call), and so do global
// matrices, whose floats sit in a store that grows (and moves) when another matrix is set.
const void* FloatPatchSource(int name, int source) {
    if (source == kPropertySourceBuiltin) return Tintora::PropertySheet::GetVectorWithFallback(nullptr, name);
    if (source == kPropertySourceGlobal) return Tintora::GetGlobalProperties()->GetFloats().Find(name);
    return nullptr;
}

void AppendPropertyPatch(std::vector<PropertyPatch>& list, int name, const void* source, const void* at,
                         const uint8_t* start) {
    list.push_back(PropertyPatch{name, source, PatchOffset(at, start)});
}
}  // namespace

// Empties the lists but keeps their capacity for the next fill.
void ClearPatchLists(GfxPatchLists& patches) {
    patches.floats.clear();
    patches.vectors.clear();
    patches.matrices.clear();
    patches.buffers.clear();
    patches.textures.clear();
}

void WritePatchableFloat(GfxPatchLists* patches, const Tintora::FloatVal& value, float* dest, const uint8_t* start,
                         const Tintora::PropertySheet* sheet) {
    // A literal is final and gets no patch.
    if (value.name == -1) {
        *dest = value.val;
        return;
    }
    int source = 0;
    *dest = Tintora::PropertySheet::GetFloatWithFallback(sheet, value.name, &source);
    if (patches != nullptr && IsPatchedPropertySource(source))
        AppendPropertyPatch(patches->floats, value.name, FloatPatchSource(value.name, source), dest, start);
}

void WritePatchableVector(GfxPatchLists* patches, const Tintora::VectorVal& value, float* dest, const uint8_t* start,
                          const Tintora::PropertySheet* sheet) {
    // The components are resolved separately, so each can have a patch of its own: with only w
    // taken from a global property, there is one float patch, 12 bytes past dest.
    if (value.name == -1) {
        WritePatchableFloat(patches, value.x, dest + 0, start, sheet);
        WritePatchableFloat(patches, value.y, dest + 1, start, sheet);
        WritePatchableFloat(patches, value.z, dest + 2, start, sheet);
        WritePatchableFloat(patches, value.w, dest + 3, start, sheet);
        return;
    }
    int source = 0;
    const float* found = Tintora::PropertySheet::GetVectorWithFallback(sheet, value.name, &source);
    std::memcpy(dest, found, 4 * sizeof(float));
    // A default is given a null address, which marks it for lookup by ID.
    if (patches != nullptr && IsPatchedPropertySource(source))
        AppendPropertyPatch(patches->vectors, value.name, source == kPropertySourceDefault ? nullptr : found, dest,
                            start);
}

// Fills dest in every case. The result tells whether a texture other than the default was found,
// not whether a patch was added: a texture from the sheet with nothing to patch still returns
// true.
bool WritePatchableTexEnv(GfxPatchLists* patches, int textureName, int matrixName, int dimension,
                          Tintora::TexEnvData* dest, const uint8_t* start, const Tintora::PropertySheet* sheet) {
    int textureSource = 0;
    Tintora::TexEnv* env =
        Tintora::PropertySheet::GetTextureWithFallback(sheet, textureName, dimension, &textureSource);
    if (env == nullptr) {
        std::memset(dest, 0, sizeof(*dest));
        return false;
    }
    env->PrepareData(textureName, matrixName, sheet, dest);
    // The record already holds the default texture here; it gets no patch, and false lets
    // PrepareValues raise missingTexture.
    if (textureSource == kPropertySourceDefault) return false;
    int flags = 0;
    if (textureSource == kPropertySourceGlobal || textureSource == kPropertySourceBuiltin)
        flags |= kTexturePatchTexture;
    // An explicit matrix name wins over the one the environment carries.
    int matrixLookup = matrixName != -1 ? matrixName : env->GetMatrixName();
    if (matrixLookup != -1) {
        int count = 0;
        int matrixSource = 0;
        // Called only to learn the matrix's source; the returned floats are not used.
        Tintora::PropertySheet::GetMatrixWithFallback(sheet, matrixLookup, 16, &count, &matrixSource);
        if (IsPatchedPropertySource(matrixSource)) flags |= kTexturePatchMatrix;
    }
    // One entry covers texture and matrix, with flags telling which of them to refresh. A sheet
    // texture with a global matrix gets kTexturePatchMatrix alone.
    if (flags != 0 && patches != nullptr)
        patches->textures.push_back(
            TexturePatch{textureName, matrixLookup, env, dimension, PatchOffset(dest, start), flags});
    return true;
}

// Writes loose values, then each constant buffer's values, then textures, then buffer handles, and
// returns the first byte after them. The caller provides the room, at most 16 bytes per vector, 68
// per matrix, 88 per texture and 8 per buffer. With one float, one full matrix, one texture and
// one buffer, the records begin at 0, 16, 84 and 172, and the end is 180.
uint8_t* PrepareValues(GpuProgramParameters& params, const Tintora::PropertySheet* sheet, uint8_t* buffer,
                       const uint8_t* start, GfxPatchLists* patches, bool* missingTexture) {
    // Has to come before any list is read, because making the parameters ready can reorder them.
    params.EnsureReady();
    // Offsets count from start, which lets several programs share one block: values written from
    // start + 180 get patch offsets of 180 and up.
    if (start == nullptr) start = buffer;
    auto writeValues = [&](const std::vector<ValueParameter>& values) {
        for (const ValueParameter& value : values) {
            int source = 0;
            // Single-row, non-array parameters take the fixed 16-byte form without a count;
            // everything else is written as a matrix.
            if (value.rows == 1 && value.arraySize < 2) {
                float vector[4] = {0.0f, 0.0f, 0.0f, 0.0f};
                const void* address = nullptr;
                if (value.cols == 1) {
                    // Only the first component is filled, so a float reaches the block as (x, 0,
                    // 0, 0).
                    vector[0] = Tintora::PropertySheet::GetFloatWithFallback(sheet, value.name, &source);
                    if (patches != nullptr && IsPatchedPropertySource(source))
                        address = FloatPatchSource(value.name, source);
                } else {
                    const float* found = Tintora::PropertySheet::GetVectorWithFallback(sheet, value.name, &source);
                    std::memcpy(vector, found, sizeof(vector));
                    address = source == kPropertySourceDefault ? nullptr : found;
                }
                std::memcpy(buffer, vector, sizeof(vector));
                if (patches != nullptr && IsPatchedPropertySource(source))
                    AppendPropertyPatch(value.cols == 1 ? patches->floats : patches->vectors, value.name, address,
                                        buffer, start);
                buffer += sizeof(vector);
                continue;
            }
            // The values size reserves one 4x4 matrix per parameter, so larger requests are cut to 16 floats.
            int requested = value.rows * value.cols * (value.arraySize < 1 ? 1 : value.arraySize);
            // Asks for at least a full matrix: a 3x3 needs 9 floats but requests 16. An array of
            // three 4x4 requests 48, and its count is cut to 16 below.
            if (requested < 16) requested = 16;
            int count = 0;
            const float* floats =
                Tintora::PropertySheet::GetMatrixWithFallback(sheet, value.name, requested, &count, &source);
            // With no floats the record is just a count of 0, four bytes long.
            if (floats == nullptr || count < 0) count = 0;
            if (count > 16) count = 16;
            int32_t written = count;
            std::memcpy(buffer, &written, sizeof(written));
            if (count > 0) std::memcpy(buffer + sizeof(written), floats, size_t(count) * sizeof(float));
            // The offset points past the count, so a patch overwrites floats only. Only a built-in
            // matrix has a lasting address to store.
            if (patches != nullptr && IsPatchedPropertySource(source))
                AppendPropertyPatch(patches->matrices, value.name,
                                    source == kPropertySourceBuiltin ? static_cast<const void*>(floats) : nullptr,
                                    buffer + sizeof(written), start);
            // Advances by what was written, not by the 68 bytes reserved: 12 floats take 4 + 48 =
            // 52. Later offsets therefore depend on the counts, and a reader has to use them to
            // find the next value.
            buffer += sizeof(written) + size_t(count) * sizeof(float);
        }
    };
    writeValues(params.GetValueParams());
    for (const GpuProgramParameters::ConstantBuffer& constantBuffer : params.GetConstantBuffers())
        writeValues(constantBuffer.values);
    static_assert(sizeof(Tintora::TexEnvData) <= 88, "a texture's values fit its 88 bytes");
    for (const TextureParameter& texture : params.GetTextureParams()) {
        // Every value before a texture is a multiple of 4 bytes long, so the record is as aligned as the buffer.
        Tintora::TexEnvData* data = reinterpret_cast<Tintora::TexEnvData*>(buffer);
        // Clears the tail between the record's size and 88, so that no byte of the texture's share
        // is left undefined.
        std::memset(buffer + sizeof(*data), 0, 88 - sizeof(*data));
        if (patches != nullptr) {
            // The flag is only ever raised, so the caller must clear it beforehand; it can then
            // gather the result of several calls.
            if (!WritePatchableTexEnv(patches, texture.name, -1, texture.dim, data, start, sheet) &&
                missingTexture != nullptr)
                *missingTexture = true;
        } else {
            int source = 0;
            Tintora::TexEnv* env =
                Tintora::PropertySheet::GetTextureWithFallback(sheet, texture.name, texture.dim, &source);
            if (env != nullptr)
                env->PrepareData(texture.name, -1, sheet, data);
            else
                std::memset(data, 0, sizeof(*data));
            if (source == kPropertySourceDefault && missingTexture != nullptr) *missingTexture = true;
        }
        buffer += 88;
    }
    for (const BufferParameter& bufferParam : params.GetBufferParams()) {
        int source = 0;
        uint64_t handle = Tintora::PropertySheet::GetBufferWithFallback(sheet, bufferParam.name, &source);
        // Copied bytewise because the position is only sure to be a multiple of 4, as with offset
        // 172 above, while the handle is 8 bytes long.
        std::memcpy(buffer, &handle, sizeof(handle));
        // A global buffer is patched through the address of its entry in the global sheet; the
        // other patched sources store null.
        if (patches != nullptr && IsPatchedPropertySource(source))
            AppendPropertyPatch(
                patches->buffers, bufferParam.name,
                source == kPropertySourceGlobal
                    ? static_cast<const void*>(Tintora::GetGlobalProperties()->GetBuffers().Find(bufferParam.name))
                    : nullptr,
                buffer, start);
        buffer += sizeof(handle);
    }
    return buffer;
}
