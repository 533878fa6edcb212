// The OpenGL ES half of the display surfaces: the screen's buffer over the layer's drawable, the
// off-screen target and the multisampled buffer, the shared depth buffer, the engine's records of
// them, and the resolve, discard and scaled copy before a present. Every function runs with the
// surface's context current and restores the previous context afterwards.

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <GLES3/gl3.h>

#include <cstdio>

#include "Classes/DisplayManager.h"
#include "Classes/MorvaAppController.h"
#include "Classes/MorvaEngineDisplay.h"
#include "Classes/MorvaEngineEntry.h"
#include "Classes/Screenshot.h"
#include "platform/ios/Application.h"
#include "platform/ios/EAGL.h"
#include "platform/ios/MainGLContext.h"

namespace {

// InitRenderingGLES sets these three for the whole process, so every display shares them. Until it
// has run with an accepted API they stay false: no multisampled buffer is made, depth is never
// packed with stencil and the discards after the copy are skipped.
bool s_GlesDiscardSupported = false;
bool s_GlesMultisampleSupported = false;
bool s_GlesPackedDepthStencilSupported = false;

// The platform's multisample and discard entries, found at run time (absent on contexts without
// the extensions).
using DiscardFramebufferFn = void (*)(GLenum, GLsizei, const GLenum*);
using RenderbufferStorageMultisampleFn = void (*)(GLenum, GLsizei, GLenum, GLsizei, GLsizei);
using ResolveMultisampleFn = void (*)();

DiscardFramebufferFn GlesDiscardEntry() {
    // The static keeps the first lookup's result for the life of the process. It may be null, so
    // callers test the pointer before calling through it; the two lookups below work the same way.
    static DiscardFramebufferFn fn =
        reinterpret_cast<DiscardFramebufferFn>(eglGetProcAddress("glDiscardFramebufferEXT"));
    return fn;
}
RenderbufferStorageMultisampleFn GlesAppleMultisampleStorageEntry() {
    static RenderbufferStorageMultisampleFn fn =
        reinterpret_cast<RenderbufferStorageMultisampleFn>(eglGetProcAddress("glRenderbufferStorageMultisampleAPPLE"));
    return fn;
}
ResolveMultisampleFn GlesAppleResolveEntry() {
    static ResolveMultisampleFn fn =
        reinterpret_cast<ResolveMultisampleFn>(eglGetProcAddress("glResolveMultisampleFramebufferAPPLE"));
    return fn;
}

// A surface without a context is treated as ES 2. Callers compare the result with 2, so anything
// higher takes the core ES 3 entry points and the rest go through the extension entries.
int ContextAPI(const MorvaDisplaySurfaceGLES* surface) {
    return surface->context != nullptr ? surface->context->API() : ios::kEAGLRenderingAPIOpenGLES2;
}

// A sample count of 0 or 1 means plain rendering. The colour and depth allocations both ask this
// question, so they agree on whether their storage is multisampled.
bool MultisamplingInUse(const MorvaDisplaySurfaceGLES* surface) {
    return s_GlesMultisampleSupported && surface->msaaSamples > 1;
}

// Invalidate on ES 3, discard where the extension exists.
void DiscardAttachmentsGLES(const MorvaDisplaySurfaceGLES* surface, GLenum target, const GLenum* attachments,
                            GLsizei count) {
    // When neither path exists the call does nothing. That is harmless to the picture, because a
    // discard only tells the driver that the contents need not be kept.
    if (ContextAPI(surface) > 2) {
        MORVA_GLES_CHK(glInvalidateFramebuffer(target, count, attachments));
    } else if (DiscardFramebufferFn discard = GlesDiscardEntry()) {
        MORVA_GLES_CHK(discard(target, count, attachments));
    }
}

// Allocates storage for whichever renderbuffer is bound to GL_RENDERBUFFER, so the caller must
// bind its new name first. On ES 2 without the extension entry no storage is allocated.
void RenderbufferStorageMultisampleGLES(const MorvaDisplaySurfaceGLES* surface, GLsizei samples, GLenum format,
                                        GLsizei width, GLsizei height) {
    if (ContextAPI(surface) > 2) {
        MORVA_GLES_CHK(glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height));
    } else if (RenderbufferStorageMultisampleFn storage = GlesAppleMultisampleStorageEntry()) {
        MORVA_GLES_CHK(storage(GL_RENDERBUFFER, samples, format, width, height));
    }
}

}  // namespace

