/*
 * Turns Metal shader text, generated source or a compiled library into entry functions, and feeds
 * them their uniforms and textures. The factory functions fill slot 0 with the unfogged entry, and
 * GetFunctionForFog later fills slots 1 to 3 by patching a copy of the stored text and compiling
 * it. At draw time ApplyGpuProgram walks one prepared buffer with a single cursor: WriteParameters
 * consumes the constant values first, then the texture entries are read from where it stopped. The
 * two steps must therefore keep the same order and sizes as whatever fills that buffer.
 */
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/Textures/HalfFloat.h"
#include "platform/metal/Metal.h"

namespace {
constexpr size_t kMetalProgramPrefixLength = 9;  // "metal_vs" or "metal_fs" and one separator
// Stride of one texture entry in the prepared buffer. ApplyGpuProgram reads up to byte 83 (a
// matrix of 64 bytes starting at 20) and then steps the full 88 to the next entry.
constexpr size_t kMetalTextureEntryBytes = 88;

// Works on the first occurrence of the marker only, and leaves the source untouched when there is
// none.
bool InsertMetalTextBefore(std::string& source, const char* marker, const std::string& text) {
    size_t at = source.find(marker);
    if (at == std::string::npos) return false;
    source.insert(at, text);
    return true;
}

// Adds the fog varying before the "};" that closes the structure.
bool AddMetalFogVarying(std::string& source, const char* structureStart) {
    size_t start = source.find(structureStart);
    if (start == std::string::npos) return false;
    // Searching from the structure's own start keeps the "};" of an earlier structure from being
    // matched.
    size_t end = source.find("};", start);
    if (end == std::string::npos) return false;
    source.insert(end, "  half fogVar;\n");
    return true;
}

// Adapts Create to the signature the constructor registry takes; the output argument is not
// written.
GpuProgram* CreateGpuProgramMetalFromText(const char* text, CreateGpuProgramOutput&) {
    return GpuProgramMetal::Create(text);
}
}  // namespace

mtl::Library* CompileMetalLibrary(const std::string& source) {
    mtl::Error* error = nullptr;
    mtl::Library* library = mtl::newLibraryWithSource(GetMetalModuleState().device, source, &error);
    // Metal can report an error object for mere warnings and still return a library, so this only
    // decides on logging. Callers judge success by the returned pointer, which they must release.
    if (error != nullptr) {
        PrintToConsole("%s\n%s\n\n",
                       error->localizedDescription.empty() ? "<unknown>" : error->localizedDescription.c_str(),
                       error->localizedFailureReason.c_str());
        PrintLongTextByLines(source.c_str());
    }
    return library;
}

bool PatchVertexSourceForFog(std::string& source, int fogMode) {
    if (!InsertMetalTextBefore(source, "vertex xlatMtlShaderOutput", "struct metalFogStruct { float4 fogParams; };\n"))
        return false;
    // The inserted parameter ends in a comma because it goes in front of an existing one. The
    // vertex stage binds fog at buffer 6, the fragment stage at buffer 1.
    if (!InsertMetalTextBefore(source, "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]]",
                               "constant metalFogStruct& _mtl_fog [[buffer(6)]], "))
        return false;
    if (!AddMetalFogVarying(source, "struct xlatMtlShaderOutput {")) return false;
    // The computations below read _mtl_o.gl_Position, so a program without that output cannot be
    // fogged.
    if (source.find("float4 gl_Position [[position]]") == std::string::npos) return false;
    const char* computation = nullptr;
    // Each mode uses different components of fogParams, and fogVar ends between 0 (all fog) and 1
    // (no fog). In mode 3, for example, x = 0.5 and z = 2 give 1, squared 1, and exp2(-1) = 0.5.
    switch (fogMode) {
        case 1:
            computation =
                "  _mtl_o.fogVar = saturate (_mtl_fog.fogParams.z * _mtl_o.gl_Position.z + _mtl_fog.fogParams.w);\n";
            break;
        case 2:
            computation =
                "  float _patchFog = _mtl_fog.fogParams.y * _mtl_o.gl_Position.z;\n"
                "  _mtl_o.fogVar = saturate (exp2(-_patchFog));\n";
            break;
        case 3:
            computation =
                "  float _patchFog = _mtl_fog.fogParams.x * _mtl_o.gl_Position.z;\n"
                "  _patchFog = _patchFog * _patchFog;\n"
                "  _mtl_o.fogVar = saturate (exp2(-_patchFog));\n";
            break;
        default:
            return true;
    }
    return InsertMetalTextBefore(source, "return _mtl_o;", computation);
}

