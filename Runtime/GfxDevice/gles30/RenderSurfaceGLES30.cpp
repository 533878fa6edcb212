/*
 * Makes the render surfaces of the ES 3 device, combines them into framebuffer objects and binds
 * those. A surface holds a texture, a renderbuffer, six renderbuffers or nothing, and knows how to
 * attach itself to the bound framebuffer. The cache maps a key of surface pointers and a face to a
 * framebuffer record, so surfaces must leave the cache before they are freed. The shell's main
 * surfaces are wrapped, optionally registered under an existing GL name, then made the back buffer
 * through SetMainSurfacesGLES30. The back-buffer record and two placeholder surfaces are shared
 * file-wide, and the GL calls need a current context.
 */
#include "Runtime/GfxDevice/gles30/RenderSurfaceGLES30.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/DriverWarmUp.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/gles/GlesContext.h"
#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"
#include "Runtime/GfxDevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/gles30/TextureFormatsGLES30.h"

namespace {

// Owned here: the create functions replace them and ReleaseBackBufferPlaceholdersGLES30 frees
// them. Callers hold borrowed pointers.
DummyRenderSurfaceGLES30* s_ColorPlaceholderGLES30 = nullptr;
DummyRenderSurfaceGLES30* s_DepthPlaceholderGLES30 = nullptr;
// Borrowed from the framebuffer cache, which frees the record. DeleteFramebufferRecordGLES30
// resets this pointer when that happens, so it does not outlive its target.
FramebufferGLES30* s_BackBufferFramebufferGLES30 = nullptr;

// The device of the current GL state record comes first, then the active ES 3 device, and the
// global device is the last resort.
GfxDevice& SurfaceDeviceGLES30() {
    if (gGlesState != nullptr && gGlesState->device != nullptr) return *gGlesState->device;
    if (GfxDeviceGLES30* device = GetActiveGfxDeviceGLES30()) return *device;
    return GetRealGfxDevice();
}

// Keeps a face usable both as an offset from GL_TEXTURE_CUBE_MAP_POSITIVE_X and as an index into
// six faces: -1 becomes 0 and 7 becomes 5.
int ClampFaceGLES30(int face) { return std::max(0, std::min(face, 5)); }

// Decides whether a depth surface is also attached as stencil. Packed formats need both
// attachments, since attaching only the depth point leaves the framebuffer without stencil.
bool HasStencilGLES30(uint32_t internalFormat) {
    return internalFormat == GL_DEPTH24_STENCIL8 || internalFormat == GL_DEPTH32F_STENCIL8;
}

GLuint TextureNameGLES30(int textureID) { return GLuint(TextureIdMap::QueryNativeTexture(textureID)); }

// The texture's GL name, made (and entered) when the ID has none or 0.
GLuint EnsureTextureNameGLES30(int textureID) {
    GLuint name = TextureNameGLES30(textureID);
    if (name == 0) {
        gGL.glGenTextures(1, &name);
        TextureIdMap::UpdateTexture(textureID, intptr_t(name));
    } else {
        DriverWarmUpWillRespecify(name);  // its storage is made again in place
    }
    return name;
}

// Defines level 0 only, with a null pointer, so the contents are undefined until something is
// drawn or uploaded. Acts on the texture bound to the active unit. Format and type are looked up
// because ES 3 rejects combinations that do not fit the internal format.
void AllocateTextureLevelGLES30(GLenum target, uint32_t internalFormat, int width, int height) {
    uint32_t format = 0, type = 0;
    GetFormatAndTypeGLES30(internalFormat, &format, &type);
    gGL.glTexImage2D(target, 0, GLint(internalFormat), width, height, 0, format, type, nullptr);
}

// Does not touch the cache's map, so the caller must erase the entry or clear the map itself. Name
// 0 and names taken over from elsewhere are left alone in GL.
void DeleteFramebufferRecordGLES30(FramebufferGLES30* record) {
    if (record->name != 0 && record->ownsName) gGL.glDeleteFramebuffers(1, &record->name);
    if (record == s_BackBufferFramebufferGLES30) {
        s_BackBufferFramebufferGLES30 = nullptr;
        SetBackBufferFramebufferGLES30(nullptr);
    }
    delete record;
}

const char* FramebufferStatusNameGLES30(GLenum status) {
    switch (status) {
        case 0x8CD6:
            return "INCOMPLETE_ATTACHMENT";
        case 0x8CD7:
            return "INCOMPLETE_MISSING_ATTACHMENT";
        case 0x8CD9:
            return "INCOMPLETE_DIMENSIONS";
        case 0x8CDD:
            return "UNSUPPORTED";
        default:
            return "unknown error";
    }
}

}  // namespace