// Reads a single error, and glGetError clears what it returns. An error raised by an earlier
// unchecked GL call is therefore reported at the next checked one. GL_INVALID_ENUM, for example,
// prints as 0x0500.
void CheckGLESError(const char* file, int line) {
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) std::printf("OpenGLES error 0x%04X in %s:%i\n", unsigned(error), file, line);
}

EAGLContextSetCurrentAutoRestore::EAGLContextSetCurrentAutoRestore(ios::EAGLContext* context)
    : m_Old(ios::EAGLContext::CurrentContext()), m_New(context) {
    // Every context stands over the one GL context: when it was current already (the engine took it
    // without naming a context), restoring "none" must not take it away from the engine.
    m_KeepCurrent = m_Old == nullptr && ios::IsMainGLContextCurrent();
    // Nested scopes on one context cost no switch: when CreateSystemRenderingSurfaceGLES calls its
    // Destroy counterpart, the inner scope finds m_Old equal to m_New, and neither its constructor
    // nor its destructor changes anything.
    if (m_Old != m_New) ios::EAGLContext::SetCurrentContext(m_New);
}
EAGLContextSetCurrentAutoRestore::~EAGLContextSetCurrentAutoRestore() {
    // With m_KeepCurrent set, m_New stays current after the scope ends; otherwise the context
    // found at the start comes back, which may be none.
    if (m_Old != m_New && !m_KeepCurrent) ios::EAGLContext::SetCurrentContext(m_Old);
}

ios::EAGLContext* MorvaCreateContext(ios::EAGLContext* shareWith) {
    // A shared context has to use the same API as its partner, so the partner's version is taken;
    // with no partner the new context is ES 2.
    const int api = shareWith != nullptr ? shareWith->API() : ios::kEAGLRenderingAPIOpenGLES2;
    return ios::EAGLContext::Create(api, shareWith);
}

void MorvaSetCurrentContext(ios::EAGLContext* context) { ios::EAGLContext::SetCurrentContext(context); }

// Decides once which optional features the surface functions may use. Any API other than ES 2 or
// ES 3 records an assertion failure and leaves the flags as they were.
void InitRenderingGLES() {
    const int api = MorvaSelectedRenderingAPI();
    if (api != apiOpenGLES2 && api != apiOpenGLES3) {
        ios::RecordAssertionFailure(kDisplayManagerSourcePath, "api == apiOpenGLES2 || api == apiOpenGLES3");
        return;
    }
    // ES 2 offers these features only as extensions, so each is looked up by name. In ES 3 all
    // three belong to the core, and no lookup is needed.
    if (api == apiOpenGLES2) {
        s_GlesDiscardSupported = MorvaHasGLExtension("GL_EXT_discard_framebuffer");
        s_GlesMultisampleSupported = MorvaHasGLExtension("GL_APPLE_framebuffer_multisample");
        s_GlesPackedDepthStencilSupported = MorvaHasGLExtension("GL_OES_packed_depth_stencil");
    } else {
        s_GlesDiscardSupported = s_GlesMultisampleSupported = s_GlesPackedDepthStencilSupported = true;
    }
}

bool MorvaGLESDiscardSupported() { return s_GlesDiscardSupported; }
bool MorvaGLESMultisampleSupported() { return s_GlesMultisampleSupported; }
bool MorvaGLESPackedDepthStencilSupported() { return s_GlesPackedDepthStencilSupported; }

void CreateSystemRenderingSurfaceGLES(MorvaDisplaySurfaceGLES* surface) {
    EAGLContextSetCurrentAutoRestore autorestore(surface->context);
    // Drops the old buffers first, so the function can be called again after a resize without
    // leaking GL names. On a first call the names are 0 and nothing is deleted.
    DestroySystemRenderingSurfaceGLES(surface);
    surface->layer->opaque = true;
    surface->layer->retainedBacking = false;
    // The layer's properties must be set before RenderbufferStorageFromDrawable below, since the
    // drawable's storage is allocated from them.
    surface->layer->colorFormat = surface->use32bitColor ? ios::kEAGLColorFormatRGBA8 : ios::kEAGLColorFormatRGB565;
    // The matching GL format is kept in the record because CreateRenderingSurfaceGLES allocates
    // the multisampled colour buffer with it. That function therefore relies on this one having
    // run first.
    surface->colorFormat = surface->use32bitColor ? GL_RGBA8_OES : GL_RGB565;

    MORVA_GLES_CHK(glGenRenderbuffers(1, &surface->systemColorRB));
    MORVA_GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRB));
    // Storage comes from the layer instead of glRenderbufferStorage, which is what lets this
    // renderbuffer be presented later. It applies to the bound renderbuffer, hence the bind just
    // before.
    surface->context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, surface->layer);
    MORVA_GLES_CHK(glGenFramebuffers(1, &surface->systemFB));
    MORVA_GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->systemFB));
    MORVA_GLES_CHK(
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface->systemColorRB));
}

