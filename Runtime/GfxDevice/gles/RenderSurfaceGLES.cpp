/*
 * Keeps the render surfaces and render targets of the GL ES 2 path: it makes the textures and
 * renderbuffers behind surfaces, builds framebuffers for sets of them on demand, and binds,
 * clears, discards, resolves and copies them. Setting targets only records a wanted set; applying
 * it later binds the framebuffer, sends viewport and scissor and runs first-use clears. One static
 * state is shared by all functions, and its framebuffer cache is keyed by surface addresses, so a
 * surface must leave the cache before its record is freed.
 */
#include "Runtime/GfxDevice/gles/RenderSurfaceGLES.h"

#include <cmath>
#include <cstring>
#include <map>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/gles/GlesContext.h"
#include "Runtime/Textures/TextureFormat.h"

namespace {

// The one shared state. The back buffer and placeholder records live inside it, so their addresses
// stay valid as keys for the whole run and they must never be deleted.
struct SurfacesGLES {
    // current is what was asked for, applied is what was last bound for drawing, and main is the
    // back buffer pair. Current and applied differ between setting targets and applying them.
    RenderTargetSet current, applied, main;
    // Stand in for a missing colour or depth surface. They own neither texture nor renderbuffer,
    // so attaching skips them, while the set still has a distinct non-null address in that place.
    RenderSurfaceGLES placeholderColor, placeholderDepth;
    RenderSurfaceGLES backbufferColor, backbufferDepth;
    int backbufferFormat = 0;
    bool backbufferKnown = false;
    // False while current waits to be bound; viewport and scissor changes are then only stored.
    bool isApplied = true;
    int viewport[4] = {0, 0, 0, 0};
    int scissor[4] = {0, 0, 0, 0};
    std::map<RenderTargetSet, GLuint> framebuffers;
};

SurfacesGLES& SurfacesGLES2State() {
    static SurfacesGLES s;
    return s;
}

GfxDevice& SurfaceDevice() {
    return gGlesState != nullptr && gGlesState->device != nullptr ? *gGlesState->device : GetRealGfxDevice();
}

// Gives 0 both for a missing surface and for one without a texture, so callers can test the name
// alone.
GLuint SurfaceTextureName(const RenderSurfaceGLES* surface) {
    return surface != nullptr && surface->textureID != 0 ? GLuint(TextureIdMap::QueryNativeTexture(surface->textureID))
                                                         : 0;
}

bool SetHoldsSurface(const RenderTargetSet& set, const RenderSurfaceGLES* surface) {
    for (int i = 0; i < 4; ++i)
        if (set.color[i] == surface) return true;
    return set.depth == surface;
}

// Asks GL rather than the shared state, because resolves and framebuffer creation bind
// framebuffers that the state does not record.
GLuint CurrentFramebufferBinding() {
    GLint bound = 0;
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return GLuint(bound);
}

// Storage becomes single-sampled when the extension entry point or the capability is absent,
// whatever sample count was asked for.
void RenderbufferStorageGLES(int samples, GLenum internal, int width, int height) {
    const GraphicsCaps& caps = GetGLESCaps();
    if (samples > 1 && caps.hasMultisample && gGlesExtensions != nullptr &&
        gGlesExtensions->renderbufferStorageMultisample != nullptr)
        gGlesExtensions->renderbufferStorageMultisample(GL_RENDERBUFFER, samples, internal, width, height);
    else
        gGL.glRenderbufferStorage(GL_RENDERBUFFER, internal, width, height);
}

// Turns the channel sizes of the framebuffer bound at this moment into a render texture format: 5,
// 6, 5, 0 bits give 4, and an unlisted mix gives 0. The answer is kept until backbufferKnown is
// cleared, so the back buffer should be bound when it is first asked.
void ReadBackbufferFormatGLES2() {
    SurfacesGLES& s = SurfacesGLES2State();
    if (s.backbufferKnown) return;
    GLint r = 0, g = 0, b = 0, a = 0;
    gGL.glGetIntegerv(GL_RED_BITS, &r);
    gGL.glGetIntegerv(GL_GREEN_BITS, &g);
    gGL.glGetIntegerv(GL_BLUE_BITS, &b);
    gGL.glGetIntegerv(GL_ALPHA_BITS, &a);
    if (r == 8 && g == 8 && b == 8 && a == 8)
        s.backbufferFormat = 0;
    else if (r == 4 && g == 4 && b == 4 && a == 4)
        s.backbufferFormat = 5;
    else if (r == 5 && g == 5 && b == 5 && a == 1)
        s.backbufferFormat = 6;
    else if (r == 5 && g == 6 && b == 5 && a == 0)
        s.backbufferFormat = 4;
    else
        s.backbufferFormat = 0;
    s.backbufferKnown = true;
}

// Makes a framebuffer, attaches the set's surfaces and leaves it bound. Whoever calls this for
// another purpose than drawing has to put the previous binding back.
GLuint CreateFramebufferForSetGLES2(const RenderTargetSet& set) {
    const GraphicsCaps& caps = GetGLESCaps();
    const GlesExtensionFunctions* ext = gGlesExtensions;
    GLuint framebuffer = 0;
    gGL.glGenFramebuffers(1, &framebuffer);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Becomes true when a multisampled colour attachment requires depth to come from a
    // renderbuffer instead of a texture.
    bool renderbufferDepth = false;
    GLenum attachments[4] = {};
    for (int i = 0; i < set.count && i < 4; ++i) {
        const RenderSurfaceGLES* color = set.color[i];
        GLenum attachment = GLenum(GL_COLOR_ATTACHMENT0 + i);
        GLuint texture = SurfaceTextureName(color);
        // A skipped slot keeps 0, which is GL_NONE, in the attachment list, so outputs written to
        // that index are dropped and the later slots keep their numbers.
        if (color == nullptr || (texture == 0 && color->renderbuffer == 0)) continue;
        attachments[i] = attachment;
        if (texture == 0 || !color->isColor) {
            gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, color->renderbuffer);
            if (color->samples > 1 && !caps.hasMultisampleRenderToTexture) renderbufferDepth = true;
        } else if (color->dimension == 4) {
            // Face 2 becomes POSITIVE_X + 2, the positive Y face. A negative face falls back to
            // positive X and anything above 5 to negative Z, so the target is a valid enum.
            GLenum target = set.cubeFace < 0    ? GL_TEXTURE_CUBE_MAP_POSITIVE_X
                            : set.cubeFace <= 5 ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + set.cubeFace)
                                                : GL_TEXTURE_CUBE_MAP_NEGATIVE_Z;
            gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, target, texture, set.mipLevel);
        } else if (color->samples > 1 && caps.hasMultisampleRenderToTexture && ext != nullptr &&
                   ext->framebufferTexture2DMultisample != nullptr) {
            // The texture stays single-sampled; the driver renders with the surface's sample count
            // and resolves into the texture by itself.
            ext->framebufferTexture2DMultisample(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, set.mipLevel,
                                                 color->samples);
            renderbufferDepth = true;
        } else {
            gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, set.mipLevel);
        }
    }
    // Without this call only the first colour attachment would be written. At most four entries
    // are passed, the size of the list.
    if (caps.hasDrawBuffers && ext != nullptr && ext->drawBuffers != nullptr && set.count > 0)
        ext->drawBuffers(set.count > 4 ? 4 : set.count, attachments);
    const RenderSurfaceGLES* depth = set.depth;
    GLuint depthTexture = SurfaceTextureName(depth);
    if (depth != nullptr && (depthTexture != 0 || depth->renderbuffer != 0)) {
        bool stencil = caps.hasPackedDepthStencil && depth->hasStencil;
        if (depthTexture == 0 || renderbufferDepth) {
            // Depth and stencil share one packed renderbuffer. Name 0 at the stencil point means
            // nothing is attached there.
            gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth->renderbuffer);
            gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                          stencil ? depth->renderbuffer : 0);
        } else {
            // Depth is attached at level 0 even when the colour uses another mip level of its
            // texture.
            gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
            if (caps.stencilInDepthTexture && stencil)
                gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
        }
    }
    // An incomplete framebuffer is only logged. Its name is still returned and then cached, so the
    // message appears once per set, not once per frame.
    GLenum status = gGL.glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        ReportLogFormat(kLogModeError, "RenderTexture: framebuffer is incomplete (status 0x%04x)", unsigned(status));
    return framebuffer;
}

