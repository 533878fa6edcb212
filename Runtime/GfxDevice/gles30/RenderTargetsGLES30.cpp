// The ES 3 device's render targets: surfaces made and destroyed, sets of them bound through the
// framebuffer cache at once, resolves and grabs by blits, discards as invalidations, depth copies and
// read-back of the current target.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"
#include "Runtime/GfxDevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/gles30/RenderSurfaceGLES30.h"
#include "Runtime/GfxDevice/gles30/TextureFormatsGLES30.h"
#include "Runtime/Textures/Image.h"

namespace {

// The cast is unchecked: a null handle stays null, and any other handle must point to one of the
// GLES30 surface types, since nothing here tests its kind.
RenderSurfaceGLES30* AsSurfaceGLES30(RenderSurfaceHandle handle) { return static_cast<RenderSurfaceGLES30*>(handle); }

// CaptureScreenshot reads pixels as GL_RGBA with GL_UNSIGNED_BYTE, a pair GL ES accepts for
// normalized fixed-point colour buffers. Float and integer formats need another type, so they fall
// to the default and the capture is refused before any read.
bool IsScreenshotFormatGLES30(uint32_t format) {
    switch (format) {
        case GL_RGB8:
        case GL_RGBA4:
        case GL_RGB5_A1:
        case GL_RGBA8:
        case GL_RGB10_A2:
        case GL_R8:
        case GL_RG8:
        case GL_SRGB8:
        case GL_SRGB8_ALPHA8:
        case GL_RGB565:
            return true;
        default:
            return false;
    }
}

// Used when no framebuffer record is current, so there is no surface whose sample count could be
// looked up and the context has to be asked. A reported sample count of 1 still counts as not
// multisampled.
bool BoundFramebufferIsMultisampledGLES30() {
    GLint sampleBuffers = 0, samples = 0;
    gGL.glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    if (sampleBuffers > 0) return true;
    gGL.glGetIntegerv(GL_SAMPLES, &samples);
    return samples >= 2;
}

}  // namespace

// The cache is made on first use, so callers get a valid reference at any time. Code that must not
// create one, such as DestroyRenderSurface, tests the pointer in the state instead.
FramebufferCacheGLES30& GetFramebufferCacheGLES30(GlesDeviceStateES3& state) {
    if (state.framebufferCache == nullptr) state.framebufferCache = new FramebufferCacheGLES30();
    return *state.framebufferCache;
}

FramebufferCacheGLES30& GfxDeviceGLES30::GetFramebufferCache() { return GetFramebufferCacheGLES30(m_State); }

FramebufferCacheGLES30* GetRealFramebufferCacheGLES30() {
    GfxDeviceGLES30* device = GetActiveGfxDeviceGLES30();
    return device != nullptr ? &device->GetFramebufferCache() : nullptr;
}

void SetBackBufferFramebufferGLES30(FramebufferGLES30* framebuffer) {
    GfxDeviceGLES30* device = GetActiveGfxDeviceGLES30();
    if (device == nullptr) return;
    GlesDeviceStateES3& state = device->GetState();
    // A record that goes while current leaves no dangling pointer behind.
    if (framebuffer == nullptr && state.currentFramebuffer == state.backBufferFramebuffer)
        state.currentFramebuffer = nullptr;
    // Stored last, because the test above compares the current record with the old back-buffer
    // record.
    state.backBufferFramebuffer = framebuffer;
}

// A texture is used only when there is a texture ID and fewer than 2 samples; a multisampled
// target becomes a renderbuffer even if it has an ID. With textureID 12 and samples 4 the result
// is a renderbuffer. A dimension other than 2 or 4 gives null, which callers must expect.
RenderSurfaceHandle GfxDeviceGLES30::CreateRenderColorSurface(int textureID, int width, int height, int samples,
                                                              int dimension, int format, uint32_t createFlags) {
    // A dummy carries a size but its attach methods do nothing, so it can fill a slot in a key
    // without adding an attachment.
    if (createFlags & 0x40u) return new DummyRenderSurfaceGLES30(width, height);
    uint32_t glFormat = (createFlags & 0x4u) ? uint32_t(GL_SRGB8_ALPHA8) : GetRenderTextureFormatGLES30(format);
    RenderSurfaceGLES30* surface = nullptr;
    if (textureID != 0 && samples < 2) {
        if (dimension == 4)
            surface = new RenderTextureCubeGLES30(textureID, glFormat, width, height);
        else if (dimension == 2)
            surface = new RenderTexture2DGLES30(textureID, glFormat, width, height);
    } else {
        // The sample count is held between 1 and the device limit, and a limit below 1 counts as
        // 1. With a limit of 4, a request for 0 gives 1 and a request for 8 gives 4.
        int count = std::min(std::max(samples, 1), std::max(GetGLESCaps().gles.maxSamples, 1));
        if (dimension == 4)
            surface = new RenderBufferCubeGLES30(glFormat, width, height, count);
        else if (dimension == 2)
            surface = new RenderBufferGLES30(glFormat, width, height, count, 0);
    }
    if (surface != nullptr) surface->isColor = 1;
    return surface;
}