// This can release depthRB too: when both targetFB and msaaFB are 0, the depth buffer goes with
// the screen's framebuffer. After recreating the system surface in that state,
// CreateSharedDepthbufferGLES has to run again before depth is usable.
void DestroySystemRenderingSurfaceGLES(MorvaDisplaySurfaceGLES* surface) {
    EAGLContextSetCurrentAutoRestore autorestore(surface->context);
    MORVA_GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, 0));
    MORVA_GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    if (surface->systemColorRB != 0) {
        MORVA_GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRB));
        // A null drawable detaches the layer's storage from the renderbuffer before its name is
        // deleted. The call works on the bound renderbuffer, so the bind above has to come first.
        surface->context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, nullptr);
        MORVA_GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, 0));
        MORVA_GLES_CHK(glDeleteRenderbuffers(1, &surface->systemColorRB));
        surface->systemColorRB = 0;
    }
    // Without a target or multisample framebuffer the depth buffer was attached to the screen's.
    if (surface->targetFB == 0 && surface->msaaFB == 0 && surface->depthRB != 0) {
        MORVA_GLES_CHK(glDeleteRenderbuffers(1, &surface->depthRB));
        surface->depthRB = 0;
    }
    if (surface->systemFB != 0) {
        MORVA_GLES_CHK(glDeleteFramebuffers(1, &surface->systemFB));
        surface->systemFB = 0;
    }
}

// Makes zero, one or two extra buffers between the engine and the screen. The names left at 0
// matter as much as those created: depth, engine records and present all read 0 as "this stage is
// absent".
void CreateRenderingSurfaceGLES(MorvaDisplaySurfaceGLES* surface) {
    EAGLContextSetCurrentAutoRestore autorestore(surface->context);
    DestroyRenderingSurfaceGLES(surface);
    // A surface with target 1024x768 on a 2048x1536 screen buffer gets a texture to be scaled up
    // at present. With equal sizes and no texture cache requested, targetFB stays 0 and rendering
    // goes straight to the screen's buffer or the multisampled one.
    const bool needsTarget =
        surface->targetW != surface->systemW || surface->targetH != surface->systemH || surface->useCVTextureCache;
    if (needsTarget) {
        // The video texture cache is not offered headless: the target is always a GL texture.
        MORVA_GLES_CHK(glGenTextures(1, &surface->targetColorTex));
        MORVA_GLES_CHK(glBindTexture(GL_TEXTURE_2D, surface->targetColorTex));
        if (surface->use32bitColor) {
            MORVA_GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(surface->targetW), GLsizei(surface->targetH),
                                        0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
        } else {
            MORVA_GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, GLsizei(surface->targetW), GLsizei(surface->targetH),
                                        0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, nullptr));
        }
        // There are no mipmaps, and the default minifying filter would need them, leaving the
        // texture incomplete and sampled as black. Linear filtering also smooths the scaled copy
        // at present.
        MORVA_GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        MORVA_GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        // Screen sizes are rarely powers of two, and core ES 2 samples such textures only with
        // clamped edges.
        MORVA_GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        MORVA_GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
        MORVA_GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
        MORVA_GLES_CHK(glGenFramebuffers(1, &surface->targetFB));
        MORVA_GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->targetFB));
        MORVA_GLES_CHK(
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->targetColorTex, 0));
    }
    // Independent of the target above, so both can exist: the engine then draws into msaaFB, which
    // is resolved into targetFB, which is scaled onto systemFB. Without a target the resolve goes
    // to systemFB directly.
    if (MultisamplingInUse(surface)) {
        MORVA_GLES_CHK(glGenRenderbuffers(1, &surface->msaaColorRB));
        MORVA_GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->msaaColorRB));
        // The size is the target's, not the screen's, because a multisample resolve cannot scale.
        RenderbufferStorageMultisampleGLES(surface, surface->msaaSamples, surface->colorFormat,
                                           GLsizei(surface->targetW), GLsizei(surface->targetH));
        MORVA_GLES_CHK(glGenFramebuffers(1, &surface->msaaFB));
        MORVA_GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->msaaFB));
        MORVA_GLES_CHK(
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface->msaaColorRB));
    }
}

