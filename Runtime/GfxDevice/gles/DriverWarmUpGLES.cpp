// The warm-up's draws described on the main thread and drawn again on a thread of their own (DriverWarmUp.h). The
// thread calls GL itself, never through the entry table, which tests and the scope wrap on the main thread.
#include <EGL/egl.h>
#include <GLES3/gl3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Runtime/GfxDevice/DriverWarmUp.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/gles/GlesContext.h"
#include "Runtime/GfxDevice/gles/GlesEntryPoints.h"
#include "Runtime/GfxDevice/gles/StreamingTextureGLES.h"
#include "platform/ios/MainGLContext.h"

namespace {

constexpr int kUnits = 8;
constexpr int kAttributes = 16;
constexpr int kBufferGroups = 4;
// The thread's zero-filled vertex buffers: an attribute's offset from its buffer's first, plus three vertices, must
// fit. The vertices are all zero, so the triangles are empty and draw no pixels; the code is built all the same.
constexpr GLsizeiptr kVertexBytes = 64 * 1024;
constexpr int kTargetSize = 4;

struct Attachment {
    GLint type = GL_NONE;  // GL_NONE, GL_TEXTURE or GL_RENDERBUFFER
    GLenum format = 0;     // the sized internal format
};

struct Attribute {
    GLint enabled = 0, size = 4, type = GL_FLOAT, normalized = 0, integer = 0, stride = 0, divisor = 0;
    GLint group = -1;     // which of the thread's buffers stands for the attribute's buffer
    GLintptr offset = 0;  // from the lowest offset of its buffer's attributes
};

struct StencilFace {
    GLint func = GL_ALWAYS, ref = 0, valueMask = -1, fail = GL_KEEP, depthFail = GL_KEEP, pass = GL_KEEP,
          writeMask = -1;
};

// The main thread's fence after what it wrote before the draw (its program linked, its textures' images and
// sampling); the thread waits for it before it binds any of the main thread's objects, so each is complete and its
// state is the one the draw was described with.
struct Fence {
    GLsync sync = nullptr;
    ~Fence() {
        if (sync != nullptr) glDeleteSync(sync);
    }
};

struct Draw {
    GLenum mode = GL_TRIANGLES;
    GLenum indexType = 0;  // 0: an array draw
    // The only objects of the main thread's the thread binds; everything else it draws with is its own.
    GLuint program = 0;
    GLuint texture2D[kUnits] = {};
    std::shared_ptr<Fence> fence;
    bool leftOut = false;  // the main thread deletes or re-specifies one of its objects: the thread must not bind it
    Attribute attributes[kAttributes];
    GLboolean blend = 0, depthTest = 0, stencilTest = 0, cull = 0, polygonOffset = 0, scissor = 0, alphaToCoverage = 0,
              sampleCoverage = 0, dither = 0;
    GLint blendSrcRGB = GL_ONE, blendDstRGB = GL_ZERO, blendSrcAlpha = GL_ONE, blendDstAlpha = GL_ZERO;
    GLint blendEquationRGB = GL_FUNC_ADD, blendEquationAlpha = GL_FUNC_ADD;
    GLboolean colorMask[4] = {1, 1, 1, 1};
    GLboolean depthMask = 1;
    GLint depthFunc = GL_LESS, cullMode = GL_BACK, frontFace = GL_CCW;
    GLfloat polygonFactor = 0, polygonUnits = 0;
    StencilFace front, back;
    Attachment color, depth, stencil;
};

// The sized format of an attachment from its channels' sizes, type and encoding; 0 for one the thread cannot make.
GLenum SizedFormat(GLenum attachment) {
    auto get = [attachment](GLenum name) {
        GLint value = 0;
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, name, &value);
        return value;
    };
    if (attachment == GL_DEPTH_ATTACHMENT || attachment == GL_STENCIL_ATTACHMENT) {
        const GLint depthBits = get(GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
        const GLint stencilBits = get(GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE);
        const bool floating = depthBits > 0 && get(GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE) == GL_FLOAT;
        if (depthBits == 24) return stencilBits == 8 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
        if (depthBits == 32 && floating) return stencilBits == 8 ? GL_DEPTH32F_STENCIL8 : GL_DEPTH_COMPONENT32F;
        if (depthBits == 16 && stencilBits == 0) return GL_DEPTH_COMPONENT16;
        if (depthBits == 0 && stencilBits == 8) return GL_STENCIL_INDEX8;
        return 0;
    }
    const GLint r = get(GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE), g = get(GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE),
                b = get(GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE), a = get(GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE);
    const GLint type = get(GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE);
    const bool srgb = get(GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING) == GL_SRGB;
    if (type == GL_UNSIGNED_NORMALIZED) {
        if (r == 8 && g == 8 && b == 8 && a == 8) return srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
        if (srgb) return 0;
        if (r == 8 && g == 8 && b == 8 && a == 0) return GL_RGB8;
        if (r == 5 && g == 6 && b == 5 && a == 0) return GL_RGB565;
        if (r == 4 && g == 4 && b == 4 && a == 4) return GL_RGBA4;
        if (r == 5 && g == 5 && b == 5 && a == 1) return GL_RGB5_A1;
        if (r == 10 && g == 10 && b == 10 && a == 2) return GL_RGB10_A2;
        if (r == 8 && g == 0 && b == 0 && a == 0) return GL_R8;
        if (r == 8 && g == 8 && b == 0 && a == 0) return GL_RG8;
    } else if (type == GL_FLOAT) {
        if (r == 16 && g == 16 && b == 16 && a == 16) return GL_RGBA16F;
        if (r == 32 && g == 32 && b == 32 && a == 32) return GL_RGBA32F;
        if (r == 16 && g == 0 && b == 0 && a == 0) return GL_R16F;
        if (r == 11 && g == 11 && b == 10 && a == 0) return GL_R11F_G11F_B10F;
    }
    return 0;
}

bool DescribeAttachment(GLenum attachment, Attachment* out) {
    GLint type = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &type);
    out->type = type;
    if (type == GL_NONE) return true;
    if (type != GL_TEXTURE && type != GL_RENDERBUFFER) return false;
    out->format = SizedFormat(attachment);
    return out->format != 0;
}