// Follows the same texture-or-renderbuffer choice as the colour version. Shadow maps differ in two
// ways: their format comes from a separate table, and their texture is set up for depth
// comparison.
RenderSurfaceHandle GfxDeviceGLES30::CreateRenderDepthSurface(int textureID, int width, int height, int samples,
                                                              int dimension, int depthFormat, uint32_t createFlags) {
    if (depthFormat == 0 || (createFlags & 0x40u)) return new DummyRenderSurfaceGLES30(width, height);
    const bool shadowMap = (createFlags & 0x8u) != 0;
    uint32_t glFormat = shadowMap ? GetShadowDepthFormatGLES30(depthFormat) : GetDepthFormatGLES30(depthFormat);
    if (textureID != 0 && samples < 2) {
        if (shadowMap) {
            GLenum target = 0;
            RenderSurfaceGLES30* surface = nullptr;
            if (dimension == 4) {
                surface = new RenderTextureCubeGLES30(textureID, glFormat, width, height);
                target = GL_TEXTURE_CUBE_MAP;
            } else if (dimension == 2) {
                surface = new RenderTexture2DGLES30(textureID, glFormat, width, height);
                target = GL_TEXTURE_2D;
            } else {
                return nullptr;
            }
            // glTexParameteri changes whichever texture is bound to the target, so these calls
            // rely on the constructor having just left the new texture bound; keep them right
            // after it. With this mode a shader lookup returns a comparison result: a reference of
            // 0.4 against a stored depth of 0.5 passes GL_LEQUAL and gives 1.
            gGL.glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            gGL.glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            return surface;
        }
        if (dimension == 4) return new RenderTextureCubeGLES30(textureID, glFormat, width, height);
        if (dimension == 2) return new RenderTexture2DGLES30(textureID, glFormat, width, height);
        return nullptr;
    }
    int count = std::min(std::max(samples, 1), std::max(GetGLESCaps().gles.maxSamples, 1));
    if (dimension == 4) return new RenderBufferCubeGLES30(glFormat, width, height, count);
    if (dimension == 2) return new RenderBufferGLES30(glFormat, width, height, count, 0);
    return nullptr;
}

// The order matters because framebuffer records hold raw surface pointers in their keys. First the
// device moves off a framebuffer that uses the surface, then the cached framebuffers using it are
// dropped, and only then is the surface deleted.
void GfxDeviceGLES30::DestroyRenderSurface(RenderSurfaceHandle handle) {
    RenderSurfaceGLES30* surface = AsSurfaceGLES30(handle);
    if (surface == nullptr) return;
    GlesDeviceStateES3& s = m_State;
    if (s.currentFramebuffer != nullptr && FramebufferUsesSurface(s.currentFramebuffer, surface)) {
        MakeBackBufferCurrent();
        // The back buffer's own record may be the one going: then framebuffer 0 stands for it.
        if (FramebufferUsesSurface(s.currentFramebuffer, surface)) s.currentFramebuffer = nullptr;
    }
    if (s.framebufferCache != nullptr) DropFramebuffersUsingSurface(*s.framebufferCache, surface);
    delete surface;
}