// --- Surfaces ------------------------------------------------------------------------------------------

RenderTexture2DGLES30::RenderTexture2DGLES30(int texture, uint32_t format, int w, int h)
    : RenderSurfaceGLES30(kSurfaceTexture2DGLES30) {
    textureID = texture;
    width = w;
    height = h;
    samples = 1;
    internalFormat = format;
    // The order matters: the ID needs a GL name before it can be bound, and the texture must be
    // bound on the active unit before glTexImage2D defines its storage.
    EnsureTextureNameGLES30(textureID);
    SurfaceDeviceGLES30().SetTexture(kShaderFragment, 0, 0, textureID, 2, INFINITY);
    SelectTextureUnitGLES30(0);
    AllocateTextureLevelGLES30(GL_TEXTURE_2D, internalFormat, width, height);
}

// Makes no GL call: the size and format are only recorded, and must describe storage the texture
// already has. Because the surface does not own the texture, destroying it leaves both the GL
// texture and its ID in place.
RenderTexture2DGLES30* RenderTexture2DGLES30::Adopt(int texture, uint32_t format, int w, int h) {
    RenderTexture2DGLES30* surface = new RenderTexture2DGLES30();
    surface->textureID = texture;
    surface->width = w;
    surface->height = h;
    surface->samples = 1;
    surface->internalFormat = format;
    surface->m_OwnsTexture = false;
    return surface;
}

RenderTexture2DGLES30::~RenderTexture2DGLES30() {
    if (m_OwnsTexture) SurfaceDeviceGLES30().DeleteTexture(textureID);
}

// Attaches to whatever framebuffer is bound, so the caller binds first. The GL name is looked up
// by ID at this moment; a framebuffer built earlier does not follow a later change of the ID's
// name.
void RenderTexture2DGLES30::AttachColor(int index, int) {
    gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GLenum(GL_COLOR_ATTACHMENT0 + index), GL_TEXTURE_2D,
                               TextureNameGLES30(textureID), 0);
}

void RenderTexture2DGLES30::AttachDepth(int) {
    GLuint name = TextureNameGLES30(textureID);
    gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, name, 0);
    if (HasStencilGLES30(internalFormat))
        gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, name, 0);
}

// GL accepts only square cube faces, so both sizes must be equal. All six faces are given storage
// here, since a cube with a face missing is not complete.
RenderTextureCubeGLES30::RenderTextureCubeGLES30(int texture, uint32_t format, int w, int h)
    : RenderSurfaceGLES30(kSurfaceTextureCubeGLES30) {
    textureID = texture;
    width = w;
    height = h;
    samples = 1;
    internalFormat = format;
    EnsureTextureNameGLES30(textureID);
    SurfaceDeviceGLES30().SetTexture(kShaderFragment, 0, 0, textureID, 4, INFINITY);
    SelectTextureUnitGLES30(0);
    for (int face = 0; face < 6; ++face)
        AllocateTextureLevelGLES30(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), internalFormat, width, height);
}

// The cube's texture is released as a 2D surface's is, instead of staying behind.
RenderTextureCubeGLES30::~RenderTextureCubeGLES30() { SurfaceDeviceGLES30().DeleteTexture(textureID); }

// GL numbers the face targets consecutively from positive X, so face 3 attaches negative Y. A face
// of -1 attaches positive X.
void RenderTextureCubeGLES30::AttachColor(int index, int face) {
    gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GLenum(GL_COLOR_ATTACHMENT0 + index),
                               GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + ClampFaceGLES30(face)),
                               TextureNameGLES30(textureID), 0);
}

void RenderTextureCubeGLES30::AttachDepth(int face) {
    GLenum target = GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + ClampFaceGLES30(face));
    GLuint name = TextureNameGLES30(textureID);
    gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, target, name, 0);
    if (HasStencilGLES30(internalFormat))
        gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, target, name, 0);
}