// The render states a draw is made with (the scissor's box and the viewport aside).
void CaptureStates(Draw* d) {
    d->blend = glIsEnabled(GL_BLEND);
    d->depthTest = glIsEnabled(GL_DEPTH_TEST);
    d->stencilTest = glIsEnabled(GL_STENCIL_TEST);
    d->cull = glIsEnabled(GL_CULL_FACE);
    d->polygonOffset = glIsEnabled(GL_POLYGON_OFFSET_FILL);
    d->scissor = glIsEnabled(GL_SCISSOR_TEST);
    d->alphaToCoverage = glIsEnabled(GL_SAMPLE_ALPHA_TO_COVERAGE);
    d->sampleCoverage = glIsEnabled(GL_SAMPLE_COVERAGE);
    d->dither = glIsEnabled(GL_DITHER);
    glGetIntegerv(GL_BLEND_SRC_RGB, &d->blendSrcRGB);
    glGetIntegerv(GL_BLEND_DST_RGB, &d->blendDstRGB);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &d->blendSrcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &d->blendDstAlpha);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &d->blendEquationRGB);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &d->blendEquationAlpha);
    glGetBooleanv(GL_COLOR_WRITEMASK, d->colorMask);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &d->depthMask);
    glGetIntegerv(GL_DEPTH_FUNC, &d->depthFunc);
    glGetIntegerv(GL_CULL_FACE_MODE, &d->cullMode);
    glGetIntegerv(GL_FRONT_FACE, &d->frontFace);
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &d->polygonFactor);
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &d->polygonUnits);
    const GLenum faceNames[2][7] = {
        {GL_STENCIL_FUNC, GL_STENCIL_REF, GL_STENCIL_VALUE_MASK, GL_STENCIL_FAIL, GL_STENCIL_PASS_DEPTH_FAIL,
         GL_STENCIL_PASS_DEPTH_PASS, GL_STENCIL_WRITEMASK},
        {GL_STENCIL_BACK_FUNC, GL_STENCIL_BACK_REF, GL_STENCIL_BACK_VALUE_MASK, GL_STENCIL_BACK_FAIL,
         GL_STENCIL_BACK_PASS_DEPTH_FAIL, GL_STENCIL_BACK_PASS_DEPTH_PASS, GL_STENCIL_BACK_WRITEMASK}};
    StencilFace* faces[2] = {&d->front, &d->back};
    for (int f = 0; f < 2; ++f) {
        GLint* values[7] = {&faces[f]->func,      &faces[f]->ref,  &faces[f]->valueMask, &faces[f]->fail,
                            &faces[f]->depthFail, &faces[f]->pass, &faces[f]->writeMask};
        for (int v = 0; v < 7; ++v) glGetIntegerv(faceNames[f][v], values[v]);
    }
}