// Reads a pending flag and resets it in the same step, so one request leads to one action. Null
// counts as not pending.
bool TakeSurfaceFlagGLES2(uint8_t* flag) {
    if (flag == nullptr || *flag == 0) return false;
    *flag = 0;
    return true;
}

// Discards before leaving the applied set (afterBind false); first-use clears after binding it.
void RunLoadStoreActionsGLES2(bool afterBind) {
    SurfacesGLES& s = SurfacesGLES2State();
    RenderSurfaceGLES* color = s.applied.color[0];
    RenderSurfaceGLES* depth = s.applied.depth;
    bool colorFlag = false, depthFlag = false;
    if (!afterBind) {
        // Flags are taken before the extension is looked for, so without it they are dropped and
        // do not linger until a later target change.
        colorFlag = TakeSurfaceFlagGLES2(color != nullptr ? &color->discardPending : nullptr);
        depthFlag = TakeSurfaceFlagGLES2(depth != nullptr ? &depth->discardPending : nullptr);
        if (!colorFlag && !depthFlag) return;
        if (gGlesExtensions == nullptr || gGlesExtensions->discardFramebuffer == nullptr) return;
        // Framebuffer 0 takes other names for its buffers than a framebuffer object does. A back
        // buffer drawn through the shell's own framebuffer object therefore needs the attachment
        // names, which is why the real binding is queried.
        bool defaultFramebuffer = color != nullptr && color->isBackbuffer && CurrentFramebufferBinding() == 0;
        GLenum list[3];
        int count = 0;
        if (colorFlag) list[count++] = defaultFramebuffer ? GL_COLOR_EXT : GL_COLOR_ATTACHMENT0;
        if (depthFlag) {
            list[count++] = defaultFramebuffer ? GL_DEPTH_EXT : GL_DEPTH_ATTACHMENT;
            list[count++] = defaultFramebuffer ? GL_STENCIL_EXT : GL_STENCIL_ATTACHMENT;
        }
        gGlesExtensions->discardFramebuffer(GL_FRAMEBUFFER, count, list);
        return;
    }
    // Also taken when first-use clears are switched off, so that a stale request cannot fire
    // later.
    colorFlag = TakeSurfaceFlagGLES2(color != nullptr ? &color->clearPending : nullptr);
    depthFlag = TakeSurfaceFlagGLES2(depth != nullptr ? &depth->clearPending : nullptr);
    if ((!colorFlag && !depthFlag) || !GetGLESCaps().clearRenderTargetsOnFirstUse) return;
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Colour alone gives 1, depth alone 2 + 4 = 6 as stencil is cleared with it, and both together
    // 7.
    uint32_t flags = (colorFlag ? 1u : 0u) | (depthFlag ? 2u | 4u : 0u);
    SurfaceDevice().Clear(flags, black, 1.0f, 0);
}

