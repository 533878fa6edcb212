#pragma once
// Fog variants of OpenGL ES programs made by editing their GLSL text, and two small text queries the
// OpenGL ES program code uses.

#include <string>

// Adds the fog declarations to both stages, the fog factor after the vertex stage writes gl_Position
// and the blend with the fog colour before the fragment stage ends. False when the texts cannot be
// patched (no gl_Position statement, no known fragment output); the texts are then partly edited.
bool PatchGLSLFog(std::string& vertexText, std::string& fragmentText, int fogMode, bool perVertexFogColor);
// True when the vertex stage has room for the two extra varyings of the per-vertex fog colour.
bool CanUsePerVertexFogColor(const std::string& vertexText);
// The number of a "#version" directive at the first non-blank from start; 0 when there is none.
int GetGLSLVersion(const std::string& text, size_t start);
// A uniform is an array when its name ends in "[0]" (at least 4 characters) or it has several elements.
bool IsUniformArrayName(const char* name, int length, int arraySize, bool* outIsArray);