// The draw as the main context would make it; false when the thread cannot make the same one.
bool Describe(GLenum mode, GLenum indexType, Draw* d) {
    GLint framebuffer = 0, program = 0, active = GL_TEXTURE0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    if (framebuffer == 0 || program == 0) return false;
    // One colour target, as the screens and the warm-ups' targets have.
    GLint more = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT1,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &more);
    if (more != GL_NONE) return false;
    if (!DescribeAttachment(GL_COLOR_ATTACHMENT0, &d->color) || !DescribeAttachment(GL_DEPTH_ATTACHMENT, &d->depth) ||
        !DescribeAttachment(GL_STENCIL_ATTACHMENT, &d->stencil))
        return false;
    // A combined depth and stencil buffer is one attachment on the thread too.
    if (d->stencil.type != GL_NONE && d->depth.type != GL_NONE && d->stencil.format != d->depth.format) return false;
    d->mode = mode;
    d->indexType = indexType;
    d->program = GLuint(program);
    // Only the 2D textures: the devices re-specify those in place only through the calls that tell the thread first
    // (DriverWarmUp.h). Cube maps, 3D textures and sampler objects have no such calls, so the thread binds none of
    // the main thread's (the screens' programs sample 2D textures alone).
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    for (int unit = 0; unit < kUnits; ++unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        GLint name = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        d->texture2D[unit] = GLuint(name);
    }
    glActiveTexture(GLenum(active));
    GLint buffers[kBufferGroups] = {};
    GLint groups = 0;
    GLintptr lowest[kBufferGroups] = {};
    GLint attributes = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    for (int i = 0; i < kAttributes && i < attributes; ++i) {
        Attribute& a = d->attributes[i];
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &a.enabled);
        if (!a.enabled) continue;
        GLint buffer = 0;
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        if (buffer == 0) return false;  // client-side arrays
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_SIZE, &a.size);
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_TYPE, &a.type);
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &a.normalized);
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_INTEGER, &a.integer);
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_STRIDE, &a.stride);
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_DIVISOR, &a.divisor);
        void* pointer = nullptr;
        glGetVertexAttribPointerv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        a.offset = reinterpret_cast<GLintptr>(pointer);
        int group = 0;
        while (group < groups && buffers[group] != buffer) ++group;
        if (group == groups) {
            if (groups == kBufferGroups) return false;
            buffers[groups] = buffer;
            lowest[groups++] = a.offset;
        }
        a.group = group;
        if (a.offset < lowest[group]) lowest[group] = a.offset;
    }
    for (Attribute& a : d->attributes) {
        if (!a.enabled) continue;
        a.offset -= lowest[a.group];
        if (a.offset + GLintptr(a.stride) * 3 + 64 > kVertexBytes) return false;
    }
    CaptureStates(d);
    return true;
}

// The warm-up's own objects: zero-filled buffers and one target per kind of attachments; on the main context also a
// vertex array of their own, so that the device's vertex arrays keep their bindings.
struct Target {
    Attachment color, depth;
    GLuint framebuffer = 0, colorObject = 0, depthObject = 0;
};
struct ThreadObjects {
    GLuint vertices[kBufferGroups] = {};
    GLuint indices = 0;
    GLuint vertexArray = 0;
    std::vector<Target> targets;