RenderSurfaceGLES* NewSurfaceRecord(int textureID, int width, int height, int samples, bool isColor) {
    RenderSurfaceGLES* surface = new RenderSurfaceGLES();
    surface->textureID = textureID;
    surface->width = width;
    surface->height = height;
    int maxSamples = GetGLESCaps().gles.maxSamples;
    // With a limit of 4, a request of 0 becomes 1 and a request of 8 becomes 4. A limit below 1
    // counts as unknown and caps nothing.
    surface->samples = samples < 1 ? 1 : (maxSamples >= 1 && samples > maxSamples ? maxSamples : samples);
    surface->isColor = isColor ? 1 : 0;
    return surface;
}

// An ID that already has a GL name keeps it, so storage can be specified again for the same
// texture; otherwise the new name is registered for later lookups.
GLuint TextureNameForSurface(int textureID) {
    GLuint name = GLuint(TextureIdMap::QueryNativeTexture(textureID));
    if (name == 0) {
        gGL.glGenTextures(1, &name);
        TextureIdMap::UpdateTexture(textureID, intptr_t(name));
    }
    return name;
}

}  // namespace

// Orders sets for the framebuffer map, comparing the first member that differs. std::less is used
// as the built-in < gives no dependable order for pointers to unrelated objects. Mip level and
// face take part because each level or face needs its own framebuffer.
bool RenderTargetSet::operator<(const RenderTargetSet& other) const {
    for (int i = 0; i < 4; ++i)
        if (color[i] != other.color[i]) return std::less<const void*>()(color[i], other.color[i]);
    if (depth != other.depth) return std::less<const void*>()(depth, other.depth);
    if (count != other.count) return count < other.count;
    if (mipLevel != other.mipLevel) return mipLevel < other.mipLevel;
    return cubeFace < other.cubeFace;
}

// Derived from the ordering, so two sets are equal exactly when the map treats them as one key.
bool RenderTargetSet::operator==(const RenderTargetSet& other) const { return !(*this < other) && !(other < *this); }

void InitRenderSurfacesGLES() {
    SurfacesGLES& s = SurfacesGLES2State();
    // Framebuffer names are forgotten here, not deleted in GL.
    s.framebuffers.clear();
    s.placeholderColor = RenderSurfaceGLES();
    s.placeholderColor.isColor = 1;
    s.placeholderDepth = RenderSurfaceGLES();
    s.backbufferColor = RenderSurfaceGLES();
    s.backbufferColor.isColor = 1;
    s.backbufferColor.isBackbuffer = 1;
    s.backbufferDepth = RenderSurfaceGLES();
    s.backbufferDepth.isBackbuffer = 1;
    s.main = RenderTargetSet();
    s.main.color[0] = &s.backbufferColor;
    s.main.depth = &s.backbufferDepth;
    s.main.count = 1;
    s.main.cubeFace = -1;
    s.current = s.applied = s.main;
    s.isApplied = true;
    s.backbufferKnown = false;
    // Until main surfaces are registered, the back buffer is GL's framebuffer 0. Having the entry
    // in the map keeps the lookup from creating a framebuffer for it.
    s.framebuffers[s.main] = 0;
}

// Drops the cached names without GL deletes; the sets get new framebuffers the next time they are
// looked up.
void ReloadRenderSurfacesGLES() {
    SurfacesGLES& s = SurfacesGLES2State();
    GLuint mainFramebuffer = s.framebuffers.count(s.main) ? s.framebuffers[s.main] : 0;
    s.framebuffers.clear();
    // The main display's framebuffer belongs to the shell and survives.
    s.framebuffers[s.main] = mainFramebuffer;
}

RenderSurfaceGLES* GetBackbufferColorSurfaceGLES() { return &SurfacesGLES2State().backbufferColor; }
RenderSurfaceGLES* GetBackbufferDepthSurfaceGLES() { return &SurfacesGLES2State().backbufferDepth; }