// Takes no mode, because the vertex stage has already reduced the mode to fogVar. The varying goes
// into the input structure here, under the same name and type as in the vertex output.
bool PatchFragmentSourceForFog(std::string& source) {
    if (!InsertMetalTextBefore(source, "fragment xlatMtlShaderOutput", "struct metalFogStruct { half4 fogColor; };\n"))
        return false;
    if (!InsertMetalTextBefore(source, "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]]",
                               "constant metalFogStruct& _mtl_fog [[buffer(1)]], "))
        return false;
    if (!AddMetalFogVarying(source, "struct xlatMtlShaderInput {")) return false;
    if (source.find("half4 _glesFragData_0 [[color(0)]]") == std::string::npos) return false;
    return InsertMetalTextBefore(
        source, "return _mtl_o;",
        "  _mtl_o._glesFragData_0.rgb = mix (_mtl_fog.fogColor.rgb, _mtl_o._glesFragData_0.rgb, _mtl_i.fogVar);\n");
}

// Components are packed at the size of their type: three halves fill 6 bytes, three floats 12. The
// copies use memcpy, so the destination needs no particular alignment.
void WriteMetalProgramValue(uint8_t* destination, int dataType, const float* source, int count) {
    for (int i = 0; i < count; ++i) {
        switch (dataType) {
            case 1: {
                int32_t value = int32_t(source[i]);
                std::memcpy(destination + 4 * i, &value, 4);
                break;
            }
            case 2:
                // Going through int32_t gives negative values a defined result: -1.0 becomes 255,
                // whereas a direct conversion from float to an unsigned byte would be undefined.
                destination[i] = uint8_t(int32_t(source[i]));
                break;
            case 3: {
                uint16_t half = FloatToHalf(source[i]);
                std::memcpy(destination + 2 * i, &half, 2);
                break;
            }
            case 4: {
                int16_t value = int16_t(source[i]);
                std::memcpy(destination + 2 * i, &value, 2);
                break;
            }
            default:
                std::memcpy(destination + 4 * i, &source[i], 4);
                break;
        }
    }
}

GpuProgramMetal::GpuProgramMetal() { m_Family = 3; }

GpuProgramMetal::~GpuProgramMetal() {
    for (mtl::Function*& entry : m_Entries) {
        mtl::release(entry);
        entry = nullptr;
    }
}

void GpuProgramMetal::SetKind(int kind) {
    // Any value other than kVertex becomes kFragment, so the rest of the class can test for one
    // kind and treat the other as the remainder.
    m_Kind = kind == kVertex ? kVertex : kFragment;
    m_StageKind = m_Kind;
}

GpuProgramMetal* GpuProgramMetal::Create(const char* text) {
    GpuProgramMetal* program = new GpuProgramMetal();
    // The whole text is kept, prefix included, since fog variants are patched from it later.
    program->m_Text = text != nullptr ? text : "";
    program->SetKind(program->m_Text.compare(0, 8, "metal_vs") == 0 ? kVertex : kFragment);
    // The length check matters because substr throws when the start lies past the end, as it would
    // for an empty text.
    std::string source =
        program->m_Text.size() > kMetalProgramPrefixLength ? program->m_Text.substr(kMetalProgramPrefixLength) : "";
    if (!program->BuildEntry(source, "xlatMtlMain", 0)) program->m_NotSupported = true;
    return program;
}

GpuProgramMetal* GpuProgramMetal::CreateFromSource(int kind, const std::string& source, const char* entryName) {
    GpuProgramMetal* program = new GpuProgramMetal();
    program->SetKind(kind);
    if (program->BuildEntry(source, entryName, 0)) return program;
    delete program;
    return nullptr;
}

// The library stays the caller's: it is not released here, on success or on failure.
GpuProgramMetal* GpuProgramMetal::CreateFromLibrary(int kind, mtl::Library* library, const char* entryName) {
    GpuProgramMetal* program = new GpuProgramMetal();
    program->SetKind(kind);
    if (library != nullptr && program->LoadEntry(library, entryName, 0)) return program;
    delete program;
    return nullptr;
}

bool GpuProgramMetal::BuildEntry(const std::string& source, const char* name, int index) {
    mtl::Library* library = CompileMetalLibrary(source);
    if (library == nullptr) return false;
    bool loaded = LoadEntry(library, name, index);
    mtl::release(library);
    return loaded;
}

// The slot owns the function it holds, so the previous one is released before being replaced. A
// failed lookup leaves the slot null, which GetFunctionForFog relies on.
bool GpuProgramMetal::LoadEntry(mtl::Library* library, const char* name, int index) {
    mtl::Function* function = mtl::newFunctionWithName(library, name);
    mtl::release(m_Entries[index]);
    m_Entries[index] = function;
    if (function == nullptr) PrintToConsole("Metal: Failed to get shader entry point '%s'\n", name);
    return function != nullptr;
}

