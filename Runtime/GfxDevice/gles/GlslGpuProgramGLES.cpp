/*
 * Turns one GLSL text into linked GL programs and sends their uniforms at draw time. The
 * constructor splits the text into two stages, links variant 0 from the binary cache or from
 * source, and reads the active uniforms into the parameters; CreateFogVariant does the same for
 * fog modes 1 to 3 with patched texts. ApplyGlslProgram then picks the variant by fog mode, makes
 * it current and walks a value buffer in parameter order. Each variant has a value cache that
 * mirrors its uniforms, so a program must be current whenever its cache is written. A set of live
 * programs serves the remake after a lost context.
 */
#include "Runtime/GfxDevice/gles/GlslGpuProgramGLES.h"

#include <cmath>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/DriverWarmUp.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GLSLFogPatch.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles/GlesContext.h"
#include "Runtime/GfxDevice/gles/ProgramBinaryCache.h"
#include "Runtime/Shaders/language/ShaderParser.h"
#include "Runtime/Shaders/runtime/TexEnv.h"

namespace {

// Attribute name, GL location, vertex-input slot, channel name (null: none).
struct GlslAttributeRow {
    const char* name;
    // From the texture coordinates on, the location is the slot less 2 (slot 5 is location 3, slot
    // 12 is location 10); BindAttributesByName relies on this when it places the tangent. A
    // negative location marks a row that is never bound.
    int location;
    int slot;
    const char* channel;
};
const GlslAttributeRow kGlslAttributeRows[] = {
    {"_glesVertex", 0, 1, "Vertex"},
    {"_glesColor", 1, 2, "Color"},
    {"_glesNormal", 2, 3, "Normal"},
    {"_gles_unused__", -1, 4, nullptr},
    {"_glesMultiTexCoord0", 3, 5, "TexCoord"},
    {"_glesMultiTexCoord1", 4, 6, "TexCoord1"},
    {"_glesMultiTexCoord2", 5, 7, "TexCoord2"},
    {"_glesMultiTexCoord3", 6, 8, "TexCoord3"},
    {"_glesMultiTexCoord4", 7, 9, "TexCoord4"},
    {"_glesMultiTexCoord5", 8, 10, "TexCoord5"},
    {"_glesMultiTexCoord6", 9, 11, "TexCoord6"},
    {"_glesMultiTexCoord7", 10, 12, "TexCoord7"},
};

constexpr int kGlslUniformNameSize = 1024;
// EnumerateProgramUniforms registers at most this many elements of a uniform array.
constexpr int kGlslMaxUniformArray = 99;

// Counts matches that do not overlap, also inside longer words. The word must not be empty, as the
// search advances by its length.
size_t CountGlslOccurrences(const std::string& text, const char* word) {
    size_t count = 0, length = std::strlen(word);
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + length)) ++count;
    return count;
}

// The GLSL names of the fixed-function light and light-model uniforms map to the built-in vectors.
std::string MapGlslBuiltinUniformName(const std::string& name) {
    static const char* const kMembers[4][2] = {{".diffuse", "morva_LightColor"},
                                               {".position", "morva_LightPosition"},
                                               {".spotDirection", "morva_SpotDirection"},
                                               {".atten", "morva_LightAtten"}};
    if (name == "_glesLightModel.ambient") return "glstate_lightmodel_ambient";
    const char kLightSource[] = "_glesLightSource[";
    // With the terminator sizeof is 18, so the index digit is at 17, the bracket at 18 and the
    // member starts at 19. "_glesLightSource[2].diffuse" becomes "morva_LightColor2"; a light
    // index above 3 or an unlisted member keeps its GLSL name.
    if (name.compare(0, sizeof(kLightSource) - 1, kLightSource) == 0 && name.size() > sizeof(kLightSource) + 1) {
        char index = name[sizeof(kLightSource) - 1];
        if (index >= '0' && index <= '3' && name[sizeof(kLightSource)] == ']') {
            std::string member = name.substr(sizeof(kLightSource) + 1);
            for (const auto& row : kMembers)
                if (member == row[0]) return std::string(row[1]) + index;
        }
    }
    return name;
}

// Each location has 16 bytes, room for four floats, whatever the uniform's real width. Null means
// the location lies outside the cache.
uint8_t* GlslCacheSlot(UniformValueCache& cache, int location) {
    return location >= 0 && location < cache.count ? cache.slots + size_t(location) * 16 : nullptr;
}

// Compares and stores bytes; true when the value must be sent.
bool GlslCacheUpdate(UniformValueCache& cache, int location, const float* values, int count) {
    // A uniform the linker dropped has location -1; nothing is stored or sent for it.
    if (location < 0) return false;
    uint8_t* slot = GlslCacheSlot(cache, location);
    size_t bytes = size_t(count) * 4;
    if (slot == nullptr) return true;  // a location the cache was not sized for is sent every time
    // Compares bytes, not numbers: -0.0 after 0.0 counts as a change. Only the components in use
    // are looked at, so a float uniform compares 4 of its 16 bytes.
    if (std::memcmp(slot, values, bytes) == 0) return false;
    std::memcpy(slot, values, bytes);
    return true;
}