RenderBufferGLES30::RenderBufferGLES30(uint32_t format, int w, int h, int sampleCount, uint32_t adopted)
    : RenderSurfaceGLES30(kSurfaceRenderBufferGLES30) {
    width = w;
    height = h;
    samples = sampleCount;
    internalFormat = format;
    // With a nonzero adopted name nothing is allocated; size, format and sample count merely
    // describe the existing buffer. With 0 the surface makes and owns a buffer of its own.
    if (adopted != 0) {
        renderbuffer = adopted;
        m_OwnsRenderbuffer = false;
        return;
    }
    gGL.glGenRenderbuffers(1, &renderbuffer);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    // Sample counts of 0 and 1 both mean plain storage; 2 and above allocate a multisampled
    // buffer.
    if (samples < 2)
        gGL.glRenderbufferStorage(GL_RENDERBUFFER, internalFormat, width, height);
    else
        gGL3.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internalFormat, width, height);
}

// A renderbuffer adopted from the shell stays the shell's.
RenderBufferGLES30::~RenderBufferGLES30() {
    if (renderbuffer != 0 && m_OwnsRenderbuffer) gGL.glDeleteRenderbuffers(1, &renderbuffer);
}

void RenderBufferGLES30::AttachColor(int index, int) {
    gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GLenum(GL_COLOR_ATTACHMENT0 + index), GL_RENDERBUFFER, renderbuffer);
}

void RenderBufferGLES30::AttachDepth(int) {
    gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
    if (HasStencilGLES30(internalFormat))
        gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
}

// GL has no cube renderbuffer, so six separate ones stand for the faces, each with its own storage
// and all freed together by the destructor.
RenderBufferCubeGLES30::RenderBufferCubeGLES30(uint32_t format, int w, int h, int sampleCount)
    : RenderSurfaceGLES30(kSurfaceRenderBufferCubeGLES30) {
    width = w;
    height = h;
    samples = sampleCount;
    internalFormat = format;
    for (RenderBufferGLES30*& face : faces) face = new RenderBufferGLES30(format, w, h, sampleCount, 0);
}

RenderBufferCubeGLES30::~RenderBufferCubeGLES30() {
    for (RenderBufferGLES30* face : faces) delete face;
}

// The chosen face is an ordinary renderbuffer that ignores its face argument, hence the -1.
void RenderBufferCubeGLES30::AttachColor(int index, int face) { faces[ClampFaceGLES30(face)]->AttachColor(index, -1); }
void RenderBufferCubeGLES30::AttachDepth(int face) { faces[ClampFaceGLES30(face)]->AttachDepth(-1); }

// Has no GL object behind it, just a size. Its kind is what makes framebuffer creation skip it as
// a colour attachment and binding skip it when invalidating depth.
DummyRenderSurfaceGLES30::DummyRenderSurfaceGLES30(int w, int h) : RenderSurfaceGLES30(kSurfaceDummyGLES30) {
    width = w;
    height = h;
    samples = 1;
}

// --- Framebuffer cache ---------------------------------------------------------------------------------

bool FramebufferKeyLessGLES30::operator()(const FramebufferKeyGLES30& a, const FramebufferKeyGLES30& b) const {
    if (a.count != b.count) return a.count < b.count;
    if (a.depth != b.depth) return std::less<const void*>()(a.depth, b.depth);
    if (a.face != b.face) return a.face < b.face;
    int n = std::max(0, std::min(a.count, 4));
    for (int i = 0; i < n; ++i)
        if (a.color[i] != b.color[i]) return std::less<const void*>()(a.color[i], b.color[i]);
    return false;
}

