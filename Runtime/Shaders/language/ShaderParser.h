#pragma once
// ParseShader: one shader text into its parse tree, recording warnings and errors into the caller's
// set. Only the sub-programs meant for the given shader platform enter the tree. One parse runs at a
// time (main thread); CurrentShaderName keeps the last parsed shader's name.

#include <cstddef>
#include <memory>
#include <string>

#include "Runtime/Shaders/language/ParseTree.h"

class ShaderErrors;

namespace Tintora {

// The owned tree, or null when the grammar rejected the text (the reason is in errors). Errors recorded
// without a grammar failure ("#error", bad program kinds, ...) still give a tree: the caller rejects a
// parse whose error set holds any entry that is not a warning.
std::unique_ptr<ParserShader> ParseShader(const char* text, size_t length, int platform, ShaderErrors& errors);

// True when a sub-program compiled for the named platforms must be skipped on this platform code.
bool IsSubProgramForOtherPlatform(int platform, const char* platformString);

// The name of the shader being (or last) parsed; the shader asset reads it right after the parse.
extern std::string CurrentShaderName;

// The parser's stack limit: a text whose nesting would need more entries fails with "memory exhausted".
enum { kShaderParserMaxStack = 10000 };

}  // namespace Tintora