// The count must be 1 to 4, as the integer copy holds four values and the default case sends four.
// Conversion cuts towards zero, so 2.9 arrives as 2; booleans take the integer path too.
void GlslSendUniform(bool asInteger, int location, const float* values, int count) {
    if (asInteger) {
        GLint ints[4];
        for (int i = 0; i < count; ++i) ints[i] = GLint(values[i]);
        switch (count) {
            case 1:
                gGL.glUniform1iv(location, 1, ints);
                break;
            case 2:
                gGL.glUniform2iv(location, 1, ints);
                break;
            case 3:
                gGL.glUniform3iv(location, 1, ints);
                break;
            default:
                gGL.glUniform4iv(location, 1, ints);
                break;
        }
        return;
    }
    switch (count) {
        case 1:
            gGL.glUniform1fv(location, 1, values);
            break;
        case 2:
            gGL.glUniform2fv(location, 1, values);
            break;
        case 3:
            gGL.glUniform3fv(location, 1, values);
            break;
        default:
            gGL.glUniform4fv(location, 1, values);
            break;
    }
}

// The cache is updated before the value goes out, so the cache's own program must be current.
// Otherwise the value would reach another program, and the next call with the same value would be
// skipped.
void SetGlslUniform(UniformValueCache& cache, bool asInteger, int location, const float* values, int count) {
    if (GlslCacheUpdate(cache, location, values, count)) GlslSendUniform(asInteger, location, values, count);
}

// Header (leading blanks and whole "#" lines) and body of a fragment text.
size_t FindGlslFragmentHeaderEnd(const std::string& text) {
    size_t at = 0;
    for (;;) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
        if (at >= text.size() || text[at] != '#') return at;
        size_t end = text.find('\n', at);
        if (end == std::string::npos) return text.size();
        at = end + 1;
    }
}

// The shader the parser is loading, named in program warnings and errors.
const char* GlesShaderBeingLoaded() { return Tintora::CurrentShaderName.c_str(); }

GpuProgram* ConstructGlslGpuProgramGLES(const char* text, CreateGpuProgramOutput& output) {
    return new GlslGpuProgramGLES(text, output);
}

}  // namespace

// --- Value cache ---------------------------------------------------------------------------------------

void SizeUniformValueCache(UniformValueCache& cache, const GpuProgramParameters& params, int extraA, int extraB) {
    // The old slots go first, so the function can be called again whenever a link has changed the
    // locations.
    FreeUniformValueCache(cache);
    int largest = -1;
    // Of the value parameters only single vectors count, since they are the ones
    // ApplyProgramParameters sends through the cache.
    for (const ValueParameter& value : params.GetValueParams())
        if (value.rows == 1 && value.arraySize == 1 && value.gpuIndex > largest) largest = value.gpuIndex;
    const BuiltinShaderParamIndices& builtins = params.GetBuiltinParams();
    for (const auto& matrix : builtins.mat)
        if (matrix.gpuIndex > largest) largest = matrix.gpuIndex;
    for (const auto& vector : builtins.vec)
        if (vector.gpuIndex > largest) largest = vector.gpuIndex;
    // Room for two locations that are not among the parameters, which CreateFogVariant uses for
    // the fog uniforms. The value -1 has no effect.
    if (extraA > largest) largest = extraA;
    if (extraB > largest) largest = extraB;
    // Locations start at 0, so a largest location of 6 needs 7 slots, 112 bytes.
    cache.count = largest + 1;
    if (cache.count <= 0) {
        cache.count = 0;
        return;
    }
    cache.slots = static_cast<uint8_t*>(MORVA_MALLOC(MemoryLabel::Shader, size_t(cache.count) * 16));
    // Without memory the cache stays empty, and GlslCacheUpdate then has every value sent: slower,
    // but with the same result.
    if (cache.slots == nullptr) {
        cache.count = 0;
        return;
    }
    // Four bytes of 0xFF form a NaN pattern that ordinary values do not match, so the first value
    // for each location is sent, zero included.
    std::memset(cache.slots, 0xFF, size_t(cache.count) * 16);
}

void FreeUniformValueCache(UniformValueCache& cache) {
    if (cache.slots != nullptr) MORVA_FREE(MemoryLabel::Shader, cache.slots);
    cache.slots = nullptr;
    cache.count = 0;
}

void SetUniformFloat(UniformValueCache& cache, bool asInteger, int location, const float* values) {
    SetGlslUniform(cache, asInteger, location, values, 1);
}
void SetUniformVec2(UniformValueCache& cache, bool asInteger, int location, const float* values) {
    SetGlslUniform(cache, asInteger, location, values, 2);
}
void SetUniformVec3(UniformValueCache& cache, bool asInteger, int location, const float* values) {
    SetGlslUniform(cache, asInteger, location, values, 3);
}
void SetUniformVec4(UniformValueCache& cache, bool asInteger, int location, const float* values) {
    SetGlslUniform(cache, asInteger, location, values, 4);
}

void SetUniformVectorGLES(UniformValueCache& cache, bool asInteger, int location, int components, const float* values) {
    // A count outside 1 to 4 is dropped here, before it could overrun a slot or the integer copy.
    if (components < 1 || components > 4) return;
    SetGlslUniform(cache, asInteger, location, values, components);
}

// Matrices do not fit a 16-byte slot, so they bypass the cache and are sent on each call. The
// values must already be in column order, as nothing is transposed.
void SetUniformMatrix4GLES(int location, const float* values) { gGL.glUniformMatrix4fv(location, 1, GL_FALSE, values); }

// Binding is left to the device of the active GLES state; the global device serves only when there
// is no state or the state names no device.
void SetUniformTextureGLES(int shaderType, int unit, int samplerUnit, int textureID, int dimension) {
    GfxDevice& device =
        gGlesState != nullptr && gGlesState->device != nullptr ? *gGlesState->device : GetRealGfxDevice();
    device.SetTexture(shaderType, unit, samplerUnit, textureID, dimension, INFINITY);
}

// --- Texts, compiling, attributes ---------------------------------------------------------------------