// An existingName of -1 builds a framebuffer from the key's surfaces. Any other value, 0 included,
// is recorded as it is, with no attachments made and no ownership taken. If the key is already
// cached, its record is returned and existingName is not looked at. The cache owns the returned
// record.
FramebufferGLES30* GetOrCreateFramebufferGLES30(FramebufferCacheGLES30& cache, const FramebufferKeyGLES30& key,
                                                int64_t existingName) {
    auto it = cache.framebuffers.find(key);
    if (it != cache.framebuffers.end()) return it->second;
    FramebufferGLES30* record = new FramebufferGLES30();
    record->key = key;
    if (existingName != -1) {
        record->name = uint32_t(existingName);
        record->ownsName = false;
    } else {
        // Building needs the new framebuffer bound, so the caller's binding is read back and
        // restored at the end. Without that, a mere lookup could redirect later draws.
        GLint previous = 0;
        gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        gGL.glGenFramebuffers(1, &record->name);
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, record->name);
        int n = std::max(0, std::min(key.count, 4));
        // A surface keeps its slot number: with colours {A, null, B} and count 3, B goes to
        // attachment 2 and attachment 1 stays empty.
        for (int i = 0; i < n; ++i)
            if (key.color[i] != nullptr && key.color[i]->kind != kSurfaceDummyGLES30)
                key.color[i]->AttachColor(i, key.face);
        if (key.depth != nullptr) key.depth->AttachDepth(key.face);
        GLenum status = gGL.glCheckFramebufferStatus(GL_FRAMEBUFFER);
        // An incomplete framebuffer is only logged. The record is still cached and returned, so
        // the message appears once for as long as the key stays cached.
        if (status != GL_FRAMEBUFFER_COMPLETE)
            ReportLogFormat(kLogModeError, "Framebuffer is not complete: %s", FramebufferStatusNameGLES30(status));
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    }
    cache.framebuffers.emplace(key, record);
    return record;
}

// Buffers are shared by exact format and size, have a single sample, and stay allocated until the
// cache is cleared, so repeated readbacks of one size allocate nothing new.
RenderBufferGLES30* GetReadbackRenderbufferGLES30(FramebufferCacheGLES30& cache, uint32_t internalFormat, int width,
                                                  int height) {
    auto key = std::make_tuple(internalFormat, int32_t(width), int32_t(height));
    auto it = cache.readbackBuffers.find(key);
    if (it != cache.readbackBuffers.end()) return it->second;
    RenderBufferGLES30* buffer = new RenderBufferGLES30(internalFormat, width, height, 1, 0);
    cache.readbackBuffers.emplace(key, buffer);
    return buffer;
}

// A format of 0 leaves that attachment out: a colour format with depth 0 gives count 1 and no
// depth, while colour 0 gives count 0 and a depth-only framebuffer. Since equal requests get the
// same buffers, they also form the same key and find the same framebuffer.
FramebufferGLES30* GetReadbackFramebufferGLES30(FramebufferCacheGLES30& cache, uint32_t colorFormat,
                                                uint32_t depthFormat, int width, int height) {
    FramebufferKeyGLES30 key;
    RenderBufferGLES30* color =
        colorFormat != 0 ? GetReadbackRenderbufferGLES30(cache, colorFormat, width, height) : nullptr;
    key.depth = depthFormat != 0 ? GetReadbackRenderbufferGLES30(cache, depthFormat, width, height) : nullptr;
    key.count = color != nullptr ? 1 : 0;
    key.color[0] = color;
    return GetOrCreateFramebufferGLES30(cache, key, -1);
}

// The index is not checked, so callers keep it within the key's colour slots; an empty slot gives
// null.
RenderSurfaceGLES30* GetFramebufferColor(const FramebufferGLES30* framebuffer, int index) {
    return framebuffer->key.color[index];
}
RenderSurfaceGLES30* GetFramebufferDepth(const FramebufferGLES30* framebuffer) { return framebuffer->key.depth; }

// Colour slots past the key's count are ignored. A null surface is refused up front, otherwise it
// would match every framebuffer without depth.
bool FramebufferUsesSurface(const FramebufferGLES30* framebuffer, const RenderSurfaceGLES30* surface) {
    if (framebuffer == nullptr || surface == nullptr) return false;
    int n = std::max(0, std::min(framebuffer->key.count, 4));
    for (int i = 0; i < n; ++i)
        if (framebuffer->key.color[i] == surface) return true;
    return framebuffer->key.depth == surface;
}

// Returns the slot number, not a count of the surfaces before it: {null, A} gives 1. A placeholder
// surface counts as a colour here. The result is -1 when there is no colour or no framebuffer.
int FirstColorAttachmentIndex(const FramebufferGLES30* framebuffer) {
    if (framebuffer == nullptr) return -1;
    int n = std::max(0, std::min(framebuffer->key.count, 4));
    for (int i = 0; i < n; ++i)
        if (framebuffer->key.color[i] != nullptr) return i;
    return -1;
}