void DestroyRenderingSurfaceGLES(MorvaDisplaySurfaceGLES* surface) {
    EAGLContextSetCurrentAutoRestore autorestore(surface->context);
    // With cvTextureCacheTexture set, the texture name is only forgotten here, not deleted.
    // Otherwise the surface owns the name and deletes it.
    if (surface->targetColorTex != 0 && surface->cvTextureCacheTexture == nullptr) {
        MORVA_GLES_CHK(glDeleteTextures(1, &surface->targetColorTex));
    }
    surface->targetColorTex = 0;
    surface->cvTextureCacheTexture = nullptr;
    surface->cvPixelBuffer = nullptr;
    surface->cvTextureCache = nullptr;
    if (surface->targetFB != 0) {
        MORVA_GLES_CHK(glDeleteFramebuffers(1, &surface->targetFB));
        // Each name is zeroed once deleted. A second call then does nothing, and the other
        // functions do not take a dead name for a live stage.
        surface->targetFB = 0;
    }
    if (surface->msaaColorRB != 0) {
        MORVA_GLES_CHK(glDeleteRenderbuffers(1, &surface->msaaColorRB));
        surface->msaaColorRB = 0;
    }
    if (surface->msaaFB != 0) {
        MORVA_GLES_CHK(glDeleteFramebuffers(1, &surface->msaaFB));
        surface->msaaFB = 0;
    }
}

// Must run after the system and rendering surfaces are created, since it attaches the depth buffer
// to a framebuffer they made. It is called "shared" with stencil only in the packed format.
void CreateSharedDepthbufferGLES(MorvaDisplaySurfaceGLES* surface) {
    EAGLContextSetCurrentAutoRestore autorestore(surface->context);
    DestroySharedDepthbufferGLES(surface);
    const bool packed = surface->use24bitDepth && s_GlesPackedDepthStencilSupported;
    // With use24bitDepth and packed support the format is 24-bit depth with 8-bit stencil; without
    // packed support it is 24-bit depth alone; with use24bitDepth off it is 16-bit depth. The last
    // two give the framebuffer no stencil buffer.
    surface->depthFormat =
        packed ? GL_DEPTH24_STENCIL8_OES : (surface->use24bitDepth ? GL_DEPTH_COMPONENT24_OES : GL_DEPTH_COMPONENT16);
    MORVA_GLES_CHK(glGenRenderbuffers(1, &surface->depthRB));
    MORVA_GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->depthRB));
    // Attachments of one framebuffer must agree in sample count, or it is incomplete and cannot be
    // drawn to. This test is the same one that decided whether the colour buffer is multisampled.
    if (MultisamplingInUse(surface)) {
        RenderbufferStorageMultisampleGLES(surface, surface->msaaSamples, surface->depthFormat,
                                           GLsizei(surface->targetW), GLsizei(surface->targetH));
    } else {
        MORVA_GLES_CHK(glRenderbufferStorage(GL_RENDERBUFFER, surface->depthFormat, GLsizei(surface->targetW),
                                             GLsizei(surface->targetH)));
    }
    // Depth belongs to the framebuffer the engine draws into: the multisampled one first, then the
    // target, then the screen's. CreateEngineSurfacesGLES picks in the same order, and the two
    // must stay in step.
    const GLuint framebuffer =
        surface->msaaFB != 0 ? surface->msaaFB : (surface->targetFB != 0 ? surface->targetFB : surface->systemFB);
    MORVA_GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
    MORVA_GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface->depthRB));
    // A packed buffer is one renderbuffer attached at two points; without this second attachment,
    // stencil tests would have nothing to work on.
    if (packed) {
        MORVA_GLES_CHK(
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, surface->depthRB));
    }
}

void DestroySharedDepthbufferGLES(MorvaDisplaySurfaceGLES* surface) {
    EAGLContextSetCurrentAutoRestore autorestore(surface->context);
    if (surface->depthRB != 0) {
        MORVA_GLES_CHK(glDeleteRenderbuffers(1, &surface->depthRB));
        surface->depthRB = 0;
    }
}