bool ExtractIfdefBlock(const char* name, const std::string& text, std::string& block, std::string& rest) {
    block.clear();
    rest = text;
    std::string directive = std::string("#ifdef ") + name;
    size_t open = text.find(directive);
    if (open == std::string::npos) return false;
    size_t start = open + directive.size();
    size_t at = start;
    int depth = 1;
    for (;;) {
        size_t endif = text.find("#endif", at);
        if (endif == std::string::npos) return false;
        // This also finds #ifdef and #ifndef. One that opens before the next #endif raises the
        // depth, so a block holding one nested condition ends at the second #endif, not the first.
        size_t nestedIf = text.find("#if", at);
        if (nestedIf != std::string::npos && nestedIf < endif) {
            ++depth;
            at = nestedIf + 1;
            continue;
        }
        if (--depth == 0) {
            block = text.substr(start, endif - start);
            // Seven characters are skipped: the six of #endif and the newline after it. The size
            // test covers a text that ends right there.
            rest = text.substr(0, open) + (endif + 7 < text.size() ? text.substr(endif + 7) : std::string());
            return true;
        }
        at = endif + 1;
    }
}

// The kind is 0 for a vertex shader, 1 for a fragment shader and 2 for a program, which selects
// the log to read. Nothing is printed when the driver's log is empty; the source is printed only
// when given, and a failed link passes none.
void ReportShaderErrors(uint32_t object, int kind, const char* text) {
    char log[4096];
    GLsizei length = 0;
    if (kind == 2)
        gGL.glGetProgramInfoLog(object, sizeof(log), &length, log);
    else
        gGL.glGetShaderInfoLog(object, sizeof(log), &length, log);
    if (length <= 0) return;
    // The terminator is written in either case: at the log's length, or in the last byte when the
    // length reaches the buffer's size.
    log[length < GLsizei(sizeof(log)) ? length : GLsizei(sizeof(log)) - 1] = '\0';
    if (text != nullptr) {
        ReportLogFormat(kLogModeError, "-------- %s\n", GlesShaderBeingLoaded());
        ReportLogFormat(kLogModeError, "-------- failed compiling %s:\n",
                        kind == 0 ? "vertex program" : "fragment shader");
        PrintLongTextByLines(text);
    }
    ReportLogFormat(kLogModeError, "-------- GLSL error: %s\n\n", log);
}

// The null length array makes GL read the text up to its terminator. Reading the status waits for
// the compile to finish, so the errors printed belong to this text.
bool CompileShaderGLES(uint32_t shader, int stage, const char* text) {
    gGL.glShaderSource(shader, 1, &text, nullptr);
    gGL.glCompileShader(shader);
    GLint compiled = 0;
    gGL.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) ReportShaderErrors(shader, stage, text);
    return compiled != 0;
}

// Has to run before the link, as GL applies bound locations only then. It also records in channels
// which mesh channel feeds which slot, which is why CompileAndLink calls it even when a cached
// binary supplies the program. False means only that an attribute lies beyond the device's limit.
bool BindAttributesByName(const std::string& vertexText, ChannelAssigns* channels, uint32_t program) {
    const GraphicsCaps& caps = GetGLESCaps();
    for (const GlslAttributeRow& row : kGlslAttributeRows) {
        if (vertexText.find(row.name) == std::string::npos) continue;
        if (row.location < 0) continue;  // a placeholder slot with no GL location
        if (row.location >= caps.gles.maxAttributes) {
            ErrorString("Shader uses too many vertex attributes for this platform");
            return false;
        }
        gGL.glBindAttribLocation(program, GLuint(row.location), row.name);
        int channel = row.channel != nullptr ? GetShaderChannelFromName(row.channel) : -1;
        if (channel >= 0 && channels != nullptr) channels->Bind(channel, row.slot);
    }
    // Two occurrences are asked for, so a single mention of the word binds nothing.
    if (CountGlslOccurrences(vertexText, "TANGENT") >= 2 && channels != nullptr) {
        for (int slot = 7; slot <= 11; ++slot) {
            // The tangent borrows the first free slot from 7 to 11; the loop above has already
            // claimed those the shader's own texture coordinates use. With slot 7 taken and 8 free
            // it goes to location 6.
            if (channels->GetSourceForTarget(slot) != -1) continue;
            if (slot - 2 >= caps.gles.maxAttributes) break;
            channels->Bind(kShaderChannelTangent, slot);
            gGL.glBindAttribLocation(program, GLuint(slot - 2), "_glesTANGENT");
            break;
        }
    }
    return true;
}

// Gives a fog variant the locations of variant 0, so the vertex set-up made for one fits the
// other. The source must be linked already and the target not yet, since the bindings take effect
// at its link.
void CopyAttributeBindings(uint32_t target, uint32_t source) {
    GLint count = 0;
    gGL.glGetProgramiv(source, GL_ACTIVE_ATTRIBUTES, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        gGL.glGetActiveAttrib(source, GLuint(i), sizeof(name), &length, &size, &type, name);
        if (length <= 0) continue;
        GLint location = gGL.glGetAttribLocation(source, name);
        // Built-in inputs such as gl_VertexID have no location and are left out.
        if (location >= 0) gGL.glBindAttribLocation(target, GLuint(location), name);
    }
}

// --- Uniforms -----------------------------------------------------------------------------------------