// Binds a whole set of surfaces at once. The back-buffer pair takes its own path through
// MakeBackBufferCurrent; any other set becomes a cache key. A count of 0 is valid and gives a
// depth-only target, and counts above 4 are cut to 4 because the key has four colour slots.
void GfxDeviceGLES30::SetRenderTargets(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int,
                                       int face) {
    GlesDeviceStateES3& s = m_State;
    count = std::max(0, std::min(count, 4));
    // The count is tested first so that colors is not read when there are no colour targets.
    if (count > 0 && colors[0] == m_BackBufferColor && depth == m_BackBufferDepth) {
        // A null current record is not taken as a match even when the back-buffer record is null
        // too, so the bind still happens in that case.
        if (s.currentFramebuffer == s.backBufferFramebuffer && s.currentFramebuffer != nullptr) return;
        MakeBackBufferCurrent();
    } else {
        FramebufferKeyGLES30 key;
        key.count = count;
        for (int i = 0; i < count; ++i) key.color[i] = AsSurfaceGLES30(colors[i]);
        key.depth = AsSurfaceGLES30(depth);
        key.face = face;
        // -1 asks the cache to make and check a GL framebuffer if the key is new. Equal keys give
        // the same record, so comparing pointers below is enough to spot a repeated set.
        FramebufferGLES30* framebuffer = GetOrCreateFramebufferGLES30(GetFramebufferCache(), key, -1);
        if (framebuffer == s.currentFramebuffer) return;
        BindFramebufferGLES30(framebuffer);
        s.currentFramebuffer = framebuffer;
    }
    // Reached only after a real switch; both early returns for an unchanged target leave the count
    // alone.
    ++GetRealGfxDevice().GetFrameStats().renderTargetChanges;
}

// The source is found by its slot in the current framebuffer, so the resolve has to happen while
// the source is still the render target. The destination gets a cached framebuffer of its own,
// with no depth.
void GfxDeviceGLES30::ResolveColorSurface(RenderSurfaceHandle sourceHandle, RenderSurfaceHandle destinationHandle) {
    GlesDeviceStateES3& s = m_State;
    RenderSurfaceGLES30* source = AsSurfaceGLES30(sourceHandle);
    RenderSurfaceGLES30* destination = AsSurfaceGLES30(destinationHandle);
    if (destination == nullptr) return;
    // The read buffer comes from the current framebuffer: without one, or with the source not in it,
    // a blit would copy nothing useful.
    int index = -1;
    if (s.currentFramebuffer != nullptr) {
        int n = std::min(s.currentFramebuffer->key.count, 4);
        for (int i = 0; i < n && index < 0; ++i)
            if (s.currentFramebuffer->key.color[i] == source) index = i;
    }
    if (index < 0) {
        WarningString("ResolveColorSurface: the source is not attached to the current render target");
        return;
    }
    FramebufferKeyGLES30 key;
    key.count = 1;
    key.color[0] = destination;
    FramebufferGLES30* target = GetOrCreateFramebufferGLES30(GetFramebufferCache(), key, -1);
    const int w = destination->width, h = destination->height;
    GLint savedReadBuffer = GL_COLOR_ATTACHMENT0;
    // The read buffer is state of the bound read framebuffer, so it is saved before the bindings
    // change and put back after the current framebuffer is bound again.
    gGL.glGetIntegerv(GL_READ_BUFFER, &savedReadBuffer);
    gGL.glBindFramebuffer(GL_READ_FRAMEBUFFER, s.currentFramebuffer->name);
    gGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target->name);
    gGL3.glReadBuffer(GLenum(GL_COLOR_ATTACHMENT0 + index));
    // Both rectangles are the destination's size at the origin: a multisample resolve in ES 3.0
    // allows neither scaling nor an offset.
    gGL3.glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, s.currentFramebuffer->name);
    gGL3.glReadBuffer(GLenum(savedReadBuffer));
}

// A surface attached to the current framebuffer is invalidated at once. Any other surface only
// gets bit 0 of its loadFlags set, and the discard is carried out when a framebuffer using it is
// next bound.
void GfxDeviceGLES30::DiscardContents(RenderSurfaceHandle handle) {
    RenderSurfaceGLES30* surface = AsSurfaceGLES30(handle);
    if (surface == nullptr) return;
    FramebufferGLES30* current = m_State.currentFramebuffer;
    if (current != nullptr) {
        // Room for the worst case: four colour slots plus one combined depth and stencil entry.
        GLenum attachments[5];
        int n = 0;
        for (int j = 0; j < std::min(current->key.count, 4); ++j)
            if (current->key.color[j] == surface) attachments[n++] = GLenum(GL_COLOR_ATTACHMENT0 + j);
        if (current->key.depth == surface) attachments[n++] = GL_DEPTH_STENCIL_ATTACHMENT;
        if (n > 0) {
            gGL3.glInvalidateFramebuffer(GL_FRAMEBUFFER, n, attachments);
            return;
        }
    }
    surface->loadFlags |= 1u;
}