    void Make(bool ownVertexArray) {
        std::vector<uint8_t> zeros(size_t(kVertexBytes), 0);
        if (ownVertexArray) {
            glGenVertexArrays(1, &vertexArray);
            glBindVertexArray(vertexArray);  // the index buffer's binding below is the vertex array's
        }
        glGenBuffers(kBufferGroups, vertices);
        for (GLuint buffer : vertices) {
            glBindBuffer(GL_ARRAY_BUFFER, buffer);
            glBufferData(GL_ARRAY_BUFFER, kVertexBytes, zeros.data(), GL_STATIC_DRAW);
        }
        glGenBuffers(1, &indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, 64, zeros.data(), GL_STATIC_DRAW);
    }
    static GLuint MakeSurface(const Attachment& a, GLenum point) {
        GLuint name = 0;
        if (a.type == GL_TEXTURE) {
            glGenTextures(1, &name);
            glBindTexture(GL_TEXTURE_2D, name);
            glTexStorage2D(GL_TEXTURE_2D, 1, a.format, kTargetSize, kTargetSize);
            glFramebufferTexture2D(GL_FRAMEBUFFER, point, GL_TEXTURE_2D, name, 0);
            glBindTexture(GL_TEXTURE_2D, 0);
        } else {
            glGenRenderbuffers(1, &name);
            glBindRenderbuffer(GL_RENDERBUFFER, name);
            glRenderbufferStorage(GL_RENDERBUFFER, a.format, kTargetSize, kTargetSize);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, point, GL_RENDERBUFFER, name);
        }
        return name;
    }
    // The target for the draw's attachments, made at its first use; 0 when incomplete.
    GLuint TargetFor(const Draw& d) {
        const Attachment& depth = d.depth.type != GL_NONE ? d.depth : d.stencil;
        for (const Target& t : targets)
            if (t.color.type == d.color.type && t.color.format == d.color.format && t.depth.type == depth.type &&
                t.depth.format == depth.format)
                return t.framebuffer;
        Target t;
        t.color = d.color;
        t.depth = depth;
        glGenFramebuffers(1, &t.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        if (t.color.type != GL_NONE) t.colorObject = MakeSurface(t.color, GL_COLOR_ATTACHMENT0);
        if (t.depth.type != GL_NONE) {
            const bool both = d.depth.type != GL_NONE && d.stencil.type != GL_NONE;
            const GLenum point = both                      ? GL_DEPTH_STENCIL_ATTACHMENT
                                 : d.depth.type != GL_NONE ? GL_DEPTH_ATTACHMENT
                                                           : GL_STENCIL_ATTACHMENT;
            t.depthObject = MakeSurface(t.depth, point);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) t.framebuffer = 0;
        targets.push_back(t);
        return t.framebuffer;
    }
    void Delete() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        for (const Target& t : targets) {
            if (t.framebuffer != 0) glDeleteFramebuffers(1, &t.framebuffer);
            if (t.color.type == GL_TEXTURE) glDeleteTextures(1, &t.colorObject);
            if (t.color.type == GL_RENDERBUFFER) glDeleteRenderbuffers(1, &t.colorObject);
            if (t.depth.type == GL_TEXTURE) glDeleteTextures(1, &t.depthObject);
            if (t.depth.type == GL_RENDERBUFFER) glDeleteRenderbuffers(1, &t.depthObject);
        }
        targets.clear();
        glDeleteBuffers(kBufferGroups, vertices);
        glDeleteBuffers(1, &indices);
        if (vertexArray != 0) glDeleteVertexArrays(1, &vertexArray);
        vertexArray = 0;
    }
};

void SetEnabled(GLenum cap, GLboolean on) {
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

// Sets the render states CaptureStates read.
void ApplyStates(const Draw& d) {
    SetEnabled(GL_BLEND, d.blend);
    SetEnabled(GL_DEPTH_TEST, d.depthTest);
    SetEnabled(GL_STENCIL_TEST, d.stencilTest);
    SetEnabled(GL_CULL_FACE, d.cull);
    SetEnabled(GL_POLYGON_OFFSET_FILL, d.polygonOffset);
    SetEnabled(GL_SCISSOR_TEST, d.scissor);
    SetEnabled(GL_SAMPLE_ALPHA_TO_COVERAGE, d.alphaToCoverage);
    SetEnabled(GL_SAMPLE_COVERAGE, d.sampleCoverage);
    SetEnabled(GL_DITHER, d.dither);
    glBlendFuncSeparate(GLenum(d.blendSrcRGB), GLenum(d.blendDstRGB), GLenum(d.blendSrcAlpha), GLenum(d.blendDstAlpha));
    glBlendEquationSeparate(GLenum(d.blendEquationRGB), GLenum(d.blendEquationAlpha));
    glColorMask(d.colorMask[0], d.colorMask[1], d.colorMask[2], d.colorMask[3]);
    glDepthMask(d.depthMask);
    glDepthFunc(GLenum(d.depthFunc));
    glCullFace(GLenum(d.cullMode));
    glFrontFace(GLenum(d.frontFace));
    glPolygonOffset(d.polygonFactor, d.polygonUnits);
    const StencilFace* faces[2] = {&d.front, &d.back};
    const GLenum sides[2] = {GL_FRONT, GL_BACK};
    for (int f = 0; f < 2; ++f) {
        glStencilFuncSeparate(sides[f], GLenum(faces[f]->func), faces[f]->ref, GLuint(faces[f]->valueMask));
        glStencilOpSeparate(sides[f], GLenum(faces[f]->fail), GLenum(faces[f]->depthFail), GLenum(faces[f]->pass));
        glStencilMaskSeparate(sides[f], GLuint(faces[f]->writeMask));
    }
}

// What the main context's warm-up draws change, read before them and set again after: its render states and
// bindings stay as the device left them, whose records of them the draws must not falsify.
struct MainContextState {
    Draw states;
    GLint drawFramebuffer = 0, readFramebuffer = 0, renderbuffer = 0, program = 0, arrayBuffer = 0, vertexArray = 0;
    GLint activeTexture = GL_TEXTURE0;
    GLint viewport[4] = {};
    GLint texture2D[kUnits] = {};

    void Save() {
        CaptureStates(&states);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        for (int unit = 0; unit < kUnits; ++unit) {
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture2D[unit]);
        }
    }
    void Restore() const {
        ApplyStates(states);
        glBindVertexArray(GLuint(vertexArray));
        glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBuffer));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawFramebuffer));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
        glBindRenderbuffer(GL_RENDERBUFFER, GLuint(renderbuffer));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glUseProgram(GLuint(program));
        for (int unit = 0; unit < kUnits; ++unit) {
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_2D, GLuint(texture2D[unit]));
        }
        glActiveTexture(GLenum(activeTexture));
    }
};

