#pragma once
// The raw-GL baselines of the drawing benchmarks link their own programs: vertex and fragment source
// compiled, the named vertex inputs bound to locations 0, 1, 2, ... in order, then linked.

#include <initializer_list>

#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"

inline GLuint LinkRawBenchProgram(const char* vertexSource, const char* fragmentSource,
                                  std::initializer_list<const char*> attributes) {
    GLuint v = glCreateShader(GL_VERTEX_SHADER), f = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(v, 1, &vertexSource, nullptr);
    glCompileShader(v);
    glShaderSource(f, 1, &fragmentSource, nullptr);
    glCompileShader(f);
    GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    GLuint location = 0;
    for (const char* name : attributes) glBindAttribLocation(program, location++, name);
    glLinkProgram(program);
    glDeleteShader(v);
    glDeleteShader(f);
    return program;
}