void EnumerateProgramUniforms(uint32_t program, GpuProgramParameters& params, GpuProgramUsedNames* usedNames,
                              bool registerSamplers) {
    const GraphicsCaps& caps = GetGLESCaps();
    const GlesExtensionFunctions* ext = gGlesExtensions;
    // All four entry points are needed, so a table with one missing turns block handling off as a
    // whole.
    bool blocks = caps.gles.hasUniformBuffers && ext != nullptr && ext->getActiveUniformBlockiv != nullptr &&
                  ext->getActiveUniformBlockName != nullptr && ext->uniformBlockBinding != nullptr &&
                  ext->getActiveUniformsiv != nullptr;
    // Blocks already in params come first, so this program's block i has index blockBase + i there
    // while its GL binding is plain i.
    int blockBase = int(params.GetConstantBuffers().size());
    if (blocks) {
        GLint blockCount = 0;
        gGL.glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blockCount);
        for (GLint i = 0; i < blockCount; ++i) {
            char name[kGlslUniformNameSize];
            GLsizei length = 0;
            ext->getActiveUniformBlockName(program, GLuint(i), sizeof(name), &length, name);
            name[length > 0 && length < kGlslUniformNameSize ? length : 0] = '\0';
            GLint size = 0;
            ext->getActiveUniformBlockiv(program, GLuint(i), GL_UNIFORM_BLOCK_DATA_SIZE, &size);
            params.AddConstantBuffer(name, size);
            ext->uniformBlockBinding(program, GLuint(i), GLuint(i));
        }
    }
    GLint uniformCount = 0;
    gGL.glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &uniformCount);
    for (GLint i = 0; i < uniformCount; ++i) {
        char rawName[kGlslUniformNameSize];
        GLsizei length = 0;
        GLint arraySize = 0;
        GLenum type = 0;
        gGL.glGetActiveUniform(program, GLuint(i), sizeof(rawName), &length, &arraySize, &type, rawName);
        if (length <= 0) continue;
        std::string glName(rawName, size_t(length));
        // The fog uniforms stay out of the parameters: they have no value in the buffer, and
        // ApplyGlslProgram sets them from the device state.
        if (glName == "_morva_FogParams" || glName == "_morva_FogColor") continue;
        std::string name = MapGlslBuiltinUniformName(glName);
        if (name.compare(0, 3, "gl_") == 0) continue;
        GLint location = gGL.glGetUniformLocation(program, glName.c_str());
        int cbIndex = -1;
        // A uniform inside a block has no location of its own. Its offset takes the location's
        // place, and cbIndex tells the two meanings apart from here on.
        if (location == -1 && blocks) {
            GLuint index = GLuint(i);
            GLint offset = -1, block = -1;
            ext->getActiveUniformsiv(program, 1, &index, GL_UNIFORM_OFFSET, &offset);
            ext->getActiveUniformsiv(program, 1, &index, GL_UNIFORM_BLOCK_INDEX, &block);
            location = offset;
            cbIndex = block >= 0 ? blockBase + block : -1;
        }
        bool endsInZero = glName.size() >= 4 && glName.compare(glName.size() - 3, 3, "[0]") == 0;
        bool isArray = endsInZero || arraySize > 1;
        int elements = arraySize < 1 ? 1 : arraySize;
        if (isArray && elements >= 100) {
            ErrorString("GLSL: array sizes larger than 99 not supported");
            elements = kGlslMaxUniformArray;
        }
        // Two base names are kept: the GLSL one for asking GL, and the mapped one for registering.
        std::string glBase = endsInZero ? glName.substr(0, glName.size() - 3) : glName;
        std::string base = endsInZero && name.size() >= 3 ? name.substr(0, name.size() - 3) : name;
        int kind = -1, columns = 0, matrixRows = 0, samplerDimension = 0;
        switch (type) {
            case GL_FLOAT:
                kind = kGlesParamFloat, columns = 1;
                break;
            case GL_FLOAT_VEC2:
                kind = kGlesParamFloat, columns = 2;
                break;
            case GL_FLOAT_VEC3:
                kind = kGlesParamFloat, columns = 3;
                break;
            case GL_FLOAT_VEC4:
                kind = kGlesParamFloat, columns = 4;
                break;
            case GL_INT:
                kind = kGlesParamInt, columns = 1;
                break;
            case GL_INT_VEC2:
                kind = kGlesParamInt, columns = 2;
                break;
            case GL_INT_VEC3:
                kind = kGlesParamInt, columns = 3;
                break;
            case GL_INT_VEC4:
                kind = kGlesParamInt, columns = 4;
                break;
            case GL_BOOL:
                kind = kGlesParamBool, columns = 1;
                break;
            case GL_BOOL_VEC2:
                kind = kGlesParamBool, columns = 2;
                break;
            case GL_BOOL_VEC3:
                kind = kGlesParamBool, columns = 3;
                break;
            case GL_BOOL_VEC4:
                kind = kGlesParamBool, columns = 4;
                break;
            case GL_FLOAT_MAT3:
                matrixRows = 3;
                break;
            case GL_FLOAT_MAT4:
                matrixRows = 4;
                break;
            case GL_SAMPLER_2D:
            case GL_SAMPLER_2D_SHADOW_EXT:
                samplerDimension = 2;
                break;
            case GL_SAMPLER_3D_OES:
                samplerDimension = 3;
                break;
            case GL_SAMPLER_CUBE:
            case GL_SAMPLER_CUBE_SHADOW:
                samplerDimension = 4;
                break;
            default:
                // Leaves the switch and goes on to the next uniform, so nothing below sees an
                // unhandled type.
                continue;  // mat2 and other types are not parameters
        }
        // An array "_Weights[0]" of 3 elements becomes _Weights0, _Weights1 and _Weights2; an
        // array of one element, reported with its index, becomes _Weights0.
        for (int k = 0; k < (isArray && elements >= 2 ? elements : 1); ++k) {
            std::string registered;
            GLint elementLocation = location;
            if (isArray && elements >= 2) {
                registered = base + std::to_string(k);
                if (cbIndex < 0)
                    elementLocation =
                        gGL.glGetUniformLocation(program, (glBase + "[" + std::to_string(k) + "]").c_str());
            } else {
                registered = endsInZero ? base + "0" : name;
            }
            // Elements the linker dropped are passed over; inside a block the check does not
            // apply, as no location is expected there.
            if (elementLocation == -1 && cbIndex < 0) continue;
            if (kind >= 0) {
                params.AddVectorParam(elementLocation, kind, columns, registered.c_str(), cbIndex, usedNames);
            } else if (matrixRows > 0) {
                params.AddMatrixParam(elementLocation, kGlesParamFloat, registered.c_str(), matrixRows, matrixRows,
                                      cbIndex, usedNames);
            } else if (samplerDimension > 0 && registerSamplers) {
                // The unit is the number of textures registered so far, so samplers get
                // consecutive units in the order GL lists them. It is set once here, since drawing
                // binds textures to units and does not send sampler uniforms.
                int unit = int(params.GetTextureParams().size());
                gGL.glUniform1i(elementLocation, unit);
                params.AddTextureParam(unit, unit, registered.c_str(), samplerDimension, usedNames);
            }
        }
    }
}