// A draw of no pixels with the states and objects bound for it: three vertices (two for lines, one for points) read
// from the warm-up's zero-filled buffers.
void DrawEmpty(const Draw& d) {
    const GLsizei count = d.mode == GL_POINTS ? 1 : d.mode == GL_LINES || d.mode == GL_LINE_STRIP ? 2 : 3;
    if (d.indexType != 0)
        glDrawElements(d.mode, count, d.indexType, nullptr);
    else
        glDrawArrays(d.mode, 0, count);
}

// The thread, its context and what waits for it. The queue's front is the draw the thread is making; it stays queued
// until the thread has unbound the main thread's objects again. The thread binds them only with the mutex held and
// the draw not left out, and the main thread leaves out the draws naming an object before it deletes or re-specifies
// it (waiting for the draw being made if that has it bound and it is re-specified), so the thread never binds a name
// the main thread has deleted, nor one made again since under the same name, nor an object being written.
// A program's uniforms are written on the main thread while it is the main context's current one (ES 3.0 writes no
// other program's), and the driver reads them on the thread while the draw binding it is made: the thread binds no
// program the main thread has claimed as current, and the main thread claiming one waits until the draw being made
// no longer has it bound, so the two never meet in a program's uniform storage.
struct Worker {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Draw> queue;
    std::thread thread;
    void* context = nullptr;
    void* display = nullptr;
    uint64_t generation = 0;
    bool stopping = false;
    bool started = false, running = false;  // the thread reported whether its context is current
    bool held = false;                      // tests keep the thread from taking draws
    bool frontBound = false;                // the front draw's objects are bound on the thread
    // No shared context could be made for this generation of the main context: the scope's draws are queued all the
    // same and made on the main context after each present (MakeOnMainContext), with objects of their own there.
    bool onMain = false;
    uint64_t onMainGeneration = 0;
    ThreadObjects mainObjects;
    bool mainObjectsMade = false;
    int64_t handedOver = 0, drawn = 0, failed = 0, leftOut = 0;
    // Draws queued or being made: the main thread's deletes and writes look no further while it is zero.
    std::atomic<int> pending{0};
    // The program the main thread may be writing: its current one from DriverWarmUpWillUseProgram until it hands a
    // draw over, ends its frame or waits for the thread's draws. Changed under the mutex while anything is pending;
    // the thread reads it only then.
    std::atomic<GLuint> mainProgram{0};
    ~Worker() { StopThread(); }

    void StopThread() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!thread.joinable()) return;
            stopping = true;
        }
        changed.notify_all();
        thread.join();
        ios::DestroySharedGLContext(display, context);
        context = nullptr;
        std::lock_guard<std::mutex> lock(mutex);
        drawn += int64_t(queue.size());  // handed over but never drawn: nothing waits for them any more
        queue.clear();
        pending = 0;
        stopping = started = running = frontBound = false;
        changed.notify_all();
    }

    // Drops the draws queued for the main context; with `deleteObjects`, deletes the objects made for them there
    // while that context is current (otherwise they went with it).
    void EndMainContextMode(bool deleteObjects) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            drawn += int64_t(queue.size());
            queue.clear();
            pending = 0;
            onMain = false;
        }
        changed.notify_all();
        if (mainObjectsMade && deleteObjects && ios::IsMainGLContextCurrent() &&
            ios::MainGLContextGeneration() == onMainGeneration) {
            MainContextState saved;
            saved.Save();
            mainObjects.Delete();
            saved.Restore();
        }
        mainObjects = ThreadObjects{};
        mainObjectsMade = false;
    }

    int MakeOnMainContext(double budgetMilliseconds);

    // Leaves out the queued draws naming the object; with `wait`, also waits until the draw being made no longer has
    // it bound.
    void Release(bool texture, GLuint name, bool wait) {
        if (name == 0 || pending.load() == 0) return;
        auto names = [texture, name](const Draw& d) {
            if (!texture) return d.program == name;
            for (GLuint t : d.texture2D)
                if (t == name) return true;
            return false;
        };
        std::unique_lock<std::mutex> lock(mutex);
        for (size_t i = 0; i < queue.size(); ++i) {
            Draw& d = queue[i];
            const bool bound = i == 0 && frontBound;
            if (bound || d.leftOut || !names(d)) continue;
            d.leftOut = true;
            ++leftOut;
        }
        if (wait) changed.wait(lock, [&] { return queue.empty() || !frontBound || !names(queue.front()); });
    }

    // The main thread is about to make the program current or write its uniforms.
    void ClaimProgram(GLuint program) {
        if (pending.load() == 0) {
            mainProgram.store(program, std::memory_order_relaxed);
            return;
        }
        std::unique_lock<std::mutex> lock(mutex);
        if (mainProgram.load(std::memory_order_relaxed) != program) {
            mainProgram.store(program, std::memory_order_relaxed);
            changed.notify_all();  // a draw of the program claimed before may go now
        }
        if (program == 0) return;
        changed.wait(lock, [&] { return queue.empty() || !frontBound || queue.front().program != program; });
    }

    void Run();
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}