// Copies the current framebuffer's depth into the given depth surface. The copy has that surface's
// size, and stencil is left out because the blit mask names only depth.
void GfxDeviceGLES30::ResolveDepthIntoTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle depthHandle) {
    GlesDeviceStateES3& s = m_State;
    RenderSurfaceGLES30* depth = AsSurfaceGLES30(depthHandle);
    if (depth == nullptr) return;
    if (s.currentFramebuffer == nullptr) {
        WarningString("ResolveDepthIntoTexture: no render target is current");
        return;
    }
    FramebufferKeyGLES30 key;
    key.count = 1;
    key.color[0] = AsSurfaceGLES30(colorHandle);
    key.depth = depth;
    FramebufferGLES30* target = GetOrCreateFramebufferGLES30(GetFramebufferCache(), key, -1);
    const int w = depth->width, h = depth->height;
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, target->name);
    // This sets the read buffer of the target, which is bound for both reading and drawing at this
    // moment. The source's read buffer stays as it was, as the next line replaces only the read
    // binding.
    gGL3.glReadBuffer(GL_NONE);
    gGL.glBindFramebuffer(GL_READ_FRAMEBUFFER, s.currentFramebuffer->name);
    gGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target->name);
    // GL requires GL_NEAREST for depth blits, and the depth formats of the two sides must match.
    gGL3.glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, s.currentFramebuffer->name);
}

// Null can mean that no record is current, that the index is outside the key's count, or that the
// slot is empty. With a count of 2, only indices 0 and 1 reach the key.
RenderSurfaceHandle GfxDeviceGLES30::GetActiveRenderColorSurface(int index) {
    FramebufferGLES30* current = m_State.currentFramebuffer;
    if (current == nullptr || index < 0 || index >= std::min(current->key.count, 4)) return nullptr;
    return current->key.color[index];
}

RenderSurfaceHandle GfxDeviceGLES30::GetActiveRenderDepthSurface() {
    return m_State.currentFramebuffer != nullptr ? m_State.currentFramebuffer->key.depth : nullptr;
}

namespace {
// The surface whose size the bound framebuffer has: its first colour attachment, else its depth (a shadow map's
// target). Framebuffer 0 with no record of its surfaces has none, and its size reads as 0.
const RenderSurfaceBase* CurrentTargetSurface(const FramebufferGLES30* current) {
    if (current == nullptr) return nullptr;
    const int first = FirstColorAttachmentIndex(current);
    return first >= 0 ? static_cast<const RenderSurfaceBase*>(current->key.color[first]) : current->key.depth;
}
}  // namespace

// The bound target's size in pixels, so that a clear over its whole viewport is the driver's clear and not a quad.
int GfxDeviceGLES30::GetCurrentTargetWidth() {
    const RenderSurfaceBase* surface = CurrentTargetSurface(m_State.currentFramebuffer);
    return surface != nullptr ? surface->width : 0;
}

int GfxDeviceGLES30::GetCurrentTargetHeight() {
    const RenderSurfaceBase* surface = CurrentTargetSurface(m_State.currentFramebuffer);
    return surface != nullptr ? surface->height : 0;
}

// --- Read-back -------------------------------------------------------------------------------------------