RenderSurfaceGLES* CreateRenderColorSurfaceGLES(int textureID, int width, int height, int dimension, int flags,
                                                int format, int samples) {
    const GraphicsCaps& caps = GetGLESCaps();
    // The range check has to come first, since format indexes the capability array.
    if (!caps.hasRenderToTexture || format < 0 || format >= 21 || !caps.supportsRenderTextureFormat[format])
        return nullptr;
    RenderSurfaceGLES* surface = NewSurfaceRecord(textureID, width, height, samples, true);
    surface->flags = flags;
    surface->format = int16_t(format);
    surface->dimension = dimension;
    // A depth format in the colour slot gets a record only, with neither texture nor renderbuffer,
    // so there is nothing to attach for it.
    if (IsDepthRenderTextureFormat(format)) return surface;
    GLenum glFormat = 0, type = 0;
    switch (format) {
        case 0:
            // Flag 0x04 selects the sRGB form, for this format alone.
            glFormat = (flags & 0x04) ? GL_SRGB_ALPHA_EXT : GL_RGBA;
            break;
        case 2:
        case 5:
        case 6:
        case 11:
            glFormat = GL_RGBA;
            break;
        case 4:
            glFormat = GL_RGB;
            break;
        case 12:
        case 13:
            glFormat = GL_RG_EXT;
            break;
        case 14:
        case 15:
        case 16:
            glFormat = GL_RED_EXT;
            break;
        default:
            break;
    }
    // Paired with the switch above: format 4 ends up as GL_RGB with 5_6_5 and format 13 as
    // GL_RG_EXT with half floats, whose enum comes from the capabilities.
    switch (format) {
        case 0:
        case 16:
            type = GL_UNSIGNED_BYTE;
            break;
        case 2:
        case 13:
        case 15:
            type = caps.gles.halfFloatType;
            break;
        case 4:
            type = GL_UNSIGNED_SHORT_5_6_5;
            break;
        case 5:
            type = GL_UNSIGNED_SHORT_4_4_4_4;
            break;
        case 6:
            type = GL_UNSIGNED_SHORT_5_5_5_1;
            break;
        case 11:
        case 12:
        case 14:
            type = GL_FLOAT;
            break;
        default:
            break;
    }
    if (textureID != 0) {
        TextureNameForSurface(textureID);
        // The storage calls below act on the bound texture, so it is bound first, through the
        // device rather than by a direct GL call. INFINITY is passed as the mip bias.
        SurfaceDevice().SetTexture(kShaderFragment, 0, 0, textureID, dimension == 4 ? 4 : 2, INFINITY);
        if (dimension == 4) {
            // A cube map is complete only when all six faces have the same size and format; null
            // data allocates them without contents.
            for (int face = 0; face < 6; ++face)
                gGL.glTexImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0, GLint(glFormat), width, height, 0,
                                 glFormat, type, nullptr);
        } else {
            // The default minification filter needs mip levels, and a texture with one level would
            // be incomplete under it. Clamping is needed in ES 2 for sizes that are not powers of
            // two.
            gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            gGL.glTexImage2D(GL_TEXTURE_2D, 0, GLint(glFormat), width, height, 0, glFormat, type, nullptr);
        }
        // Flag 0x02 asks for mip levels; generating them now allocates the chain below level 0
        // before anything is drawn.
        if (flags & 0x02) gGL.glGenerateMipmap(dimension == 4 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D);
    } else {
        // Only formats 0 and 4 have a renderbuffer storage here. A surface of another format
        // without a texture keeps renderbuffer 0 and is skipped when attaching.
        GLenum storage = format == 0 ? GL_RGBA8_OES : format == 4 ? GL_RGB565 : 0;
        if (storage != 0) {
            gGL.glGenRenderbuffers(1, &surface->renderbuffer);
            gGL.glBindRenderbuffer(GL_RENDERBUFFER, surface->renderbuffer);
            RenderbufferStorageGLES(surface->samples, storage, width, height);
        }
    }
    return surface;
}

RenderSurfaceGLES* CreateRenderDepthSurfaceGLES(int textureID, int width, int height, int flags, int depthFormat,
                                                int samples) {
    const GraphicsCaps& caps = GetGLESCaps();
    if (!caps.hasRenderToTexture) return nullptr;
    RenderSurfaceGLES* surface = NewSurfaceRecord(textureID, width, height, samples, false);
    surface->flags = flags;
    surface->format = int16_t(depthFormat);
    GLenum renderbufferFormat, textureFormat, textureType;
    // Format 2 prefers packed depth and stencil, then 24-bit depth, and otherwise shares the
    // 16-bit path with the remaining formats. Only the packed case sets hasStencil, so a caller
    // that needs stencil has to look at the record, not at the format it asked for.
    if (depthFormat == 2 && caps.hasPackedDepthStencil) {
        surface->hasStencil = 1;
        renderbufferFormat = GL_DEPTH24_STENCIL8_OES;
        textureFormat = GL_DEPTH_STENCIL_OES;
        textureType = GL_UNSIGNED_INT_24_8_OES;
    } else if (depthFormat == 2 && caps.hasDepth24) {
        renderbufferFormat = GL_DEPTH_COMPONENT24_OES;
        textureFormat = GL_DEPTH_COMPONENT;
        textureType = GL_UNSIGNED_INT;
    } else {
        renderbufferFormat = caps.hasNonLinearDepth ? GL_DEPTH_COMPONENT16_NONLINEAR_NV : GL_DEPTH_COMPONENT16;
        textureFormat = GL_DEPTH_COMPONENT;
        textureType = GL_UNSIGNED_SHORT;
    }
    if (textureID != 0) {
        TextureNameForSurface(textureID);
        SurfaceDevice().SetTexture(kShaderFragment, 0, 0, textureID, 2, INFINITY);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With flag 0x08 sampling returns the result of a less-or-equal comparison with the
        // reference depth, and the linear filter then blends the results of neighbouring texels.
        if (flags & 0x08) {
            gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE_EXT, GL_COMPARE_REF_TO_TEXTURE_EXT);
            gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC_EXT, GL_LEQUAL);
        }
        gGL.glTexImage2D(GL_TEXTURE_2D, 0, GLint(textureFormat), width, height, 0, textureFormat, textureType, nullptr);
        gGL.glBindTexture(GL_TEXTURE_2D, 0);
    } else if (depthFormat != 0) {
        gGL.glGenRenderbuffers(1, &surface->renderbuffer);
        gGL.glBindRenderbuffer(GL_RENDERBUFFER, surface->renderbuffer);
        RenderbufferStorageGLES(surface->samples, renderbufferFormat, width, height);
    }
    return surface;
}