// Sets the thread's target and render states for the draw; false when its target is incomplete.
bool PrepareOnThread(ThreadObjects& objects, const Draw& d) {
    const GLuint framebuffer = objects.TargetFor(d);
    if (framebuffer == 0) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, kTargetSize, kTargetSize);
    ApplyStates(d);
    for (int i = 0; i < kAttributes; ++i) {
        const Attribute& a = d.attributes[i];
        if (!a.enabled) {
            glDisableVertexAttribArray(GLuint(i));
            continue;
        }
        glBindBuffer(GL_ARRAY_BUFFER, objects.vertices[a.group]);
        const void* offset = reinterpret_cast<const void*>(a.offset);
        if (a.integer)
            glVertexAttribIPointer(GLuint(i), a.size, GLenum(a.type), a.stride, offset);
        else
            glVertexAttribPointer(GLuint(i), a.size, GLenum(a.type), GLboolean(a.normalized), a.stride, offset);
        glVertexAttribDivisor(GLuint(i), GLuint(a.divisor));
        glEnableVertexAttribArray(GLuint(i));
    }
    if (d.indexType != 0) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, objects.indices);
    return true;
}

// Binds the main thread's program and textures of the draw (with the worker's mutex held); false when its program is
// not one, which only a delete the main thread did not announce leaves.
bool BindMainObjects(const Draw& d) {
    if (!glIsProgram(d.program)) return false;
    glUseProgram(d.program);
    for (int unit = 0; unit < kUnits; ++unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, glIsTexture(d.texture2D[unit]) ? d.texture2D[unit] : 0);
    }
    return true;
}

void UnbindMainObjects() {
    for (int unit = 0; unit < kUnits; ++unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glUseProgram(0);
}

// Waits until the main thread's commands before the fence have completed (or the thread stops).
void WaitForFence(Worker& w, const Fence& fence) {
    if (fence.sync == nullptr) return;
    constexpr GLuint64 kSlice = 50 * 1000 * 1000;  // ns
    for (;;) {
        const GLenum result = glClientWaitSync(fence.sync, 0, kSlice);
        if (result != GL_TIMEOUT_EXPIRED) return;
        std::lock_guard<std::mutex> lock(w.mutex);
        if (w.stopping) return;
    }
}

void Worker::Run() {
    const bool current = ios::MakeSharedGLContextCurrent(display, context);
    ThreadObjects objects;
    if (current) objects.Make(false);
    {
        std::lock_guard<std::mutex> lock(mutex);
        started = true;
        running = current && glGetError() == GL_NO_ERROR;
    }
    changed.notify_all();
    if (!running) {
        if (current) {
            objects.Delete();
            ios::MakeSharedGLContextCurrent(display, nullptr);
        }
        return;
    }
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return stopping || (!held && !queue.empty()); });
        if (stopping) break;
        // The front stays queued (and its fields unchanged but `leftOut`) while it is made.
        const Draw& d = queue.front();
        lock.unlock();
        WaitForFence(*this, *d.fence);
        bool made = PrepareOnThread(objects, d);
        lock.lock();
        if (stopping) break;
        // Not while the main thread may be writing the program's uniforms: it moves to another program, hands its
        // draw over, ends its frame or waits for the thread's draws soon after.
        if (made && !d.leftOut)
            changed.wait(lock, [&] { return stopping || d.leftOut || mainProgram.load() != d.program; });
        if (stopping) break;
        const bool skipped = d.leftOut;
        if (made && !skipped) {
            made = BindMainObjects(d);
            frontBound = made;
        }
        const bool bound = frontBound;
        lock.unlock();
        if (bound) {
            DrawEmpty(d);
            UnbindMainObjects();
        }
        // The unbinding is done before the main thread is told: a write it waits for comes after it.
        glFlush();
        while (glGetError() != GL_NO_ERROR) made = false;
        lock.lock();
        frontBound = false;
        queue.pop_front();
        --pending;
        ++drawn;
        if (!made && !skipped) ++failed;
        changed.notify_all();
    }
    lock.unlock();
    UnbindMainObjects();
    objects.Delete();
    glFinish();
    ios::MakeSharedGLContextCurrent(display, nullptr);
}