// Values come from the buffer when a cursor is given, otherwise from the built-ins. The buffer has
// no names in it: records are matched to parameters by order alone, so it must have been written
// from the same list. On return the cursor stands behind the last value.
void ApplyProgramParameters(UniformValueCache& cache, GpuProgramParameters& params,
                            const BuiltinShaderParamValues* builtins, const uint8_t** cursor) {
    if (params.GetStatus() != GpuProgramParameters::kStatusReady) params.MakeReady();
    for (const ValueParameter& value : params.GetValueParams()) {
        FastPropertyName id;
        id.index = value.name;
        if (value.rows == 1 && value.arraySize == 1) {
            float vector[4];
            if (cursor != nullptr && *cursor != nullptr) {
                // A vector record takes 16 bytes even for a single float, so the cursor does not
                // depend on the column count.
                std::memcpy(vector, *cursor, 16);
                *cursor += 16;
            } else if (builtins != nullptr && id.IsBuiltinVector() && id.BuiltinIndex() < kBuiltinVectorParamCount) {
                std::memcpy(vector, builtins->GetVectorParam(id.BuiltinIndex()), 16);
            } else {
                // With no source for the value, the uniform keeps what it last held.
                continue;
            }
            // Integer and boolean parameters arrive as floats too and are converted on sending.
            SetGlslUniform(cache, value.type != kGlesParamFloat, value.gpuIndex, vector,
                           value.cols < 1   ? 1
                           : value.cols > 4 ? 4
                                            : value.cols);
            continue;
        }
        float matrix[16];
        if (cursor != nullptr && *cursor != nullptr) {
            // A float count, then that many floats (PrepareValues): the records after it start there.
            int32_t count = 0;
            std::memcpy(&count, *cursor, 4);
            // The clamp keeps the copy inside the 16-element array. A count of 16 moves the cursor
            // by 4 + 64 = 68 bytes; a smaller count leaves the remaining elements zero.
            count = count < 0 ? 0 : count > 16 ? 16 : count;
            std::memset(matrix, 0, sizeof(matrix));
            std::memcpy(matrix, *cursor + 4, size_t(count) * sizeof(float));
            *cursor += 4 + size_t(count) * sizeof(float);
        } else if (builtins != nullptr && id.IsBuiltinMatrix() && id.BuiltinIndex() < kBuiltinMatrixParamCount) {
            std::memcpy(matrix, builtins->GetMatrixParam(id.BuiltinIndex()).GetPtr(), 64);
        } else {
            continue;
        }
        if (value.rows == 3) {
            // Takes the upper left 3x3 of a column-ordered 4x4 by leaving out elements 3, 7 and 11
            // and the last column.
            const float upper[9] = {matrix[0], matrix[1], matrix[2], matrix[4], matrix[5],
                                    matrix[6], matrix[8], matrix[9], matrix[10]};
            gGL.glUniformMatrix3fv(value.gpuIndex, 1, GL_FALSE, upper);
        } else {
            gGL.glUniformMatrix4fv(value.gpuIndex, 1, GL_FALSE, matrix);
        }
    }
}

// --- Programs -----------------------------------------------------------------------------------------

namespace {
// The live programs, for the remake after a lost context (the main thread makes and deletes them).
std::unordered_set<GlslGpuProgramGLES*>& LiveGlslPrograms() {
    // Allocated once and never deleted, so a program destroyed while the process shuts down can
    // still take itself out of the set.
    static std::unordered_set<GlslGpuProgramGLES*>* s_Live = new std::unordered_set<GlslGpuProgramGLES*>();
    return *s_Live;
}
}  // namespace

GlslGpuProgramGLES::GlslGpuProgramGLES(const char* text, CreateGpuProgramOutput& output) {
    LiveGlslPrograms().insert(this);
    m_StageKind = 6;
    output.perFogModeParameters = 1;
    // An empty text leaves an object without a program, on which ApplyGlslProgram does nothing.
    if (text == nullptr || text[0] == '\0') return;
    // Unsupported until proven otherwise: each early return below leaves this set, and only the
    // end of the constructor clears it.
    m_NotSupported = true;
    std::string vertexBlock, fragmentBlock, afterVertex, rest;
    ExtractIfdefBlock("VERTEX", text, vertexBlock, afterVertex);
    ExtractIfdefBlock("FRAGMENT", afterVertex, fragmentBlock, rest);
    // What lies outside both blocks is shared and goes ahead of each stage's own part, so common
    // declarations are visible to both.
    std::string vertexText = rest + vertexBlock;
    std::string fragmentText = rest + fragmentBlock;
    if (!CompileAndLink(0, vertexText, fragmentText, &GetOrCreateChannels(output))) {
        PrintToConsole("Warning: Creation of shader '%s' failed.\n", GlesShaderBeingLoaded());
        return;
    }
    // Kept only after a successful link. The fog variants and the remake start from these texts,
    // and an empty vertex text tells both that there is nothing to build on.
    m_VertexText = vertexText;
    m_SourceText = fragmentText;
    GpuProgramParameters& params = GetOrCreateParameters(output);
    FinishLinkedProgram(0, params, output.usedNames);
    SizeUniformValueCache(m_ValueCache[0], params);
    // The program stays linked but the shader is marked unsupported, as its samplers would need
    // units the device does not have.
    if (int(params.GetTextureParams().size()) > GetGLESCaps().maxTexUnits) {
        PrintToConsole("Warning: Shader '%s' exceeds the number of texture image units, marking as unsupported.\n",
                       GlesShaderBeingLoaded());
        return;
    }
    m_NotSupported = false;
}