bool GfxDeviceGLES30::CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba) {
    // There are three ways to the pixels: through the current record, through a resolve of a
    // multisampled framebuffer that has no record, or straight from the bound framebuffer. The
    // caller's buffer must hold width * height * 4 bytes, and rows are written without padding.
    GlesDeviceStateES3& s = m_State;
    gGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (FramebufferGLES30* current = s.currentFramebuffer) {
        int i = FirstColorAttachmentIndex(current);
        RenderSurfaceGLES30* attachment = i >= 0 ? current->key.color[i] : nullptr;
        // A depth-only target has no colour attachment and is refused here as well.
        if (attachment == nullptr || !IsScreenshotFormatGLES30(attachment->internalFormat)) {
            ErrorString("Active FBO is not compatible with screenshots");
            return false;
        }
        // glReadPixels fails on a multisampled framebuffer, so the samples are first resolved into
        // a single-sampled readback framebuffer of the same format, as a resolve requires.
        if (attachment->samples >= 2) {
            FramebufferGLES30* temp = GetReadbackFramebufferGLES30(GetFramebufferCache(), attachment->internalFormat, 0,
                                                                   attachment->width, attachment->height);
            const GLenum buffer = GL_COLOR_ATTACHMENT0;
            // Only the draw binding moves to the temporary framebuffer; the current one stays
            // bound for reading and is the source of the blit.
            gGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, temp->name);
            gGL3.glDrawBuffers(1, &buffer);
            gGL3.glReadBuffer(GLenum(GL_COLOR_ATTACHMENT0 + i));
            // The blit starts at 0,0 so that pixels keep their coordinates in the copy. With x 10
            // and width 100 it covers columns 0 to 110, and the read below can still start at 10.
            gGL3.glBlitFramebuffer(0, 0, x + width, y + height, 0, 0, x + width, y + height, GL_COLOR_BUFFER_BIT,
                                   GL_NEAREST);
            gGL.glBindFramebuffer(GL_READ_FRAMEBUFFER, temp->name);
            gGL3.glReadBuffer(GL_COLOR_ATTACHMENT0);
            gGL.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            // Puts back both bindings and the draw buffers, which rendering after the capture
            // depends on.
            BindFramebufferGLES30(current);
            gGL3.glReadBuffer(GLenum(GL_COLOR_ATTACHMENT0 + i));
            return true;
        }
        gGL3.glReadBuffer(GLenum(GL_COLOR_ATTACHMENT0 + i));
        gGL.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return true;
    }
    if (BoundFramebufferIsMultisampledGLES30()) {
        // No surface gives a size here, so the temporary buffer reaches just to the far corner of
        // the rectangle: x 10, y 20 and 100 by 50 pixels need 110 by 70.
        FramebufferGLES30* temp =
            GetReadbackFramebufferGLES30(GetFramebufferCache(), GetBackBufferFormatGLES30(), 0, x + width, y + height);
        const GLenum buffer = GL_COLOR_ATTACHMENT0;
        gGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, temp->name);
        gGL3.glDrawBuffers(1, &buffer);
        gGL3.glReadBuffer(GL_COLOR_ATTACHMENT0);
        gGL3.glBlitFramebuffer(0, 0, x + width, y + height, 0, 0, x + width, y + height, GL_COLOR_BUFFER_BIT,
                               GL_NEAREST);
        gGL.glBindFramebuffer(GL_READ_FRAMEBUFFER, temp->name);
        gGL3.glReadBuffer(GL_COLOR_ATTACHMENT0);
        gGL.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        BindBackBufferFramebufferGLES30();
        gGL3.glReadBuffer(GL_COLOR_ATTACHMENT0);
        return true;
    }
    gGL.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return true;
}

bool GfxDeviceGLES30::ReadbackImage(ImageReference& image, int x, int y, int width, int height, int destX, int destY) {
    // The rectangle is clipped to the destination image instead of written past it.
    if (destX < 0) {
        // Cutting the left edge moves the source along with it. With destX -3, x 5 and width 10,
        // the result is destX 0, x 8 and width 7.
        x -= destX;
        width += destX;
        destX = 0;
    }
    if (destY < 0) {
        y -= destY;
        height += destY;
        destY = 0;
    }
    // The far edges are cut to the image: in an image 64 wide, destX 60 leaves at most 4 columns.
    // A rectangle wholly outside ends at zero or less and returns false below.
    width = std::min(width, image.GetWidth() - destX);
    height = std::min(height, image.GetHeight() - destY);
    if (width <= 0 || height <= 0 || !image.IsValidImage()) return false;
    // The capture writes tightly packed RGBA rows, so it can go straight into the image only when
    // the image has that format and its rows are exactly as long as the rectangle's. Otherwise the
    // pixels pass through a temporary buffer.
    if (image.GetFormat() == kTexFormatRGBA32 && destX == 0 && image.GetRowBytes() == width * 4)
        return CaptureScreenshot(x, y, width, height, image.GetRowPtr(destY));
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 0);
    bool captured = CaptureScreenshot(x, y, width, height, pixels.data());
    // On this path a failed capture leaves the image untouched.
    if (captured) {
        ImageReference source(width, height, width * 4, kTexFormatRGBA32, pixels.data());
        BlitImageAtPosition(image, destX, destY, source);
    }
    return captured;
}