// Takes the surface out of all shared state before its memory goes: texture, cached framebuffers,
// current and applied sets, then renderbuffer and record. Back buffer records are refused, which
// also protects the ones that are part of the static state.
void DestroyRenderSurfaceGLES(RenderSurfaceGLES* surface) {
    if (surface == nullptr || surface->isBackbuffer) return;
    SurfacesGLES& s = SurfacesGLES2State();
    if (surface->textureID != 0) SurfaceDevice().DeleteTexture(surface->textureID);
    for (auto it = s.framebuffers.begin(); it != s.framebuffers.end();) {
        // Entries that map to framebuffer 0 are left in place, as that framebuffer cannot be
        // deleted.
        if (!SetHoldsSurface(it->first, surface) || it->second == 0) {
            ++it;
            continue;
        }
        GLuint previous = CurrentFramebufferBinding();
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, it->second);
        // Attaching renderbuffer 0 detaches whatever is at the point, a texture included.
        for (int i = 0; i < 4; ++i)
            gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GLenum(GL_COLOR_ATTACHMENT0 + i), GL_RENDERBUFFER, 0);
        gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        // The earlier binding is restored unless it is the framebuffer about to be deleted; then 0
        // is bound.
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, previous == it->second ? 0 : previous);
        gGL.glDeleteFramebuffers(1, &it->second);
        it = s.framebuffers.erase(it);
    }
    if (SetHoldsSurface(s.current, surface)) {
        WarningString("RenderTexture warning: Destroying active render texture. Switching to main context.");
        // All three sets agree again at once, so no later apply tries to finish a switch to or
        // from the destroyed surface.
        s.current = s.applied = s.main;
        s.isApplied = true;
        BindCurrentFramebuffer();
    } else if (SetHoldsSurface(s.applied, surface)) {
        s.applied = s.main;
        BindCurrentFramebuffer();
    }
    if (surface->renderbuffer != 0) gGL.glDeleteRenderbuffers(1, &surface->renderbuffer);
    delete surface;
}

// Records the wanted targets and returns whether they changed. Nothing is bound here, so switching
// targets several times without drawing costs no framebuffer binds.
bool SetRenderTargetsGLES(int count, RenderSurfaceGLES* const* colors, RenderSurfaceGLES* depth, int mipLevel,
                          int face) {
    SurfacesGLES& s = SurfacesGLES2State();
    RenderTargetSet set;
    // A count of 0 becomes 1 and 6 becomes 4. The used slots are then never null, as placeholders
    // fill them, so equal requests build equal sets.
    set.count = count < 1 ? 1 : count > 4 ? 4 : count;
    for (int i = 0; i < set.count; ++i) {
        RenderSurfaceGLES* color = colors != nullptr ? colors[i] : nullptr;
        set.color[i] = color != nullptr ? color : &s.placeholderColor;
    }
    set.depth = depth != nullptr ? depth : &s.placeholderDepth;
    set.mipLevel = mipLevel;
    set.cubeFace = face;
    // An unchanged set returns before the discards, so pending flags survive a redundant call.
    if (set == s.current) return false;
    if (IsGfxDevice()) ++GetRealGfxDevice().GetFrameStats().renderTargetChanges;
    ReadBackbufferFormatGLES2();
    // Runs while the applied set's framebuffer is still the one left from drawing, because a
    // discard acts on the bound framebuffer.
    RunLoadStoreActionsGLES2(false);
    s.current = set;
    s.isApplied = false;
    return true;
}

// Finds or makes the framebuffer of a set. A hit leaves the binding alone but a miss leaves the
// new framebuffer bound, so callers bind explicitly afterwards in either case.
uint32_t GetFramebufferOfSetGLES(const RenderTargetSet& set) {
    SurfacesGLES& s = SurfacesGLES2State();
    auto it = s.framebuffers.find(set);
    if (it != s.framebuffers.end()) return it->second;
    GLuint framebuffer = CreateFramebufferForSetGLES2(set);
    s.framebuffers[set] = framebuffer;
    return framebuffer;
}

const RenderTargetSet& GetCurrentRenderTargetSetGLES() { return SurfacesGLES2State().current; }

void BindCurrentFramebuffer() {
    SurfacesGLES& s = SurfacesGLES2State();
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, GetFramebufferOfSetGLES(s.current));
    // Sent again with the bind, since values set while the targets were pending were only stored.
    gGL.glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    gGL.glScissor(s.scissor[0], s.scissor[1], s.scissor[2], s.scissor[3]);
}