// The draws queued for the main context, made in the order they were handed over until `budgetMilliseconds` have
// passed (at least one is made). The main thread is the only one touching the queue in this mode; the mutex keeps the
// counts' readers' view whole.
int Worker::MakeOnMainContext(double budgetMilliseconds) {
    if (!onMain || pending.load() == 0) return 0;
    if (!ios::IsMainGLContextCurrent()) return 0;  // made at the next present that has it
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (held) return 0;
    }
    if (ios::MainGLContextGeneration() != onMainGeneration) {
        EndMainContextMode(false);  // their objects went with the lost context
        return 0;
    }
    // An error the frame left unread is not one of these draws'.
    while (glGetError() != GL_NO_ERROR) {
    }
    MainContextState saved;
    saved.Save();
    if (!mainObjectsMade) {
        mainObjects.Make(true);
        mainObjectsMade = true;
    }
    glBindVertexArray(mainObjects.vertexArray);
    const auto start = std::chrono::steady_clock::now();
    int made = 0;
    for (;;) {
        Draw d;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (queue.empty()) break;
            const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
            if (made > 0 && spent.count() >= budgetMilliseconds) break;
            d = std::move(queue.front());
            queue.pop_front();
        }
        bool ok = false;
        if (!d.leftOut && PrepareOnThread(mainObjects, d) && BindMainObjects(d)) {
            DrawEmpty(d);
            ok = true;
        }
        // Where the driver carries out the calls on a thread of its own, the draw goes to it before its errors are
        // read: the read would otherwise carry out the calls still held on this thread, and for a warm-up draw those
        // are the shaders' builds, the very work this mode is for. Without such a thread a flush only cuts the
        // driver's frame short.
        if (ios::GLCallsGoThroughDriverThread()) glFlush();
        while (glGetError() != GL_NO_ERROR) ok = false;
        std::lock_guard<std::mutex> lock(mutex);
        --pending;
        ++drawn;
        if (!ok && !d.leftOut) ++failed;
        if (ok) ++made;
    }
    saved.Restore();
    changed.notify_all();
    return made;
}

// Starts the thread for the main context of this generation, or, where no context can share the main one's objects,
// queues the draws for the main context; false when the draws cannot be handed over at all.
bool EnsureWorker() {
    Worker& w = TheWorker();
    const uint64_t generation = ios::MainGLContextGeneration();
    if (w.thread.joinable() && w.generation == generation) return true;
    if (w.onMain && w.onMainGeneration == generation) return true;
    if (w.thread.joinable()) w.StopThread();    // its context shared a lost one's objects
    if (w.onMain) w.EndMainContextMode(false);  // so did the objects made for the draws on the main context
    ios::SetSharedGLContextsStopper(&StopDriverWarmUpThread);
    w.context = ios::CreateSharedGLContext(&w.display);
    bool running = false;
    if (w.context != nullptr) {
        w.generation = generation;
        w.thread = std::thread([&w] { w.Run(); });
        std::unique_lock<std::mutex> lock(w.mutex);
        w.changed.wait(lock, [&w] { return w.started; });
        running = w.running;
    }
    if (!running) {
        if (w.thread.joinable()) w.StopThread();
        if (w.context != nullptr) ios::DestroySharedGLContext(w.display, w.context);
        w.context = nullptr;
        w.onMain = true;
        w.onMainGeneration = generation;
    }
    return true;
}

