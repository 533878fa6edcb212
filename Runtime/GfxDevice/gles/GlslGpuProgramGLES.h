#pragma once
// GLSL ES programs: one text with a VERTEX and a FRAGMENT conditional block, split, compiled with
// the engine's fixed attribute locations, linked (or loaded from the program-binary cache), its
// uniforms read into the program's parameters, and fog variants made on demand by patching the
// texts. Uniform values go through a per-variant cache so unchanged values cause no GL call.
//
// Parameter buffers, as ApplyProgramParameters reads them: for each value parameter in the
// parameters' order, a vector takes 16 bytes and a matrix a 4-byte byte count followed by that many
// bytes (a 4x4 float matrix); then one 88-byte record per texture parameter, starting with the
// prepared texture environment (Tintora::TexEnvData).

#include <cstdint>
#include <memory>
#include <string>

#include "Runtime/GfxDevice/GpuProgram.h"

struct BuiltinShaderParamValues;

// Component kinds of value parameters.
enum { kGlesParamFloat = 0, kGlesParamInt = 1, kGlesParamBool = 2 };

// Last values sent per uniform location: 16-byte slots, all bits set until the first send.
struct UniformValueCache {
    uint8_t* slots = nullptr;
    int count = 0;
};
// Sizes the cache for the parameters' vector locations, their built-in locations and up to two
// extra locations (-1 none); the previous slots are freed.
void SizeUniformValueCache(UniformValueCache& cache, const GpuProgramParameters& params, int extraA = -1,
                           int extraB = -1);
void FreeUniformValueCache(UniformValueCache& cache);
// Send when the value differs from the slot (integers truncated towards zero when asInteger).
void SetUniformFloat(UniformValueCache& cache, bool asInteger, int location, const float* values);
void SetUniformVec2(UniformValueCache& cache, bool asInteger, int location, const float* values);
void SetUniformVec3(UniformValueCache& cache, bool asInteger, int location, const float* values);
void SetUniformVec4(UniformValueCache& cache, bool asInteger, int location, const float* values);

// The ES 3 device's deferred-apply forms: a vector of 1-4 components through the cache, a 4x4 matrix
// (not transposed) and a texture through the device's SetTexture with a mip bias of +infinity.
void SetUniformVectorGLES(UniformValueCache& cache, bool asInteger, int location, int components, const float* values);
void SetUniformMatrix4GLES(int location, const float* values);
void SetUniformTextureGLES(int shaderType, int unit, int samplerUnit, int textureID, int dimension);

// Takes "#ifdef <name>" ... its matching "#endif" out of text: block is what lies between, rest the
// text without the block and its two directives. False (block empty, rest = text) when absent or
// not closed.
bool ExtractIfdefBlock(const char* name, const std::string& text, std::string& block, std::string& rest);
// stage 0 vertex, 1 fragment. Reports the log with the text on failure.
bool CompileShaderGLES(uint32_t shader, int stage, const char* text);
// kind 0 vertex, 1 fragment (shader log), 2 program (program log); nothing when the log is empty.
void ReportShaderErrors(uint32_t object, int kind, const char* text);
// Binds the fixed attribute locations of the names the text uses and wires the channels; the
// tangent when "TANGENT" occurs at least twice. False when a location exceeds the attribute limit.
bool BindAttributesByName(const std::string& vertexText, ChannelAssigns* channels, uint32_t program);
void CopyAttributeBindings(uint32_t target, uint32_t source);
// Reads the active uniforms (and uniform blocks on ES 3) of the current program into params.
void EnumerateProgramUniforms(uint32_t program, GpuProgramParameters& params, GpuProgramUsedNames* usedNames,
                              bool registerSamplers);
// Sends the value parameters from the buffer cursor (advanced) or, without one, from the built-in values.
void ApplyProgramParameters(UniformValueCache& cache, GpuProgramParameters& params,
                            const BuiltinShaderParamValues* builtins, const uint8_t** cursor);

class GlslGpuProgramGLES : public GpuProgramGL {
  public:
    // text: the program text after its "!!GLES" or "!!GLES3" prefix.
    GlslGpuProgramGLES(const char* text, CreateGpuProgramOutput& output);
    ~GlslGpuProgramGLES() override;

    void ApplyGpuProgram(const GpuProgramParameters& params, const uint8_t* buffer) override;
    // The variant for the device's fog mode, made on first use; returns the fog mode in use.
    int ApplyGlslProgram(GpuProgramParameters& params, const uint8_t* buffer);
    // Makes the fog variant (1-3) with its own parameters; 0 when it cannot (never retried).
    int CreateFogVariant(int fogMode, GpuProgramParameters& params, ChannelAssigns* channels);

    // After a lost context: the dead names are forgotten and the kept texts compiled and linked again, the fog
    // variants made before included. The new link's uniform locations are read again; a variant's parameters take
    // them when the variant is next applied. False when the program cannot be made again (it then draws nothing).
    bool RemakeAfterContextLoss();

    uint32_t GetGLProgram(int fogMode) const { return m_Program[fogMode & 3]; }
    const std::string& GetVertexText() const { return m_VertexText; }
    const std::string& GetFragmentText() const { return m_SourceText; }
    bool HasFogVariantFailed(int fogMode) const { return m_FogFailed[fogMode & 3] != 0; }
    const UniformValueCache& GetValueCache(int fogMode) const { return m_ValueCache[fogMode & 3]; }

  private:
    bool CompileAndLink(int variant, const std::string& vertexText, const std::string& fragmentText,
                        ChannelAssigns* channels);
    void FinishLinkedProgram(int variant, GpuProgramParameters& params, GpuProgramUsedNames* usedNames);
    void DeleteVariant(int variant);

    UniformValueCache m_ValueCache[4];
    // Each variant's parameters as the last remake read them; parameters stamped with an older remake take them.
    std::unique_ptr<GpuProgramParameters> m_Relinked[4];
    uint32_t m_Remakes = 0;
    std::string m_VertexText;
    uint32_t m_Program[4] = {};
    uint32_t m_VertexShader[4] = {};
    uint32_t m_FragmentShader[4] = {};
    int32_t m_FogColorLocation[4] = {-1, -1, -1, -1};
    int32_t m_FogParamsLocation[4] = {-1, -1, -1, -1};
    uint8_t m_FogFailed[4] = {};
};

// Registers the "!!GLES" and "!!GLES3" program constructors with the program factory, and the remake of every
// live program as the device's shader reload after a lost context.
void RegisterGlslGpuProgramsGLES();
// Every live program made again after a lost context; the number that could not be.
int RemakeGlslProgramsAfterContextLoss();