void ApplyRenderTargetsGLES() {
    SurfacesGLES& s = SurfacesGLES2State();
    if (s.isApplied) return;
    // Set before the first-use clear, so that a nested call during the clear returns at once
    // instead of starting over.
    s.isApplied = true;
    RenderSurfaceGLES* previousColor = s.applied.color[0];
    // The load actions read the applied set, so it has to be updated before they run, and the bind
    // must precede them so the clear reaches the new targets.
    s.applied = s.current;
    BindCurrentFramebuffer();
    RunLoadStoreActionsGLES2(true);
    // Requests that belonged to an earlier use end here; otherwise contents drawn from now on
    // could be thrown away by an old discard.
    if (s.applied.color[0] != nullptr) s.applied.color[0]->discardPending = s.applied.color[0]->clearPending = 0;
    if (s.applied.depth != nullptr) s.applied.depth->discardPending = s.applied.depth->clearPending = 0;
    // Rendering into the old target has ended, so its lower mip levels are rebuilt from level 0.
    // This needs both flags 0x02 and 0x80, a texture and a real change of the first colour
    // surface.
    if (previousColor != nullptr && previousColor != s.applied.color[0] && (previousColor->flags & 0x02) &&
        (previousColor->flags & 0x80) && previousColor->textureID != 0) {
        GLenum target = previousColor->dimension == 4 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        SurfaceDevice().SetTexture(kShaderFragment, 0, 0, previousColor->textureID, previousColor->dimension, INFINITY);
        gGL.glGenerateMipmap(target);
    }
}

// Stored in any case and sent only when the targets are applied; a pending set gets the stored
// values as it is bound.
void SetViewportGLES(int x, int y, int width, int height) {
    SurfacesGLES& s = SurfacesGLES2State();
    s.viewport[0] = x, s.viewport[1] = y, s.viewport[2] = width, s.viewport[3] = height;
    if (s.isApplied) gGL.glViewport(x, y, width, height);
}

void SetScissorGLES(int x, int y, int width, int height) {
    SurfacesGLES& s = SurfacesGLES2State();
    s.scissor[0] = x, s.scissor[1] = y, s.scissor[2] = width, s.scissor[3] = height;
    if (s.isApplied) gGL.glScissor(x, y, width, height);
}

// Marks contents as no longer needed. The discard is kept only for a surface in the current set,
// as it is carried out on leaving that set, while the clear is remembered for inactive surfaces
// too and runs at their next use.
void DiscardContentsGLES(RenderSurfaceGLES* surface) {
    if (surface == nullptr) return;
    SurfacesGLES& s = SurfacesGLES2State();
    const GraphicsCaps& caps = GetGLESCaps();
    bool active = surface->isColor ? s.current.color[0] == surface : s.current.depth == surface;
    surface->discardPending = active && caps.hasDiscardFramebuffer ? 1 : 0;
    surface->clearPending = caps.clearRenderTargetsOnFirstUse ? 1 : 0;
}

namespace {
// Resolves the bound multisampled framebuffer into destination. It returns with draw and read
// bound to different framebuffers, so each caller binds GL_FRAMEBUFFER again afterwards.
void ResolveMSAAGLES2(RenderSurfaceGLES* destination) {
    SurfacesGLES& s = SurfacesGLES2State();
    const GlesExtensionFunctions* ext = gGlesExtensions;
    if (!GetGLESCaps().hasAppleMultisampleResolve || ext == nullptr || ext->resolveMultisampleFramebuffer == nullptr)
        return;
    // Depth is not resolved, so a pending discard is carried out now, while the source is still
    // bound, and its flag is cleared to avoid a second one.
    if (s.applied.depth != nullptr && s.applied.depth->discardPending && ext->discardFramebuffer != nullptr) {
        const GLenum depthOnly[2] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        ext->discardFramebuffer(GL_FRAMEBUFFER, 2, depthOnly);
        s.applied.depth->discardPending = 0;
    }
    GLuint source = CurrentFramebufferBinding();
    RenderTargetSet target;
    target.color[0] = destination != nullptr ? destination : &s.placeholderColor;
    target.depth = &s.placeholderDepth;
    target.count = 1;
    target.cubeFace = -1;
    // Fetched before the two binds below, because making a framebuffer rebinds GL_FRAMEBUFFER and
    // would undo them.
    GLuint targetFramebuffer = GetFramebufferOfSetGLES(target);
    gGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER_APPLE, targetFramebuffer);
    gGL.glBindFramebuffer(GL_READ_FRAMEBUFFER_APPLE, source);
    ext->resolveMultisampleFramebuffer();
    // The samples are not needed once they are resolved; the colour's own pending discard is then
    // settled as well.
    if (ext->discardFramebuffer != nullptr) {
        const GLenum colorOnly[1] = {GL_COLOR_ATTACHMENT0};
        ext->discardFramebuffer(GL_READ_FRAMEBUFFER_APPLE, 1, colorOnly);
    }
    if (s.applied.color[0] != nullptr) s.applied.color[0]->discardPending = 0;
}
}  // namespace

void ResolveColorSurfaceGLES(RenderSurfaceGLES* source, RenderSurfaceGLES* destination) {
    if (source == nullptr || destination == nullptr || !source->isColor || !destination->isColor) {
        WarningString("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    // The source must be a multisample renderbuffer and the destination a texture; a surface
    // created with a texture ID has no renderbuffer and is turned away here.
    if (source->renderbuffer == 0 || SurfaceTextureName(destination) == 0) {
        WarningString("RenderTexture: Resolving NULL buffers.");
        return;
    }
    GLuint previous = CurrentFramebufferBinding();
    RenderTargetSet sourceSet;
    sourceSet.color[0] = source;
    sourceSet.depth = &SurfacesGLES2State().placeholderDepth;
    sourceSet.count = 1;
    sourceSet.cubeFace = -1;
    // The resolve reads from whatever is bound, so the source gets a colour-only framebuffer of
    // its own; its depth is a placeholder.
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, GetFramebufferOfSetGLES(sourceSet));
    ResolveMSAAGLES2(destination);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, previous);
}