// Call this before freeing a surface. Keys hold raw pointers, so a stale entry could be matched by
// a new surface allocated at the same address.
void DropFramebuffersUsingSurface(FramebufferCacheGLES30& cache, const RenderSurfaceGLES30* surface) {
    // Matches are collected first because erasing inside the loop would invalidate its iterator.
    std::vector<FramebufferGLES30*> doomed;
    for (auto& entry : cache.framebuffers)
        if (FramebufferUsesSurface(entry.second, surface)) doomed.push_back(entry.second);
    for (FramebufferGLES30* record : doomed) {
        // The erase reads the key stored in the record, so it has to come before the record is
        // deleted.
        cache.framebuffers.erase(record->key);
        DeleteFramebufferRecordGLES30(record);
    }
}

// Framebuffers go before the readback buffers they may refer to. The map briefly holds freed
// pointers, which is harmless because clearing it does not follow them.
void ClearFramebufferCacheGLES30(FramebufferCacheGLES30& cache) {
    for (auto& entry : cache.framebuffers) DeleteFramebufferRecordGLES30(entry.second);
    cache.framebuffers.clear();
    for (auto& entry : cache.readbackBuffers) delete entry.second;
    cache.readbackBuffers.clear();
}

// For names that must not be deleted, as when the context that held them is gone. A record with
// name 0 makes DeleteFramebufferRecordGLES30 skip its GL call, so the ordinary clear then frees
// only the records.
void ForgetFramebufferCacheGLES30(FramebufferCacheGLES30& cache) {
    for (auto& entry : cache.framebuffers) entry.second->name = 0;
    for (auto& entry : cache.readbackBuffers) entry.second->Forget();
    ClearFramebufferCacheGLES30(cache);
}

// Issues GL deletes, so the context must still be current, unless the cache was cleared or
// forgotten beforehand.
FramebufferCacheGLES30::~FramebufferCacheGLES30() { ClearFramebufferCacheGLES30(*this); }

// Makes the framebuffer current, sets its draw buffers and carries out pending discards. Null
// means the back buffer, which takes the shorter path and leaves load flags untouched.
void BindFramebufferGLES30(FramebufferGLES30* framebuffer) {
    if (framebuffer == nullptr) {
        BindBackBufferFramebufferGLES30();
        return;
    }
    const FramebufferKeyGLES30& key = framebuffer->key;
    const bool isDefault = framebuffer->name == 0;
    GLenum drawBuffers[4];
    // Room for the largest case: four colours plus depth and stencil.
    GLenum invalidate[6];
    int drawCount = 0, invalidateCount = 0;
    int n = std::max(0, std::min(key.count, 4));
    for (int j = 0; j < n; ++j) {
        RenderSurfaceGLES30* surface = key.color[j];
        if (surface == nullptr) continue;
        drawBuffers[drawCount++] = GLenum(GL_COLOR_ATTACHMENT0 + j);
        // Bit 0 of loadFlags says the old contents are not needed. It is consumed here, so the
        // discard happens on one bind and the next bind keeps what was drawn in between.
        if (surface->loadFlags & 1u) {
            // The default framebuffer names its buffers, not attachment points; it has one colour buffer.
            if (!isDefault || invalidateCount == 0)
                invalidate[invalidateCount++] = isDefault ? GL_COLOR : GLenum(GL_COLOR_ATTACHMENT0 + j);
            surface->loadFlags &= ~1u;
        }
    }
    // Depth and stencil are discarded together whatever the format; GL ignores a named attachment
    // that the framebuffer does not have. A placeholder keeps its flag, as it has no storage to
    // discard.
    if (key.depth != nullptr && (key.depth->loadFlags & 1u) && key.depth->kind != kSurfaceDummyGLES30) {
        invalidate[invalidateCount++] = isDefault ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
        invalidate[invalidateCount++] = isDefault ? GL_STENCIL : GL_STENCIL_ATTACHMENT;
        key.depth->loadFlags &= ~1u;
    }
    if (isDefault && drawCount > 0) {
        // The default framebuffer draws into its one colour buffer, named GL_BACK.
        drawBuffers[0] = GL_BACK;
        drawCount = 1;
    }
    // The bind comes first because draw buffers are state of the bound framebuffer and
    // invalidation acts on it. Without colours drawCount is 0, which turns colour output off, as a
    // depth-only pass needs.
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer->name);
    gGL3.glDrawBuffers(drawCount, drawBuffers);
    if (invalidateCount > 0) gGL3.glInvalidateFramebuffer(GL_FRAMEBUFFER, invalidateCount, invalidate);
}