GlslGpuProgramGLES::~GlslGpuProgramGLES() {
    LiveGlslPrograms().erase(this);
    for (int variant = 0; variant < 4; ++variant) {
        DeleteVariant(variant);
        FreeUniformValueCache(m_ValueCache[variant]);
    }
}

// Frees what a variant holds and zeroes its names, so calling it twice, or on a variant that was
// only partly built, does no harm.
void GlslGpuProgramGLES::DeleteVariant(int variant) {
    // The entry is null when GL was never loaded; the destructor can still run then.
    if (gGL.glDeleteShader == nullptr) return;
    if (m_VertexShader[variant] != 0) gGL.glDeleteShader(m_VertexShader[variant]);
    if (m_FragmentShader[variant] != 0) gGL.glDeleteShader(m_FragmentShader[variant]);
    if (m_Program[variant] != 0) {
        // GL may hand the same name to a new program. With the old name left here,
        // ActivateProgramGLES would take the new one for current and skip glUseProgram.
        if (gGlesState != nullptr && gGlesState->currentProgram == m_Program[variant]) gGlesState->currentProgram = 0;
        // The warm-up is told before the name is gone, while it can still let go of it.
        DriverWarmUpWillDelete(DriverWarmUpObject::kProgram, m_Program[variant]);
        gGL.glDeleteProgram(m_Program[variant]);
    }
    m_VertexShader[variant] = m_FragmentShader[variant] = m_Program[variant] = 0;
}

// Tries the cached binary, then compiles. Variant 0 gets its attribute locations from the text,
// the others copy them from variant 0, which must therefore be linked first. On failure the names
// made so far stay in the variant's entries until DeleteVariant frees them.
bool GlslGpuProgramGLES::CompileAndLink(int variant, const std::string& vertexText, const std::string& fragmentText,
                                        ChannelAssigns* channels) {
    const GraphicsCaps& caps = GetGLESCaps();
    if (m_Program[variant] == 0) m_Program[variant] = gGL.glCreateProgram();
    GLuint program = m_Program[variant];
    // An empty path switches off both the reading here and the writing at the end.
    std::string cachePath;
    if (caps.gles.hasProgramBinary && !GetProgramBinaryCacheFolder().empty())
        cachePath = GetProgramBinaryCacheFolder() + MakeProgramBinaryCacheKey(caps.rendererString, caps.versionString,
                                                                              vertexText, fragmentText, variant);
    if (!cachePath.empty()) {
        std::vector<uint8_t> bytes;
        uint32_t format = 0;
        const uint8_t* binary = nullptr;
        size_t binarySize = 0;
        if (ReadProgramBinaryCacheFile(cachePath, bytes) &&
            ParseProgramBinaryCacheFile(bytes.data(), bytes.size(), &format, &binary, &binarySize)) {
            bool bound = variant == 0 ? BindAttributesByName(vertexText, channels, program) : true;
            if (variant != 0) CopyAttributeBindings(program, m_Program[0]);
            if (bound) {
                gGlesExtensions->programBinary(program, format, binary, GLint(binarySize));
                GLint linked = 0;
                gGL.glGetProgramiv(program, GL_LINK_STATUS, &linked);
                // A binary the driver refuses is no error: control falls through to the compile,
                // which reuses the same program name and writes a new binary.
                if (linked) return true;
            }
        }
    }
    // Tested before any shader object is made, so the log states the reason instead of a driver's
    // link error.
    if (caps.gles.maxVertexTextures == 0 &&
        (vertexText.find("texture2D") != std::string::npos || vertexText.find("tex2D") != std::string::npos)) {
        ReportLogFormat(kLogModeError, "GLES20: %s:\n", GlesShaderBeingLoaded());
        ErrorString("GLES20: vprog textures are used, but not supported.\n");
        return false;
    }
    m_VertexShader[variant] = gGL.glCreateShader(GL_VERTEX_SHADER);
    bool bound = variant == 0 ? BindAttributesByName(vertexText, channels, program) : true;
    if (variant != 0) CopyAttributeBindings(program, m_Program[0]);
    if (!bound || !CompileShaderGLES(m_VertexShader[variant], 0, vertexText.c_str())) return false;
    m_FragmentShader[variant] = gGL.glCreateShader(GL_FRAGMENT_SHADER);
    size_t headerEnd = FindGlslFragmentHeaderEnd(fragmentText);
    // The default precision goes between the directives and the code: ahead of #version it would
    // break the shader, and GLSL ES fragment shaders have no default float precision of their own.
    std::string fragmentSource =
        fragmentText.substr(0, headerEnd) +
        (caps.gles.highpDefaultPrecision ? "precision highp float;\n" : "precision mediump float;\n") +
        fragmentText.substr(headerEnd);
    if (!CompileShaderGLES(m_FragmentShader[variant], 1, fragmentSource.c_str())) return false;
    gGL.glAttachShader(program, m_VertexShader[variant]);
    gGL.glAttachShader(program, m_FragmentShader[variant]);
    gGL.glLinkProgram(program);
    GLint linked = 0;
    gGL.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        ReportShaderErrors(program, 2, nullptr);
        return false;
    }
    if (!cachePath.empty()) {
        GLint length = 0;
        gGL.glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH_OES, &length);
        // A driver may report no binary for a linked program; the program is then used without
        // being cached.
        if (length > 0) {
            std::vector<uint8_t> binary(static_cast<size_t>(length));
            GLenum format = 0;
            GLsizei written = 0;
            gGlesExtensions->getProgramBinary(program, length, &written, &format, binary.data());
            if (written > 0 && written <= length)
                WriteProgramBinaryCacheFile(cachePath, uint32_t(format), binary.data(), size_t(written));
        }
    }
    return true;
}

