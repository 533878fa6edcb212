#pragma once
// Building the runtime shader from a parse tree: the default property sheet, one subshader per usable
// parsed subshader, passes with their render state, programs and texture stages, the fallback link and
// the dependencies; and ParseAndBuildShader, which shader assets call when their text is set.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Shaders/language/ParseTree.h"
#include "Runtime/Shaders/runtime/IntShader.h"

class ShaderErrors;
struct GpuProgramUsedNames;

namespace Tintora {

// Null when parsing failed, recorded an error, or no subshader can run (with a warning unless the
// fallback was switched off). outTree gets the parse tree whenever parsing produced one.
std::unique_ptr<IntShader> ParseAndBuildShader(const char* text, size_t length, std::vector<int>& dependencyIDs,
                                               bool lookupFlag, std::unique_ptr<ParserShader>& outTree,
                                               ShaderErrors& errors, int renderer, const void* ownerShader);
// Never null; may hold no subshader.
std::unique_ptr<IntShader> BuildIntShader(const ParserShader& tree, std::vector<int>& dependencyIDs, bool lookupFlag,
                                          ShaderErrors& errors, const void* ownerShader);
SubShader* BuildSubShader(const ParserSubShader& parsed, std::vector<int>& dependencyIDs, bool lookupFlag,
                          ShaderErrors& errors, const void* ownerShader);
Pass* BuildGrabPass(const ParserGrabPass& parsed);
Pass* BuildPass(const ParserPass& parsed, ShaderErrors& errors, std::vector<int>& subShaderProperties,
                const void* ownerShader);
void BuildPassState(PassState& state, const ParserShaderState& parsed, std::vector<int>& subShaderProperties,
                    GpuProgramUsedNames& passProperties);
// Records a property the pass reads: once in the pass set (adding its byte size), once in the subshader list.
void RecordPropertyUse(std::vector<int>& subShaderProperties, GpuProgramUsedNames& passProperties, int id,
                       int byteSize);
VectorVal ConvertVectorValue(const ParserColor& color);
void RecordVectorPropertyUse(std::vector<int>& subShaderProperties, GpuProgramUsedNames& passProperties,
                             const ParserColor& color);
// A parsed face (pass, fail, depth-fail, comparison) in the runtime order (comparison first).
StencilFaceValues ConvertStencilOps(const ParserValue& pass, const ParserValue& fail, const ParserValue& zFail,
                                    const ParserValue& comparison);
// One reference, the caller's.
Program* BuildProgram(const ParserSubProgramList& parsed, int slot, int gpuProgramID, ShaderErrors& errors,
                      GpuProgramUsedNames& passProperties);
SubProgram* BuildSubProgram(const ParserSubProgram& parsed, ShaderErrors& errors, GpuProgramUsedNames& passProperties);
void AddProgramParameters(GpuProgramParameters& params, const std::vector<ParserParameter>& matrices,
                          const std::vector<ParserParameter>& vectors, int constantBufferIndex,
                          GpuProgramUsedNames& passProperties);

}  // namespace Tintora