// Uses the record set by SetMainSurfacesGLES30, or framebuffer 0 when there is none.
void BindBackBufferFramebufferGLES30() {
    GLuint name = s_BackBufferFramebufferGLES30 != nullptr ? s_BackBufferFramebufferGLES30->name : 0;
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, name);
    // The default framebuffer's one colour buffer is GL_BACK; a framebuffer object's is attachment 0.
    const GLenum buffer = name == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0;
    gGL3.glDrawBuffers(1, &buffer);
}

// --- Placeholders and the shell's services -------------------------------------------------------------

RenderSurfaceBase* CreateBackBufferColorPlaceholderGLES30() {
    delete s_ColorPlaceholderGLES30;
    s_ColorPlaceholderGLES30 = new DummyRenderSurfaceGLES30(0, 0);
    s_ColorPlaceholderGLES30->isColor = 1;
    s_ColorPlaceholderGLES30->isBackbuffer = 1;
    return s_ColorPlaceholderGLES30;
}

// Follows the same replacement and sizing rules as the colour placeholder; isColor 0 tells the two
// apart.
RenderSurfaceBase* CreateBackBufferDepthPlaceholderGLES30() {
    delete s_DepthPlaceholderGLES30;
    s_DepthPlaceholderGLES30 = new DummyRenderSurfaceGLES30(0, 0);
    s_DepthPlaceholderGLES30->isColor = 0;
    s_DepthPlaceholderGLES30->isBackbuffer = 1;
    return s_DepthPlaceholderGLES30;
}

void ReleaseBackBufferPlaceholdersGLES30() {
    delete s_ColorPlaceholderGLES30;
    delete s_DepthPlaceholderGLES30;
    s_ColorPlaceholderGLES30 = s_DepthPlaceholderGLES30 = nullptr;
    // The record itself belongs to the framebuffer cache, so it is let go here rather than
    // deleted.
    s_BackBufferFramebufferGLES30 = nullptr;
}

FramebufferGLES30* GetBackBufferFramebufferRecordGLES30() { return s_BackBufferFramebufferGLES30; }

namespace {
// Wraps a GL texture if one is given, else a renderbuffer; with both names 0 a new renderbuffer is
// allocated. Passing the previous surface hands its texture ID on to the new one, so users of the
// ID reach the new texture. The previous pointer is invalid afterwards.
RenderSurfaceBase* WrapMainSurfaceGLES30(RenderSurfaceBase* previous, uint32_t glTexture, uint32_t glRenderbuffer,
                                         int width, int height, uint32_t internalFormat, int samples, bool isBackbuffer,
                                         bool isColor) {
    // The device asks for its main surfaces while it is being made, before it is the global device.
    int textureID = previous != nullptr ? previous->textureID : SurfaceDeviceGLES30().CreateTextureID();
    // A surface backed by a renderbuffer enters 0, so the ID no longer leads to the texture of the
    // surface it replaces.
    TextureIdMap::UpdateTexture(textureID, intptr_t(glTexture));
    RenderSurfaceGLES30* surface = nullptr;
    if (glTexture != 0)
        surface = RenderTexture2DGLES30::Adopt(textureID, internalFormat, width, height);
    else
        surface = new RenderBufferGLES30(internalFormat, width, height, samples, glRenderbuffer);
    // Adopt has already set the ID, but the renderbuffer constructor takes none, and a later wrap
    // reads it from the surface.
    surface->textureID = textureID;
    surface->isBackbuffer = isBackbuffer ? 1 : 0;
    surface->isColor = isColor ? 1 : 0;
    // The record being replaced is freed here, with the framebuffers that name it.
    if (previous != nullptr) DestroyMainSurfaceGLES30(previous);
    return surface;
}
}  // namespace