// Gives a readback something it can read: a single-sampled copy of the applied colour, left bound.
// Null means no copy was made and the binding was not switched. A returned surface has to go back
// through EndReadbackResolveGLES, which also frees its texture ID.
RenderSurfaceGLES* BeginReadbackResolveGLES() {
    SurfacesGLES& s = SurfacesGLES2State();
    RenderSurfaceGLES* active = s.applied.color[0];
    if (active == nullptr || active->samples <= 1 || !GetGLESCaps().hasAppleMultisampleResolve) return nullptr;
    int textureID = SurfaceDevice().CreateTextureID();
    RenderSurfaceGLES* temporary =
        CreateRenderColorSurfaceGLES(textureID, active->width, active->height, 2, 0, active->format, 1);
    if (temporary == nullptr) return nullptr;
    ResolveMSAAGLES2(temporary);
    RenderTargetSet set;
    set.color[0] = temporary;
    set.depth = &s.placeholderDepth;
    set.count = 1;
    set.cubeFace = -1;
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, GetFramebufferOfSetGLES(set));
    return temporary;
}

void EndReadbackResolveGLES(RenderSurfaceGLES* temporary) {
    if (temporary == nullptr) return;
    // Saved first, as destroying the surface frees the record that holds the ID.
    int textureID = temporary->textureID;
    DestroyRenderSurfaceGLES(temporary);
    SurfaceDevice().FreeTextureID(textureID);
}

void GrabIntoRenderTextureGLES(RenderSurfaceGLES* surface, int x, int y, int width, int height) {
    if (surface == nullptr || surface->isBackbuffer) return;
    SurfacesGLES& s = SurfacesGLES2State();
    // The copy reads the bound framebuffer, so a pending target change has to take effect first.
    ApplyRenderTargetsGLES();
    GLuint previous = CurrentFramebufferBinding();
    RenderSurfaceGLES* temporary = nullptr;
    RenderSurfaceGLES* active = s.applied.color[0];
    if (active != nullptr && active->samples > 1 && GetGLESCaps().hasAppleMultisampleResolve) {
        // A grab of the whole target resolves straight into the destination. A smaller rectangle,
        // say 64 by 64 of a 256 by 256 target, goes through a resolved temporary, from which the
        // region is then copied.
        if (x == 0 && y == 0 && width == active->width && height == active->height) {
            ResolveMSAAGLES2(surface);
            gGL.glBindFramebuffer(GL_FRAMEBUFFER, previous);
            return;
        }
        temporary = BeginReadbackResolveGLES();
    }
    SurfaceDevice().SetTexture(kShaderFragment, 0, 0, surface->textureID, 2, INFINITY);
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gGL.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
    // Bound again before the temporary is destroyed, because destroying it while its framebuffer
    // is bound would leave framebuffer 0 bound.
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, previous);
    EndReadbackResolveGLES(temporary);
}

// Reports the wanted set, applied or not, and turns the placeholder back into null so that callers
// never see it.
RenderSurfaceGLES* GetActiveRenderColorSurfaceGLES(int index) {
    SurfacesGLES& s = SurfacesGLES2State();
    if (index < 0 || index >= 4) return nullptr;
    RenderSurfaceGLES* surface = s.current.color[index];
    return surface == &s.placeholderColor ? nullptr : surface;
}

RenderSurfaceGLES* GetActiveRenderDepthSurfaceGLES() {
    SurfacesGLES& s = SurfacesGLES2State();
    return s.current.depth == &s.placeholderDepth ? nullptr : s.current.depth;
}

// False for a depth-format surface in the colour slot. The back buffer counts as colour without a
// look at its format.
bool IsActiveRenderTargetColorGLES() {
    RenderSurfaceGLES* color = SurfacesGLES2State().current.color[0];
    return color != nullptr && (color->isBackbuffer || !IsDepthRenderTextureFormat(color->format));
}

bool IsActiveRenderTargetMultisampledGLES() {
    RenderSurfaceGLES* color = SurfacesGLES2State().current.color[0];
    return color != nullptr && color->samples > 1;
}

// Null is treated as the back buffer, whose format comes from the channel sizes and not from the
// record.
int GetSurfaceFormatGLES(const RenderSurfaceGLES* surface) {
    if (surface == nullptr || surface->isBackbuffer) {
        ReadBackbufferFormatGLES2();
        return SurfacesGLES2State().backbufferFormat;
    }
    return surface->format;
}

int GetCurrentColorFormatGLES() { return GetSurfaceFormatGLES(SurfacesGLES2State().current.color[0]); }

// Only marks the switch to the main set. Clearing isApplied forces a fresh bind even if the main
// set was applied last, and that apply runs the clears requested here.
void BeginFrameGLES(bool clear) {
    SurfacesGLES& s = SurfacesGLES2State();
    s.backbufferColor.clearPending = s.backbufferDepth.clearPending = clear ? 1 : 0;
    s.current = s.main;
    s.isApplied = false;
}