bool HandOver(GLenum mode, GLenum indexType) {
    Draw d;
    if (!Describe(mode, indexType, &d)) return false;
    Worker& w = TheWorker();
    // Made later on the main context itself, after the commands before it: neither a fence nor fresh texture storage.
    if (!w.onMain) {
        d.fence = std::make_shared<Fence>();
        d.fence->sync = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        if (d.fence->sync == nullptr) return false;
        // The thread waits for it from another context: it must reach the driver.
        glFlush();
        // A draw reads the textures' storage from here: a new image for one goes to a fresh name, whose old one's
        // delete leaves this draw out, rather than into the storage the thread may be drawing with.
        for (GLuint texture : d.texture2D) NoteTextureBoundForDrawingGLES(texture);
    }
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        w.queue.push_back(std::move(d));
        ++w.pending;
        ++w.handedOver;
        // The main thread made no draw of its own with the program: the next write to it claims it again.
        w.mainProgram.store(0, std::memory_order_relaxed);
    }
    w.changed.notify_all();
    return true;
}

int s_ScopeDepth = 0;
decltype(gGL.glDrawElements) s_DrawElements = nullptr;
decltype(gGL.glDrawArrays) s_DrawArrays = nullptr;

void GL_APIENTRY HandOverDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    if (!HandOver(mode, type)) s_DrawElements(mode, count, type, indices);
}
void GL_APIENTRY HandOverDrawArrays(GLenum mode, GLint first, GLsizei count) {
    if (!HandOver(mode, 0)) s_DrawArrays(mode, first, count);
}

// A draw entry someone wraps (a test that records the draws) is left alone: the scope's draws are made at once, through
// the wrapper.
bool DrawEntriesAreTheDrivers() {
    static void* const drawElements = LookupGLESFunction("glDrawElements");
    static void* const drawArrays = LookupGLESFunction("glDrawArrays");
    return reinterpret_cast<void*>(gGL.glDrawElements) == drawElements &&
           reinterpret_cast<void*>(gGL.glDrawArrays) == drawArrays;
}

bool DrawsInBackground() {
    if (!IsGfxDevice() || GetGfxDevice().GetRenderer() != kGfxRendererGLES30) return false;
    if (!DrawEntriesAreTheDrivers()) return false;
    if (!ios::IsMainGLContextCurrent()) return false;
    return EnsureWorker();
}

}  // namespace

DriverWarmUpScope::DriverWarmUpScope() {
    if (s_ScopeDepth > 0) {
        m_Background = true;
        ++s_ScopeDepth;
        return;
    }
    if (!DrawsInBackground()) return;
    m_Background = true;
    ++s_ScopeDepth;
    s_DrawElements = gGL.glDrawElements;
    s_DrawArrays = gGL.glDrawArrays;
    gGL.glDrawElements = &HandOverDrawElements;
    gGL.glDrawArrays = &HandOverDrawArrays;
}

DriverWarmUpScope::~DriverWarmUpScope() {
    if (!m_Background || --s_ScopeDepth > 0) return;
    gGL.glDrawElements = s_DrawElements;
    gGL.glDrawArrays = s_DrawArrays;
}

DriverWarmUpCounts GetDriverWarmUpCounts() {
    Worker& w = TheWorker();
    std::lock_guard<std::mutex> lock(w.mutex);
    return DriverWarmUpCounts{w.handedOver, w.drawn, w.failed, w.leftOut};
}

int64_t WaitForDriverWarmUpDraws() {
    Worker& w = TheWorker();
    if (w.onMain) {
        w.MakeOnMainContext(std::numeric_limits<double>::infinity());
        std::lock_guard<std::mutex> lock(w.mutex);
        return w.drawn;
    }
    std::unique_lock<std::mutex> lock(w.mutex);
    w.mainProgram.store(0, std::memory_order_relaxed);  // a draw of the program current here is made too
    w.changed.notify_all();
    w.changed.wait(lock, [&w] { return w.queue.empty(); });
    return w.drawn;
}

void StopDriverWarmUpThread() {
    Worker& w = TheWorker();
    w.StopThread();
    w.EndMainContextMode(true);  // the next scope asks for a context again
}

int MakeQueuedDriverWarmUpDraws(double budgetMilliseconds) { return TheWorker().MakeOnMainContext(budgetMilliseconds); }

void DriverWarmUpWillDelete(DriverWarmUpObject kind, uint32_t name) {
    TheWorker().Release(kind == DriverWarmUpObject::kTexture, GLuint(name), false);
}

void DriverWarmUpWillRespecify(uint32_t texture) { TheWorker().Release(true, GLuint(texture), true); }

void DriverWarmUpWillUseProgram(uint32_t program) { TheWorker().ClaimProgram(GLuint(program)); }

void HoldDriverWarmUpThreadForTests(bool held) {
    Worker& w = TheWorker();
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        w.held = held;
    }
    w.changed.notify_all();
}
