#pragma once
// Every OpenGL ES call of the GLES code goes through one table of entry points, resolved at run
// time, so that tests can wrap an entry and count or refuse its calls. Only the GLES code includes
// this header (it brings the GL headers with it).

#include <GLES3/gl3.h>
// The extension header comes after the ES 3 one, which already declares the ES 2 core.
#include <GLES2/gl2ext.h>

// X(name) for each core entry point the GLES code calls, in three lists: the entries that must answer, so wait for a
// driver carrying out the calls on a thread of its own; those that queue work such a thread does at length; the rest
// (DriverThreadEntriesGLES.h puts entries in front of the driver's for the first two).
#define MORVA_GLES_WAITING_ENTRY_POINTS(X) \
    X(glCheckFramebufferStatus)            \
    X(glCreateProgram)                     \
    X(glCreateShader)                      \
    X(glFinish)                            \
    X(glGenBuffers)                        \
    X(glGenFramebuffers)                   \
    X(glGenRenderbuffers)                  \
    X(glGenTextures)                       \
    X(glGetActiveAttrib)                   \
    X(glGetActiveUniform)                  \
    X(glGetAttribLocation)                 \
    X(glGetError)                          \
    X(glGetIntegerv)                       \
    X(glGetProgramInfoLog)                 \
    X(glGetProgramiv)                      \
    X(glGetShaderInfoLog)                  \
    X(glGetShaderiv)                       \
    X(glGetString)                         \
    X(glGetTexParameteriv)                 \
    X(glGetUniformLocation)                \
    X(glReadPixels)
#define MORVA_GLES_LENGTHY_ENTRY_POINTS(X) \
    X(glClear)                             \
    X(glCompileShader)                     \
    X(glCompressedTexImage2D)              \
    X(glCopyTexSubImage2D)                 \
    X(glDrawArrays)                        \
    X(glDrawElements)                      \
    X(glGenerateMipmap)                    \
    X(glLinkProgram)                       \
    X(glRenderbufferStorage)               \
    X(glTexImage2D)                        \
    X(glTexSubImage2D)
#define MORVA_GLES_OTHER_ENTRY_POINTS(X) \
    X(glActiveTexture)                   \
    X(glAttachShader)                    \
    X(glBindAttribLocation)              \
    X(glBindBuffer)                      \
    X(glBindFramebuffer)                 \
    X(glBindRenderbuffer)                \
    X(glBindTexture)                     \
    X(glBlendEquationSeparate)           \
    X(glBlendFuncSeparate)               \
    X(glBufferData)                      \
    X(glBufferSubData)                   \
    X(glClearColor)                      \
    X(glClearDepthf)                     \
    X(glClearStencil)                    \
    X(glColorMask)                       \
    X(glCullFace)                        \
    X(glDeleteBuffers)                   \
    X(glDeleteFramebuffers)              \
    X(glDeleteProgram)                   \
    X(glDeleteRenderbuffers)             \
    X(glDeleteShader)                    \
    X(glDeleteTextures)                  \
    X(glDepthFunc)                       \
    X(glDepthMask)                       \
    X(glDetachShader)                    \
    X(glDisable)                         \
    X(glDisableVertexAttribArray)        \
    X(glEnable)                          \
    X(glEnableVertexAttribArray)         \
    X(glFramebufferRenderbuffer)         \
    X(glFramebufferTexture2D)            \
    X(glFrontFace)                       \
    X(glPixelStorei)                     \
    X(glPolygonOffset)                   \
    X(glScissor)                         \
    X(glShaderSource)                    \
    X(glStencilFunc)                     \
    X(glStencilFuncSeparate)             \
    X(glStencilMask)                     \
    X(glStencilOp)                       \
    X(glStencilOpSeparate)               \
    X(glTexParameteri)                   \
    X(glUniform1fv)                      \
    X(glUniform1i)                       \
    X(glUniform1iv)                      \
    X(glUniform2fv)                      \
    X(glUniform2iv)                      \
    X(glUniform3fv)                      \
    X(glUniform3iv)                      \
    X(glUniform4fv)                      \
    X(glUniform4iv)                      \
    X(glUniformMatrix3fv)                \
    X(glUniformMatrix4fv)                \
    X(glUseProgram)                      \
    X(glVertexAttribPointer)             \
    X(glViewport)
#define MORVA_GLES_ENTRY_POINTS(X) \
    MORVA_GLES_WAITING_ENTRY_POINTS(X) MORVA_GLES_LENGTHY_ENTRY_POINTS(X) MORVA_GLES_OTHER_ENTRY_POINTS(X)
struct GlesEntryPoints {
#define MORVA_GLES_ENTRY_FIELD(name) decltype(&::name) name = nullptr;
    MORVA_GLES_ENTRY_POINTS(MORVA_GLES_ENTRY_FIELD)
#undef MORVA_GLES_ENTRY_FIELD
};

// The process's table; the GLES code calls gGL.glName(...).
extern GlesEntryPoints gGL;

// A GL or EGL function by name: the process's own symbols first (core names), then
// eglGetProcAddress. Mesa's eglGetProcAddress answers non-null even for names it lacks, so an
// optional function is usable only when its extension is listed too. The first call opens the
// process's symbol namespace once (thread-safe).
void* LookupGLESFunction(const char* name);
// Tests replace the lookup to see how a missing entry is handled; null restores the real one.
typedef void* (*GLESFunctionLookup)(const char* name);
void SetGLESFunctionLookup(GLESFunctionLookup lookup);

// Resolves every entry of gGL. False, naming the first missing entry in the log, when one is absent.
bool LoadGlesEntryPoints();