void EndFrameGLES() {
    SurfacesGLES& s = SurfacesGLES2State();
    if (s.applied.depth == &s.backbufferDepth) {
        s.backbufferDepth.discardPending = 1;
        RenderSurfaceGLES* color = s.applied.color[0];
        // Only depth and stencil are discarded at the end of the frame. The colour flag is hidden
        // during the call and put back after it, so the finished image is not thrown away before
        // it is shown.
        uint8_t keep = color != nullptr ? color->discardPending : 0;
        if (color != nullptr) color->discardPending = 0;
        RunLoadStoreActionsGLES2(false);
        if (color != nullptr) color->discardPending = keep;
    }
}

// Describes a texture or renderbuffer made elsewhere as a surface, filling a given record or a new
// one. A reused record keeps its texture ID and only the GL name behind it changes, so the ID
// stays usable when the shell makes new buffers, for example at another size.
RenderSurfaceGLES* WrapMainColorSurface(RenderSurfaceGLES* record, uint32_t glTexture, uint32_t renderbuffer, int width,
                                        int height, bool is32Bit, int samples, bool isBackbuffer) {
    if (record == nullptr) record = new RenderSurfaceGLES();
    if (record->textureID == 0 && glTexture != 0) record->textureID = SurfaceDevice().CreateTextureID();
    if (record->textureID != 0) TextureIdMap::UpdateTexture(record->textureID, intptr_t(glTexture));
    record->renderbuffer = renderbuffer;
    record->width = width;
    record->height = height;
    record->samples = samples < 1 ? 1 : samples;
    // The same numbers as elsewhere here: 0 is 8888 and 4 is 565.
    record->format = int16_t(is32Bit ? 0 : 4);
    record->isColor = 1;
    record->isBackbuffer = isBackbuffer ? 1 : 0;
    record->dimension = 2;
    return record;
}

RenderSurfaceGLES* WrapMainDepthSurface(RenderSurfaceGLES* record, uint32_t glTexture, uint32_t renderbuffer, int width,
                                        int height, bool hasStencil, int samples, bool isBackbuffer) {
    if (record == nullptr) record = new RenderSurfaceGLES();
    if (record->textureID == 0 && glTexture != 0) record->textureID = SurfaceDevice().CreateTextureID();
    if (record->textureID != 0) TextureIdMap::UpdateTexture(record->textureID, intptr_t(glTexture));
    record->renderbuffer = renderbuffer;
    record->width = width;
    record->height = height;
    record->samples = samples < 1 ? 1 : samples;
    // Format 2 means depth with stencil, and 1 depth alone.
    record->format = int16_t(hasStencil ? 2 : 1);
    record->hasStencil = hasStencil ? 1 : 0;
    record->isColor = 0;
    record->isBackbuffer = isBackbuffer ? 1 : 0;
    return record;
}

// Files an existing framebuffer under these two record addresses. SetMainSurfaces builds its
// lookup set with the same count, face and default mip level, which is what lets it find the
// entry.
void RegisterFramebuffer(RenderSurfaceGLES* color, RenderSurfaceGLES* depth, uint32_t framebuffer) {
    RenderTargetSet set;
    set.color[0] = color;
    set.depth = depth;
    set.count = 1;
    set.cubeFace = -1;
    SurfacesGLES2State().framebuffers[set] = framebuffer;
}

void SetMainSurfaces(RenderSurfaceGLES* color, RenderSurfaceGLES* depth) {
    SurfacesGLES& s = SurfacesGLES2State();
    RenderTargetSet registered;
    registered.color[0] = color;
    registered.depth = depth;
    registered.count = 1;
    registered.cubeFace = -1;
    // The contents are copied into the static records, so the main set keeps its address-based key
    // while the shell changes its own records. Later edits to those records have no effect until
    // this is called again.
    if (color != nullptr) s.backbufferColor = *color;
    if (depth != nullptr) s.backbufferDepth = *depth;
    s.backbufferColor.isBackbuffer = s.backbufferDepth.isBackbuffer = 1;
    s.backbufferColor.isColor = 1;
    // The shell's framebuffer for these records, or a new one made for them.
    auto it = s.framebuffers.find(registered);
    GLuint framebuffer = it != s.framebuffers.end() ? it->second : 0;
    s.main = RenderTargetSet();
    s.main.color[0] = &s.backbufferColor;
    s.main.depth = &s.backbufferDepth;
    s.main.count = 1;
    s.main.cubeFace = -1;
    // The main set's key is the same each time, so the old entry must go or its framebuffer would
    // be found again.
    s.framebuffers.erase(s.main);
    if (framebuffer == 0) framebuffer = CreateFramebufferForSetGLES2(s.main);
    s.framebuffers[s.main] = framebuffer;
    s.backbufferColor.clearPending = s.backbufferDepth.clearPending = 1;
    // The new framebuffer may have other channel sizes, so the format is read again once it is
    // bound.
    s.backbufferKnown = false;
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    ReadBackbufferFormatGLES2();
    s.current = s.main;
    // The main set is bound at the next apply, which also runs the clears marked above.
    s.isApplied = false;
}

// Frees the record alone and leaves its GL objects to their owner. It is for records allocated by
// the wrap functions, not for the static back buffer ones.
void DeleteMainSurfaceRecord(RenderSurfaceGLES* record) { delete record; }