// Wraps the GL names in the records the engine draws through. It has to run again after any of
// those names changes, because the records are built from the names current at this moment.
void CreateEngineSurfacesGLES(MorvaDisplaySurfaceGLES* surface) {
    EAGLContextSetCurrentAutoRestore autorestore(surface->context);
    const int api = ContextAPI(surface);
    // Just one of targetTex and targetRB is filled in below: a texture when the engine draws
    // straight into the off-screen target, a renderbuffer in the other two cases.
    GLuint targetFB = 0, targetTex = 0, targetRB = 0;
    if (surface->msaaFB != 0) {
        targetFB = surface->msaaFB;
        targetRB = surface->msaaColorRB;
    } else if (surface->targetFB != 0) {
        targetFB = surface->targetFB;
        targetTex = surface->targetColorTex;
    } else {
        targetFB = surface->systemFB;
        targetRB = surface->systemColorRB;
    }
    const int samples = surface->msaaSamples;
    // The previous handle is passed in and the returned one stored over it, so the record must
    // hold null or a live handle on entry.
    surface->renderColorBuffer =
        CreateDisplayColorSurface(api, surface->renderColorBuffer, targetTex, targetRB, int(surface->targetW),
                                  int(surface->targetH), surface->use32bitColor != 0, samples, true);
    surface->renderDepthBuffer =
        CreateDisplayDepthSurface(api, surface->renderDepthBuffer, 0, surface->depthRB, int(surface->targetW),
                                  int(surface->targetH), surface->use24bitDepth != 0, samples, true);
    BindDisplaySurfaces(api, surface->renderColorBuffer, surface->renderDepthBuffer, targetFB);

    // The screen's buffer needs records of its own only when the engine draws elsewhere. Its depth
    // record has neither texture nor renderbuffer, as depth stays with the drawing framebuffer.
    if (surface->msaaFB != 0 || surface->targetFB != 0) {
        surface->systemColorBuffer =
            CreateDisplayColorSurface(api, surface->systemColorBuffer, 0, surface->systemColorRB, int(surface->systemW),
                                      int(surface->systemH), surface->use32bitColor != 0, 1, true);
        surface->systemDepthBuffer =
            CreateDisplayDepthSurface(api, surface->systemDepthBuffer, 0, 0, int(surface->systemW),
                                      int(surface->systemH), surface->use24bitDepth != 0, 1, true);
        BindDisplaySurfaces(api, surface->systemColorBuffer, surface->systemDepthBuffer, surface->systemFB);
    } else {
        // When the render records already describe the screen's buffer, leftover system records
        // from an earlier layout are destroyed and nulled.
        DestroyDisplayColorSurface(api, surface->systemColorBuffer);
        DestroyDisplayDepthSurface(api, surface->systemDepthBuffer);
        surface->systemColorBuffer = surface->systemDepthBuffer = nullptr;
    }
}

void DestroyEngineSurfacesGLES(MorvaDisplaySurfaceGLES* surface) {
    const int api = ContextAPI(surface);
    DestroyDisplayColorSurface(api, surface->renderColorBuffer);
    DestroyDisplayDepthSurface(api, surface->renderDepthBuffer);
    DestroyDisplayColorSurface(api, surface->systemColorBuffer);
    DestroyDisplayDepthSurface(api, surface->systemDepthBuffer);
    // Nulled handles let CreateEngineSurfacesGLES start afresh and keep a second call from
    // destroying the old records again.
    surface->renderColorBuffer = surface->renderDepthBuffer = nullptr;
    surface->systemColorBuffer = surface->systemDepthBuffer = nullptr;
}