mtl::Function* GpuProgramMetal::GetFunctionForFog(int fogMode) {
    mtl::Function* result = m_Entries[0];
    if (fogMode >= 1 && fogMode <= 3) {
        if (m_Entries[fogMode] != nullptr) {
            result = m_Entries[fogMode];
        } else if ((m_FailedVariants & (1u << fogMode)) == 0) {
            // Patching can stop halfway with some insertions done, so it works on a copy and
            // m_Text stays fit for the other modes.
            std::string copy = m_Text;
            bool patched = m_Kind == kVertex ? PatchVertexSourceForFog(copy, fogMode) : PatchFragmentSourceForFog(copy);
            if (patched && copy.size() > kMetalProgramPrefixLength &&
                BuildEntry(copy.substr(kMetalProgramPrefixLength), "xlatMtlMain", fogMode))
                result = m_Entries[fogMode];
            else
                m_FailedVariants |= 1u << fogMode;
        }
    }
    // The extra reference, handed to the autorelease pool, keeps the function alive for the caller
    // until the pool drains, even if this program is deleted meanwhile.
    mtl::retain(result);
    return static_cast<mtl::Function*>(mtl::autorelease(result));
}

void GpuProgramMetal::WriteParameters(const GpuProgramParameters& params, const BuiltinShaderParamValues* builtins,
                                      const uint8_t** cursor) {
    const std::vector<GpuProgramParameters::ConstantBuffer>& buffers = params.GetConstantBuffers();
    if (buffers.empty() || buffers[0].values.empty()) return;
    GfxDeviceMetal* device = GetActiveGfxDeviceMetal();
    if (device == nullptr) return;
    uint8_t* destination = device->GetConstantBufferRing().GetStageData(m_Kind);
    if (destination == nullptr) return;
    for (const ValueParameter& value : buffers[0].values) {
        bool matrix = value.rows > 1;
        const float* source = nullptr;
        int count = matrix ? 16 : 4;
        float local[16];
        if (cursor != nullptr && *cursor != nullptr) {
            if (matrix) {
                // A matrix is stored as a float holding its element count, followed by the
                // elements. A count of 16 advances the cursor by 4 + 64 = 68 bytes.
                float floats = 0;
                std::memcpy(&floats, *cursor, 4);
                std::memcpy(local, *cursor + 4, 16 * sizeof(float));
                *cursor += 4 + size_t(std::clamp(int(floats), 0, 16)) * sizeof(float);
            } else {
                // A vector takes 16 bytes in the buffer whatever its column count; only the write
                // below is cut to cols.
                std::memcpy(local, *cursor, 16);
                *cursor += 16;
            }
            source = local;
        } else if (builtins != nullptr) {
            // Clearing the top two bits also makes the index non-negative, so checking the upper
            // bound is enough.
            int index = value.name & 0x3FFFFFFF;
            if (matrix && index < kBuiltinMatrixParamCount)
                source = builtins->matrices[index].GetPtr();
            else if (!matrix && index < kBuiltinVectorParamCount)
                source = builtins->vectors[index];
        }
        // Without a prepared value or a matching built-in, the bytes already in the block are left
        // as they are.
        if (source == nullptr) continue;
        if (!matrix) count = std::clamp(int(value.cols), 1, 4);
        WriteMetalProgramValue(destination + value.gpuIndex, value.type, source, count);
    }
}

void GpuProgramMetal::ApplyGpuProgram(const GpuProgramParameters& params, const uint8_t* buffer) {
    const uint8_t* cursor = buffer;
    WriteParameters(params, nullptr, &cursor);
    if (cursor == nullptr) return;  // nothing prepared: no texture entries to read
    GfxDevice& device = GetRealGfxDevice();
    int stage = m_Kind == kVertex ? kShaderVertex : kShaderFragment;
    for (const TextureParameter& texture : params.GetTextureParams()) {
        int64_t textureID = 0;
        float bias = 0.0f;
        uint16_t word = 0;
        float matrix[16];
        std::memcpy(&textureID, cursor, 8);
        std::memcpy(&bias, cursor + 12, 4);
        std::memcpy(&word, cursor + 16, 2);
        std::memcpy(matrix, cursor + 20, sizeof(matrix));
        // The word packs three fields: 0x112 gives dimension 2 from the low four bits, 1 from the
        // next four, and a set flag from bit 8.
        int dimension = word & 0xF;
        device.SetTexture(stage, texture.index, texture.samplerIndex, int(textureID), dimension,
                          m_Kind == kFragment ? bias : 0.0f);
        // Texture transforms are set by the fragment stage alone, and only for texture indices up
        // to 7.
        if (m_Kind == kFragment && texture.index <= 7)
            device.SetTextureTransform(texture.index, dimension, (word >> 4) & 0xF, (word & 0x100) != 0, matrix);
        cursor += kMetalTextureEntryBytes;
    }
}

void RegisterGpuProgramMetal() { RegisterGpuProgramConstructor(kGpuProgramTextMetal, &CreateGpuProgramMetalFromText); }
