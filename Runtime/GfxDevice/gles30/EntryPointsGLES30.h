#pragma once
// The core entry points only the OpenGL ES 3.0 code calls, in a table of their own beside the shared
// one (gGL), so tests can wrap them the same way. Resolved by the ES 3 device's creation.

#include "Runtime/GfxDevice/gles/GlesEntryPoints.h"

// In three lists, as the shared table's: the entries that must answer, those that queue lengthy work, the rest.
#define MORVA_GLES3_WAITING_ENTRY_POINTS(X) \
    X(glClientWaitSync)                     \
    X(glFenceSync)                          \
    X(glGenTransformFeedbacks)              \
    X(glGenVertexArrays)                    \
    X(glGetUniformBlockIndex)               \
    X(glMapBufferRange)                     \
    X(glUnmapBuffer)
#define MORVA_GLES3_LENGTHY_ENTRY_POINTS(X) \
    X(glBlitFramebuffer)                    \
    X(glCompressedTexImage3D)               \
    X(glCompressedTexSubImage2D)            \
    X(glRenderbufferStorageMultisample)     \
    X(glTexImage3D)
#define MORVA_GLES3_OTHER_ENTRY_POINTS(X) \
    X(glBeginTransformFeedback)           \
    X(glBindBufferBase)                   \
    X(glBindTransformFeedback)            \
    X(glBindVertexArray)                  \
    X(glDeleteSync)                       \
    X(glDeleteTransformFeedbacks)         \
    X(glDeleteVertexArrays)               \
    X(glDrawBuffers)                      \
    X(glEndTransformFeedback)             \
    X(glFlush)                            \
    X(glFlushMappedBufferRange)           \
    X(glInvalidateFramebuffer)            \
    X(glReadBuffer)                       \
    X(glTransformFeedbackVaryings)        \
    X(glUniformBlockBinding)              \
    X(glVertexAttribIPointer)
#define MORVA_GLES3_ENTRY_POINTS(X) \
    MORVA_GLES3_WAITING_ENTRY_POINTS(X) MORVA_GLES3_LENGTHY_ENTRY_POINTS(X) MORVA_GLES3_OTHER_ENTRY_POINTS(X)
struct GlesEntryPointsES3 {
#define MORVA_GLES3_ENTRY_FIELD(name) decltype(&::name) name = nullptr;
    MORVA_GLES3_ENTRY_POINTS(MORVA_GLES3_ENTRY_FIELD)
#undef MORVA_GLES3_ENTRY_FIELD
};

extern GlesEntryPointsES3 gGL3;

// Resolves the shared table and this one; false, naming the first missing entry, when one is absent.
bool LoadGles3EntryPoints();