// The order is fixed: resolve, screenshot, plugin callback, scaled copy, discard. Each step reads
// pixels that the one before produced, and discarding earlier would throw away contents still
// needed.
void PreparePresentGLES(MorvaDisplaySurfaceGLES* surface) {
    EAGLContextSetCurrentAutoRestore autorestore(surface->context);
    const int api = ContextAPI(surface);
    // The frame's calls go to the driver before the first error read: a driver carrying them out on a thread of its
    // own (docs/platform.md) otherwise runs those it still holds on this thread to answer the read.
    MORVA_GLES_CHK(glFlush());
    ios::NoteGLCallsHandedOver();
    if (surface->msaaSamples >= 2 && s_GlesMultisampleSupported && surface->msaaFB != 0) {
        const GLuint drawFB = surface->targetFB != 0 ? surface->targetFB : surface->systemFB;
        const GLenum depthStencil[] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        if (api > 2) {
            MORVA_GLES_CHK(glBindFramebuffer(GL_READ_FRAMEBUFFER, surface->msaaFB));
            MORVA_GLES_CHK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFB));
            // The resolve copies colour alone, so depth and stencil can be dropped before it. This
            // spares tile-based GPUs from writing them out to memory.
            DiscardAttachmentsGLES(surface, GL_READ_FRAMEBUFFER, depthStencil, 2);
            const GLint w = GLint(surface->targetW), h = GLint(surface->targetH);
            // Source and destination rectangles are identical because ES 3 rejects a multisampled
            // blit that moves or scales. A change of size is left to the texture copy further
            // down.
            MORVA_GLES_CHK(glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST));
        } else {
            // Apple's resolve takes no arguments: it works from the framebuffers bound to these
            // two targets, so both binds must come before it.
            MORVA_GLES_CHK(glBindFramebuffer(GL_READ_FRAMEBUFFER_APPLE, surface->msaaFB));
            MORVA_GLES_CHK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER_APPLE, drawFB));
            DiscardAttachmentsGLES(surface, GL_READ_FRAMEBUFFER_APPLE, depthStencil, 2);
            if (ResolveMultisampleFn resolve = GlesAppleResolveEntry()) MORVA_GLES_CHK(resolve());
        }
    }

    // Taken after the resolve, because a multisampled framebuffer cannot be read back directly,
    // and before the scaled copy, so with a target bound the picture has the target's size.
    if (surface->allowScreenshot && IsScreenshotPending()) {
        MORVA_GLES_CHK(
            glBindFramebuffer(GL_FRAMEBUFFER, surface->targetFB != 0 ? surface->targetFB : surface->systemFB));
        CaptureScreenshot();
    }

    CallRenderPluginFrameResolved();

    if (surface->targetColorTex != 0) {
        // The copy goes through the engine's device functions, so it runs in the main display's
        // context. This inner scope ends with the block, and the discards below are back in the
        // surface's own context.
        EAGLContextSetCurrentAutoRestore mainContext(MorvaMainContext());
        // CreateEngineSurfacesGLES makes both records whenever a target exists. If either is
        // absent, the failure is recorded and the copy is skipped, leaving the screen's buffer
        // without this frame.
        if (surface->systemColorBuffer == nullptr || surface->systemDepthBuffer == nullptr) {
            ios::RecordAssertionFailure(kDisplayManagerSourcePath,
                                        "surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
        } else {
            SetDisplayBackBuffer(api, surface->systemColorBuffer, surface->systemDepthBuffer);
            BlitDisplayTexture(surface->targetColorTex, int(surface->targetW), int(surface->targetH),
                               int(surface->systemW), int(surface->systemH));
        }
    }

    if (s_GlesDiscardSupported) {
        const GLenum all[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        const GLenum depthStencil[] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        // By now the multisampled and target pixels have been copied onward, so their colour can
        // go along with depth and stencil.
        if (surface->msaaFB != 0) {
            MORVA_GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->msaaFB));
            DiscardAttachmentsGLES(surface, GL_FRAMEBUFFER, all, 3);
        }
        if (surface->targetFB != 0) {
            MORVA_GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->targetFB));
            DiscardAttachmentsGLES(surface, GL_FRAMEBUFFER, all, 3);
        }
        MORVA_GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->systemFB));
        // Only depth and stencil are dropped here: the screen buffer's colour is what PresentGLES
        // is about to show.
        DiscardAttachmentsGLES(surface, GL_FRAMEBUFFER, depthStencil, 2);
    }
}

void PresentGLES(MorvaDisplaySurfaceGLES* surface) {
    // A surface without a context or screen buffer has nothing to show. The test precedes the
    // scope object so that a null context is never made current.
    if (surface->context == nullptr || surface->systemColorRB == 0) return;
    EAGLContextSetCurrentAutoRestore autorestore(surface->context);
    // PresentRenderbuffer shows whatever is bound to GL_RENDERBUFFER, so the screen's colour
    // buffer must be bound first; depth creation, for one, leaves another bound.
    MORVA_GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRB));
    surface->context->PresentRenderbuffer(GL_RENDERBUFFER);
}