// The program has to be current before its uniforms are read, because sampler units are written in
// passing. Going through ActivateProgramGLES keeps the recorded current program true.
void GlslGpuProgramGLES::FinishLinkedProgram(int variant, GpuProgramParameters& params,
                                             GpuProgramUsedNames* usedNames) {
    GLuint program = m_Program[variant];
    if (program == 0) return;
    if (gGlesState != nullptr)
        ActivateProgramGLES(*gGlesState, program);
    else
        gGL.glUseProgram(program);
    EnumerateProgramUniforms(program, params, usedNames, true);
    // The device learns each block's size here, so this must follow the enumeration that adds the
    // blocks.
    if (IsGfxDevice())
        for (const GpuProgramParameters::ConstantBuffer& block : params.GetConstantBuffers())
            GetRealGfxDevice().SetConstantBufferInfo(block.name, block.size);
}

// Returns the variant to draw with: the mode itself, or 0 for the plain program when the mode is
// out of range, the variant failed before or there are no texts. A variant is built once, and a
// failure is remembered so that later draws do not compile again.
int GlslGpuProgramGLES::CreateFogVariant(int fogMode, GpuProgramParameters& params, ChannelAssigns* channels) {
    if (fogMode <= 0 || fogMode > 3 || m_FogFailed[fogMode] || m_VertexText.empty()) return 0;
    if (m_Program[fogMode] != 0) return fogMode;
    std::string vertexText = m_VertexText, fragmentText = m_SourceText;
    // Asks for two varyings beyond those declared: with a limit of 8, a shader with 6 has room and
    // one with 7 does not. The answer is passed on to the patch.
    bool roomForColor = GetGLESCaps().gles.maxVaryings >= int(CountGlslOccurrences(vertexText, "varying ")) + 2;
    if (!PatchGLSLFog(vertexText, fragmentText, fogMode, roomForColor)) {
        PrintToConsole("failed to patch fog code into shader\n");
        m_FogFailed[fogMode] = 1;
        return 0;
    }
    m_Program[fogMode] = gGL.glCreateProgram();
    if (!CompileAndLink(fogMode, vertexText, fragmentText, channels)) {
        DeleteVariant(fogMode);
        m_FogFailed[fogMode] = 1;
        return 0;
    }
    FinishLinkedProgram(fogMode, params, nullptr);
    // Asked for separately, as the enumeration skips both names. A result of -1 is harmless, since
    // the cache ignores such a location.
    m_FogParamsLocation[fogMode] = gGL.glGetUniformLocation(m_Program[fogMode], "_morva_FogParams");
    m_FogColorLocation[fogMode] = gGL.glGetUniformLocation(m_Program[fogMode], "_morva_FogColor");
    params.MakeReady();
    // The fog locations may lie above all the others, so they take part in the sizing.
    SizeUniformValueCache(m_ValueCache[fogMode], params, m_FogParamsLocation[fogMode], m_FogColorLocation[fogMode]);
    return fogMode;
}

// Builds the programs again under new names. The old names are zeroed without being deleted, as
// their objects went with the context and the numbers may soon belong to new ones. False only when
// the plain program fails.
bool GlslGpuProgramGLES::RemakeAfterContextLoss() {
    // Never linked: there is nothing to make again.
    if (m_VertexText.empty()) return true;
    bool made[4] = {};
    for (int variant = 0; variant < 4; ++variant) {
        // Noted before the name is cleared, so that only variants in use before the loss are built
        // again.
        made[variant] = m_Program[variant] != 0;
        m_VertexShader[variant] = m_FragmentShader[variant] = m_Program[variant] = 0;
        // The new program holds no values yet: every uniform is sent again.
        if (m_ValueCache[variant].slots != nullptr)
            std::memset(m_ValueCache[variant].slots, 0xFF, size_t(m_ValueCache[variant].count) * 16);
    }
    if (!made[0]) return true;
    // The samplers' units are set as at the first link; the locations are read again, as a new link may place the
    // uniforms elsewhere.
    ++m_Remakes;
    // The parameters in use belong to the callers and cannot be reached from here. The new
    // locations wait in m_Relinked until ApplyGlslProgram hands them over at the next draw.
    auto finish = [this](int variant) {
        m_Relinked[variant] = std::make_unique<GpuProgramParameters>();
        FinishLinkedProgram(variant, *m_Relinked[variant], nullptr);
        m_Relinked[variant]->MakeReady();
    };
    // A scratch object: finding a slot for the tangent needs one, while the channels given out at
    // creation stay as they are.
    ChannelAssigns channels;
    if (!CompileAndLink(0, m_VertexText, m_SourceText, &channels)) {
        DeleteVariant(0);
        m_NotSupported = true;
        return false;
    }
    finish(0);
    for (int variant = 1; variant < 4; ++variant) {
        if (!made[variant]) continue;
        std::string vertexText = m_VertexText, fragmentText = m_SourceText;
        const bool roomForColor =
            GetGLESCaps().gles.maxVaryings >= int(CountGlslOccurrences(vertexText, "varying ")) + 2;
        m_Program[variant] = gGL.glCreateProgram();
        // Patching starts from the plain texts again with the same mode. A failure costs only this
        // variant, and draws in that mode fall back to variant 0.
        if (!PatchGLSLFog(vertexText, fragmentText, variant, roomForColor) ||
            !CompileAndLink(variant, vertexText, fragmentText, &channels)) {
            DeleteVariant(variant);
            m_FogFailed[variant] = 1;
            continue;
        }
        finish(variant);
        m_FogParamsLocation[variant] = gGL.glGetUniformLocation(m_Program[variant], "_morva_FogParams");
        m_FogColorLocation[variant] = gGL.glGetUniformLocation(m_Program[variant], "_morva_FogColor");
    }
    return true;
}