RenderSurfaceBase* WrapMainColorSurfaceGLES30(RenderSurfaceBase* previous, uint32_t glTexture, uint32_t glRenderbuffer,
                                              int width, int height, bool is32Bit, int samples, bool isBackbuffer) {
    return WrapMainSurfaceGLES30(previous, glTexture, glRenderbuffer, width, height,
                                 GetRenderTextureFormatGLES30(is32Bit ? 0 : 4), samples, isBackbuffer, true);
}

// The internal format chosen here, not the hasStencil flag, is what AttachDepth consults later to
// decide on a stencil attachment.
RenderSurfaceBase* WrapMainDepthSurfaceGLES30(RenderSurfaceBase* previous, uint32_t glTexture, uint32_t glRenderbuffer,
                                              int width, int height, bool hasStencil, int samples, bool isBackbuffer) {
    return WrapMainSurfaceGLES30(previous, glTexture, glRenderbuffer, width, height,
                                 GetDepthFormatGLES30(hasStencil ? 2 : 1), samples, isBackbuffer, false);
}

// Drops the framebuffers first, while the pointer in their keys is still valid. Without a cache
// only the surface is freed. The cast requires a surface made by this device.
void DestroyMainSurfaceGLES30(RenderSurfaceBase* surface) {
    if (surface == nullptr) return;
    RenderSurfaceGLES30* object = static_cast<RenderSurfaceGLES30*>(surface);
    if (FramebufferCacheGLES30* cache = GetRealFramebufferCacheGLES30()) DropFramebuffersUsingSurface(*cache, object);
    delete object;
}

// Ties a framebuffer made by the shell to a pair of surfaces without taking ownership. Call it
// before SetMainSurfacesGLES30 for the same pair: both build the same key, so the latter then
// finds this record instead of generating a framebuffer. Returns null without a cache.
FramebufferGLES30* RegisterFramebufferGLES30(RenderSurfaceBase* color, RenderSurfaceBase* depth,
                                             uint32_t glFramebuffer) {
    FramebufferCacheGLES30* cache = GetRealFramebufferCacheGLES30();
    if (cache == nullptr) return nullptr;
    FramebufferKeyGLES30 key;
    key.count = 1;
    key.color[0] = static_cast<RenderSurfaceGLES30*>(color);
    key.depth = static_cast<RenderSurfaceGLES30*>(depth);
    // Widening to 64 bits keeps every 32-bit name, 0 included, distinct from the -1 that asks for
    // a new framebuffer.
    return GetOrCreateFramebufferGLES30(*cache, key, int64_t(glFramebuffer));
}

// Makes the pair the back buffer without binding it. Nothing changes when there is no cache.
void SetMainSurfacesGLES30(RenderSurfaceBase* color, RenderSurfaceBase* depth) {
    FramebufferCacheGLES30* cache = GetRealFramebufferCacheGLES30();
    if (cache == nullptr) return;
    FramebufferKeyGLES30 key;
    key.count = 1;
    key.color[0] = static_cast<RenderSurfaceGLES30*>(color);
    key.depth = static_cast<RenderSurfaceGLES30*>(depth);
    FramebufferGLES30* framebuffer = GetOrCreateFramebufferGLES30(*cache, key, -1);
    s_BackBufferFramebufferGLES30 = framebuffer;
    SetBackBufferFramebufferGLES30(framebuffer);
    // Only placeholders that already exist receive the size. One created later stays 0 by 0 until
    // the next call.
    if (s_ColorPlaceholderGLES30 != nullptr && color != nullptr) {
        s_ColorPlaceholderGLES30->width = color->width;
        s_ColorPlaceholderGLES30->height = color->height;
    }
    if (s_DepthPlaceholderGLES30 != nullptr && depth != nullptr) {
        s_DepthPlaceholderGLES30->width = depth->width;
        s_DepthPlaceholderGLES30->height = depth->height;
    }
}

// For callers that draw straight away. The bind does not consume the surfaces' load flags, so a
// pending discard waits for BindFramebufferGLES30 with the record.
void SetMainSurfacesAndBindGLES30(RenderSurfaceBase* color, RenderSurfaceBase* depth) {
    SetMainSurfacesGLES30(color, depth);
    BindBackBufferFramebufferGLES30();
}