void GfxDeviceGLES30::GrabIntoRenderTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle, int x, int y,
                                            int width, int height) {
    GlesDeviceStateES3& s = m_State;
    RenderSurfaceGLES30* color = AsSurfaceGLES30(colorHandle);
    if (color == nullptr) return;
    if (color->samples >= 2) {
        ErrorString("GrabIntoRenderTexture(): Grabbing to MSAA RenderSurfaces is not supported");
        return;
    }
    FramebufferGLES30* current = s.currentFramebuffer;
    const int first = FirstColorAttachmentIndex(current);
    RenderSurfaceGLES30* sourceSurface = first >= 0 ? current->key.color[first] : nullptr;
    // With a current record the answer comes from its first colour surface; without one the
    // context is asked.
    bool sourceMSAA = current != nullptr ? (sourceSurface != nullptr && sourceSurface->samples > 1)
                                         : BoundFramebufferIsMultisampledGLES30();
    if (color->kind == kSurfaceTexture2DGLES30 && current == nullptr && !sourceMSAA) {
        // glCopyTexSubImage2D writes to the texture bound on the active unit, so the target is
        // bound to unit 0 and that unit is then selected. This shortcut copies from the bound
        // framebuffer without a blit, and multisampled sources are kept out because GL does not
        // allow the copy from them.
        GetRealGfxDevice().SetTexture(kShaderFragment, 0, 0, color->textureID, 2, INFINITY);
        SelectTextureUnitGLES30(0);
        gGL.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
        return;
    }
    FramebufferKeyGLES30 key;
    key.count = 1;
    key.color[0] = color;
    FramebufferGLES30* destination = GetOrCreateFramebufferGLES30(GetFramebufferCache(), key, -1);
    uint32_t sourceFormat;
    GLenum readBuffer = GL_COLOR_ATTACHMENT0;
    int sw, sh;
    if (current != nullptr && sourceSurface != nullptr) {
        sourceFormat = sourceSurface->internalFormat;
        readBuffer = GLenum(GL_COLOR_ATTACHMENT0 + first);
        sw = sourceSurface->width;
        sh = sourceSurface->height;
    } else {
        sourceFormat = GetBackBufferFormatGLES30();
        // Without a surface to measure, the copied area runs from the origin to the far corner of
        // the rectangle.
        sw = x + width;
        sh = y + height;
    }
    const GLenum drawBuffer = GL_COLOR_ATTACHMENT0;
    // One blit will do when the formats match and the rectangle starts at the origin, since source
    // and destination rectangles are then equal and the blit may also resolve samples.
    if (sourceFormat == color->internalFormat && x == 0 && y == 0) {
        gGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination->name);
        gGL3.glDrawBuffers(1, &drawBuffer);
        gGL3.glReadBuffer(readBuffer);
    } else {
        // Otherwise two blits are used. The first resolves at unchanged coordinates into a buffer
        // of the source's format; the second, now from a single-sampled source, may shift and
        // convert. With x 16, y 8 and 100 by 50 pixels, it moves 16,8 to 116,58 onto 0,0 to
        // 100,50.
        FramebufferGLES30* temp = GetReadbackFramebufferGLES30(GetFramebufferCache(), sourceFormat, 0, sw, sh);
        gGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, temp->name);
        // The source is still bound for reading here, so this selects its attachment; the read
        // buffer of the temporary framebuffer is set separately after the bindings change.
        gGL3.glReadBuffer(readBuffer);
        gGL3.glDrawBuffers(1, &drawBuffer);
        gGL3.glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        gGL.glBindFramebuffer(GL_READ_FRAMEBUFFER, temp->name);
        gGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination->name);
        gGL3.glReadBuffer(GL_COLOR_ATTACHMENT0);
        gGL3.glDrawBuffers(1, &drawBuffer);
    }
    gGL3.glBlitFramebuffer(x, y, x + width, y + height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Both paths above leave the destination bound for drawing, so the earlier target is bound
    // again before returning.
    if (current != nullptr)
        BindFramebufferGLES30(current);
    else
        BindBackBufferFramebufferGLES30();
    gGL3.glReadBuffer(GL_COLOR_ATTACHMENT0);
}