int RemakeGlslProgramsAfterContextLoss() {
    int failed = 0;
    // One failure does not stop the loop; the remaining programs are still made again and the
    // total is logged once.
    for (GlslGpuProgramGLES* program : LiveGlslPrograms())
        if (!program->RemakeAfterContextLoss()) ++failed;
    if (failed > 0)
        ReportLogFormat(kLogModeError, "%d shader programs could not be made again after the context was lost", failed);
    return failed;
}

void GlslGpuProgramGLES::ApplyGpuProgram(const GpuProgramParameters& params, const uint8_t* buffer) {
    // The const is cast away because the parameters may still have to be made ready or take new
    // locations after a remake.
    ApplyGlslProgram(const_cast<GpuProgramParameters&>(params), buffer);
}

// Returns the variant used, 0 also when nothing could be applied. The buffer holds the values of
// all parameters first, then one record for each texture; without a buffer only the program and
// the fog uniforms are set.
int GlslGpuProgramGLES::ApplyGlslProgram(GpuProgramParameters& params, const uint8_t* buffer) {
    if (m_Program[0] == 0 || gGlesState == nullptr) return 0;
    const GfxFogParams& fog = gGlesState->fog;
    // Modes outside 1 to 3, such as -1, count as no fog and index the plain variant.
    int mode = fog.fogMode > 0 && fog.fogMode <= 3 ? fog.fogMode : 0;
    // A fog variant that was never made (or failed) draws without fog rather than with no program.
    if (m_Program[mode] == 0) mode = 0;
    // The first use of these parameters since a remake: they take the new link's locations.
    if (params.GetLocationsStamp() != m_Remakes && m_Relinked[mode] != nullptr) {
        if (params.GetStatus() != GpuProgramParameters::kStatusReady) params.MakeReady();
        params.TakeLocationsOf(*m_Relinked[mode]);
        params.SetLocationsStamp(m_Remakes);
        // The new link may have placed uniforms above the old cache's end. Sizing it afresh also
        // empties it, so all values go out once more.
        SizeUniformValueCache(m_ValueCache[mode], params, m_FogParamsLocation[mode], m_FogColorLocation[mode]);
    }
    // Must come before the first uniform, since glUniform calls act on the current program.
    ActivateProgramGLES(*gGlesState, m_Program[mode]);
    const uint8_t* cursor = buffer;
    ApplyProgramParameters(m_ValueCache[mode], params, nullptr, buffer != nullptr ? &cursor : nullptr);
    if (buffer != nullptr) {
        for (const TextureParameter& texture : params.GetTextureParams()) {
            Tintora::TexEnvData data;
            // Copied out instead of read in place, so the position in the buffer needs no
            // alignment. Records lie 88 bytes apart, in the order of the texture parameters,
            // starting where the values ended.
            std::memcpy(&data, cursor, sizeof(data));
            cursor += 88;
            ApplyTexEnvData(texture.index, texture.samplerIndex, data);
        }
    }
    if (mode > 0) {
        SetUniformVec4(m_ValueCache[mode], false, m_FogColorLocation[mode], fog.color);
        float c = 0.0f;
        // Start and end that almost coincide would divide by zero or nearly so; z and w are then
        // sent as zero, as in modes 2 and 3.
        bool linear = mode == 1 && std::fabs(fog.end - fog.start) > 0.0001f;
        if (linear) c = 1.0f / (fog.end - fog.start);
        // In linear mode z times distance plus w falls from 1 at the start to 0 at the end. For
        // start 20 and end 120, c is 0.01, z is -0.01 and w is 1.2, so distance 20 gives 1 and 120
        // gives 0.
        const float fogParams[4] = {fog.density * 1.2011224f, fog.density * 1.442695f, linear ? -c : 0.0f,
                                    linear ? fog.end * c : 0.0f};
        SetUniformVec4(m_ValueCache[mode], false, m_FogParamsLocation[mode], fogParams);
    }
    return mode;
}

void RegisterGlslGpuProgramsGLES() {
    // Both language levels share one constructor, as the text itself carries its version
    // directive.
    RegisterGpuProgramConstructor(kGpuProgramTextGLES2, &ConstructGlslGpuProgramGLES);
    RegisterGpuProgramConstructor(kGpuProgramTextGLES3, &ConstructGlslGpuProgramGLES);
    // Ties the remake to the shader reload step; the count of failures is dropped here because it
    // has already been logged.
    SetGraphicsResourceReloadHook(kReloadShaders, [] { RemakeGlslProgramsAfterContextLoss(); });
}
