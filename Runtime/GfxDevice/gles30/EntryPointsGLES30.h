#pragma once
// The core entry points only the OpenGL ES 3.0 code calls, in a table of their own beside the shared
// one (gGL), so tests can wrap them the same way. Resolved by the ES 3 device's creation.

#include "Runtime/GfxDevice/gles/GlesEntryPoints.h"

#define MORVA_GLES3_ENTRY_POINTS(X)     \
    X(glBeginTransformFeedback)         \
    X(glBindBufferBase)                 \
    X(glBindTransformFeedback)          \
    X(glBindVertexArray)                \
    X(glBlitFramebuffer)                \
    X(glClientWaitSync)                 \
    X(glCompressedTexImage3D)           \
    X(glCompressedTexSubImage2D)        \
    X(glDeleteSync)                     \
    X(glDeleteTransformFeedbacks)       \
    X(glDeleteVertexArrays)             \
    X(glDrawBuffers)                    \
    X(glEndTransformFeedback)           \
    X(glFenceSync)                      \
    X(glFlush)                          \
    X(glFlushMappedBufferRange)         \
    X(glGenTransformFeedbacks)          \
    X(glGenVertexArrays)                \
    X(glGetUniformBlockIndex)           \
    X(glInvalidateFramebuffer)          \
    X(glMapBufferRange)                 \
    X(glReadBuffer)                     \
    X(glRenderbufferStorageMultisample) \
    X(glTexImage3D)                     \
    X(glTransformFeedbackVaryings)      \
    X(glUniformBlockBinding)            \
    X(glUnmapBuffer)                    \
    X(glVertexAttribIPointer)

struct GlesEntryPointsES3 {
#define MORVA_GLES3_ENTRY_FIELD(name) decltype(&::name) name = nullptr;
    MORVA_GLES3_ENTRY_POINTS(MORVA_GLES3_ENTRY_FIELD)
#undef MORVA_GLES3_ENTRY_FIELD
};

extern GlesEntryPointsES3 gGL3;

// Resolves the shared table and this one; false, naming the first missing entry, when one is absent.
bool LoadGles3EntryPoints();
