// ES 3 render surfaces and the framebuffer cache: keys and their draw buffers, faces, completeness,
// pending discards, dropping framebuffers with their surfaces, a lost context, and what surfaces
// adopted from the shell leave alone.

#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/gles30/RenderSurfaceGLES30.h"
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"

namespace gles30test {
namespace {

// Checks how render surfaces, framebuffer keys and the device's framebuffer cache work together,
// by looking at cache records, logged GL calls and the attachments GL reports. A test usually
// makes surfaces, builds a key from them, asks the cache for the matching record and then binds it
// or destroys a surface. The cache belongs to the device and already holds a back-buffer record,
// so sizes are compared with a starting count. Surfaces are raw pointers that each test hands back
// to the device, which also drops the framebuffers using them. Tests that bind with plain GL calls
// make the back buffer current again before they finish.
class SurfaceES3Test : public DeviceES3Test {
  protected:
    FramebufferCacheGLES30& Cache() { return es3->GetFramebufferCache(); }
    RenderSurfaceGLES30* Color(int size = 16) { return new RenderBufferGLES30(GL_RGBA8, size, size, 1, 0); }
    // Colours fill slots in list order, and a null entry still takes a slot: {nullptr, color}
    // gives count 2 with the surface at index 1. The default face of -1 suits surfaces that have
    // no cube faces.
    FramebufferKeyGLES30 Key(std::initializer_list<RenderSurfaceGLES30*> colors, RenderSurfaceGLES30* depth,
                             int face = -1) {
        FramebufferKeyGLES30 key;
        for (RenderSurfaceGLES30* c : colors) key.color[key.count++] = c;
        key.depth = depth;
        key.face = face;
        return key;
    }
    // Asks GL which cube face is attached at colour point 0. The previous binding is saved and put
    // back, so the query does not change the framebuffer that the device believes is current. The
    // starting value of -1 matches no face, so a failed query cannot look like a valid answer.
    GLint AttachedCubeFace(GLuint framebuffer) {
        GLint bound = 0, face = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                              GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_CUBE_MAP_FACE, &face);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
        return face;
    }
};

TEST_F(SurfaceES3Test, DrawBuffersArePackedAndADepthOnlyKeyDrawsNone) {
    RenderSurfaceGLES30* color = Color();
    RenderSurfaceGLES30* depth = new RenderBufferGLES30(GL_DEPTH24_STENCIL8, 16, 16, 1, 0);
    FramebufferGLES30* second = GetOrCreateFramebufferGLES30(Cache(), Key({nullptr, color}, nullptr), -1);
    FramebufferGLES30* depthOnly = GetOrCreateFramebufferGLES30(Cache(), Key({}, depth), -1);
    // Logging starts after both records exist, so just the calls made by the two binds are
    // captured. The first logged glDrawBuffers therefore belongs to the colour key and the second
    // to the depth-only key.
    GLCallLog log;
    BindFramebufferGLES30(second);
    BindFramebufferGLES30(depthOnly);
    std::vector<std::string> draws = log.Matching("glDrawBuffers");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0], GLText("glDrawBuffers", {1, GL_COLOR_ATTACHMENT1}));
    EXPECT_EQ(draws[1], GLText("glDrawBuffers", {0}));
    EXPECT_EQ(FirstColorAttachmentIndex(second), 1);
    EXPECT_EQ(FirstColorAttachmentIndex(depthOnly), -1);
    es3->DestroyRenderSurface(color);
    es3->DestroyRenderSurface(depth);
}

// The key compares colours by position and also includes the face. {a, b} asked for twice gives
// one record, while {b, a} gives another, and two faces of the same cube give two more.
TEST_F(SurfaceES3Test, ColourOrderAndFaceEachMakeANewFramebufferAndFacesAreClamped) {
    const size_t base = Cache().framebuffers.size();  // the back buffer's record
    RenderSurfaceGLES30* a = Color();
    RenderSurfaceGLES30* b = Color();
    FramebufferGLES30* ab = GetOrCreateFramebufferGLES30(Cache(), Key({a, b}, nullptr), -1);
    EXPECT_EQ(GetOrCreateFramebufferGLES30(Cache(), Key({a, b}, nullptr), -1), ab) << "the same key, one record";
    EXPECT_NE(GetOrCreateFramebufferGLES30(Cache(), Key({b, a}, nullptr), -1), ab);
    int cubeID = NewTextureID();
    RenderSurfaceGLES30* cube = new RenderTextureCubeGLES30(cubeID, GL_RGBA8, 8, 8);
    FramebufferGLES30* face2 = GetOrCreateFramebufferGLES30(Cache(), Key({cube}, nullptr, 2), -1);
    FramebufferGLES30* face3 = GetOrCreateFramebufferGLES30(Cache(), Key({cube}, nullptr, 3), -1);
    EXPECT_NE(face2, face3);
    // Faces outside 0 to 5 are clamped when attaching: -1 becomes face 0 (positive X) and 9
    // becomes face 5 (negative Z). Face 3 is in range and maps directly to negative Y.
    FramebufferGLES30* below = GetOrCreateFramebufferGLES30(Cache(), Key({cube}, nullptr, -1), -1);
    FramebufferGLES30* above = GetOrCreateFramebufferGLES30(Cache(), Key({cube}, nullptr, 9), -1);
    EXPECT_EQ(AttachedCubeFace(face3->name), GL_TEXTURE_CUBE_MAP_NEGATIVE_Y);
    EXPECT_EQ(AttachedCubeFace(below->name), GL_TEXTURE_CUBE_MAP_POSITIVE_X);
    EXPECT_EQ(AttachedCubeFace(above->name), GL_TEXTURE_CUBE_MAP_NEGATIVE_Z);
    // The GL name has to be read while the surface still exists, because destroying the cube
    // deletes the texture behind this ID.
    GLuint cubeName = GLuint(TextureIdMap::QueryNativeTexture(cubeID));
    {
        GLCallLog log;
        es3->DestroyRenderSurface(cube);
        // Faces 2, 3, -1 and 9 each hold their own record. The clamped ones are not merged, since
        // the key keeps the face as it was requested.
        EXPECT_EQ(log.Count("glDeleteFramebuffers"), 4u) << "its four framebuffers, no other";
        EXPECT_EQ(log.Count(GLText("glDeleteTextures", {cubeName})), 1u) << "a cube surface releases its texture";
    }
    // What remains above the starting count is {a, b} and {b, a}, which do not use the cube.
    EXPECT_EQ(Cache().framebuffers.size(), base + 2);
    es3->DestroyRenderSurface(a);
    es3->DestroyRenderSurface(b);
    EXPECT_EQ(Cache().framebuffers.size(), base);
}

// A surface may be used as the only colour, as one of several colours or as depth, and destroying
// it has to drop the framebuffer in each case. A record built from other surfaces has to survive.
TEST_F(SurfaceES3Test, DestroyingASurfaceDropsExactlyTheFramebuffersThatUseIt) {
    const size_t base = Cache().framebuffers.size();
    RenderSurfaceGLES30* shared = Color();
    RenderSurfaceGLES30* other = Color();
    RenderSurfaceGLES30* depth = new RenderBufferGLES30(GL_DEPTH24_STENCIL8, 16, 16, 1, 0);
    GetOrCreateFramebufferGLES30(Cache(), Key({shared}, nullptr), -1);
    GetOrCreateFramebufferGLES30(Cache(), Key({shared, other}, nullptr), -1);
    {
        testsupport::GlesCapturedOutput quiet;  // a colour buffer at the depth point: incomplete, still cached
        GetOrCreateFramebufferGLES30(Cache(), Key({other}, shared), -1);
    }
    FramebufferGLES30* kept = GetOrCreateFramebufferGLES30(Cache(), Key({other}, depth), -1);
    GLCallLog log;
    es3->DestroyRenderSurface(shared);
    EXPECT_EQ(log.Count("glDeleteFramebuffers"), 3u) << log.All();
    ASSERT_EQ(Cache().framebuffers.size(), base + 1);
    // The size alone would not show which record was left, so the map is searched for the kept
    // pointer itself.
    bool found = false;
    for (auto& entry : Cache().framebuffers) found = found || entry.second == kept;
    EXPECT_TRUE(found);
    es3->DestroyRenderSurface(other);
    es3->DestroyRenderSurface(depth);
}

// Discarding a surface that is not currently attached only sets bit 0 of its loadFlags. The next
// bind of a framebuffer using it issues one glInvalidateFramebuffer for all pending attachments
// and clears the bit, so binding again must not invalidate a second time.
TEST_F(SurfaceES3Test, APendingDiscardIsInvalidatedOnceAtTheNextBind) {
    RenderSurfaceGLES30* color = Color();
    RenderSurfaceGLES30* depth = new RenderBufferGLES30(GL_DEPTH24_STENCIL8, 16, 16, 1, 0);
    FramebufferGLES30* framebuffer = GetOrCreateFramebufferGLES30(Cache(), Key({color}, depth), -1);
    es3->DiscardContents(color);  // not attached to the current framebuffer: deferred
    es3->DiscardContents(depth);
    EXPECT_EQ(color->loadFlags & 1u, 1u);
    GLCallLog log;
    BindFramebufferGLES30(framebuffer);
    BindFramebufferGLES30(framebuffer);
    std::vector<std::string> invalidated = log.Matching("glInvalidateFramebuffer");
    // Fatal because element 0 is read next. The expected list has three entries for two surfaces,
    // since the packed depth-stencil surface contributes both a depth and a stencil attachment.
    ASSERT_EQ(invalidated.size(), 1u) << log.All();
    EXPECT_EQ(invalidated[0],
              GLText("glInvalidateFramebuffer", {3, GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT}));
    EXPECT_EQ(color->loadFlags & 1u, 0u);
    // A record standing for the default framebuffer names its buffers instead of attachment points.
    FramebufferGLES30* defaultRecord = GetOrCreateFramebufferGLES30(Cache(), Key({color}, depth, 5), 0);
    // The first bind consumed the earlier discards, so both surfaces have to be marked again. Face
    // 5 in the key keeps this record apart from the first one, and the last argument of 0 gives it
    // framebuffer name 0, where -1 had asked for a new framebuffer.
    es3->DiscardContents(color);
    es3->DiscardContents(depth);
    // The call list is static, so it is emptied to keep the first invalidation out of the second
    // count.
    GLCallLog::calls.clear();
    BindFramebufferGLES30(defaultRecord);
    invalidated = log.Matching("glInvalidateFramebuffer");
    ASSERT_EQ(invalidated.size(), 1u);
    EXPECT_EQ(invalidated[0], GLText("glInvalidateFramebuffer", {3, GL_COLOR, GL_DEPTH, GL_STENCIL}));
    glGetError();  // framebuffer 0 does not exist without a surface
    es3->MakeBackBufferCurrent();
    es3->DestroyRenderSurface(color);
    es3->DestroyRenderSurface(depth);
}

// An incomplete framebuffer is reported once when it is created, yet its record stays in the
// cache. Asking for the same key again returns that record.
TEST_F(SurfaceES3Test, AnIncompleteFramebufferIsReportedAndKept) {
    RenderSurfaceGLES30* small = Color(8);
    RenderSurfaceGLES30* stencilOnly = new RenderBufferGLES30(GL_STENCIL_INDEX8, 8, 8, 1, 0);
    RenderSurfaceGLES30* colorDepth = new RenderBufferGLES30(GL_RGBA8, 8, 8, 1, 0);
    testsupport::GlesCapturedOutput output;
    // A colour format at the depth point is an incomplete attachment.
    FramebufferGLES30* bad = GetOrCreateFramebufferGLES30(Cache(), Key({small}, colorDepth), -1);
    EXPECT_EQ(output.Count("Framebuffer is not complete: INCOMPLETE_ATTACHMENT"), 1u) << output.All();
    EXPECT_EQ(GetOrCreateFramebufferGLES30(Cache(), Key({small}, colorDepth), -1), bad);
    for (RenderSurfaceGLES30* s : {small, stencilOnly, colorDepth}) es3->DestroyRenderSurface(s);
}

TEST_F(SurfaceES3Test, ALostContextForgetsEverythingWithoutAGLCall) {
    RenderSurfaceGLES30* color = Color();
    GetOrCreateFramebufferGLES30(Cache(), Key({color}, nullptr), -1);
    // Adds a readback framebuffer as well, so that both containers have something to lose when the
    // cache is forgotten.
    GetReadbackFramebufferGLES30(Cache(), GL_RGBA8, 0, 16, 16);
    GLCallLog log;
    // When a context is lost its GL names are gone with it, so the records are dropped without any
    // delete calls. Both containers must end up empty.
    ForgetFramebufferCacheGLES30(Cache());
    EXPECT_EQ(log.Count("glDeleteFramebuffers"), 0u);
    EXPECT_EQ(log.Count("glDeleteRenderbuffers"), 0u);
    EXPECT_TRUE(Cache().framebuffers.empty());
    EXPECT_TRUE(Cache().readbackBuffers.empty());
    // The device's own back-buffer record went too; the shell registers its display again.
    es3->MakeBackBufferCurrent();
    es3->DestroyRenderSurface(color);
}

// Wraps GL objects that the test itself generated, as a shell would, and checks that wrapping,
// registering, re-wrapping and destroying never delete them. The test deletes the three names at
// the end because it still owns them.
TEST_F(SurfaceES3Test, ShellSurfacesLeaveTheShellsNamesAlone) {
    GLuint renderbuffer = 0, framebuffer = 0, texture = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 8, 8);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    RenderSurfaceBase* color = WrapMainColorSurfaceGLES30(nullptr, texture, 0, 8, 8, true, 1, true);
    RenderSurfaceBase* depth = WrapMainDepthSurfaceGLES30(nullptr, 0, renderbuffer, 8, 8, false, 1, true);
    EXPECT_EQ(static_cast<RenderSurfaceGLES30*>(color)->kind, kSurfaceTexture2DGLES30);
    EXPECT_EQ(static_cast<RenderSurfaceGLES30*>(depth)->internalFormat, uint32_t(GL_DEPTH24_STENCIL8));
    FramebufferGLES30* registered = RegisterFramebufferGLES30(color, depth, framebuffer);
    EXPECT_EQ(registered->name, framebuffer);
    // The lookup goes by the surface pair, so offering a different name for a known pair returns
    // the existing record unchanged.
    EXPECT_EQ(RegisterFramebufferGLES30(color, depth, framebuffer + 100), registered)
        << "the cached pair keeps its name";
    // Copied now because re-wrapping frees the record behind color, which must not be read
    // afterwards.
    int colorID = color->textureID;
    // Re-wrapping keeps the texture ID, frees the old record and drops its framebuffer.
    GLCallLog log;
    RenderSurfaceBase* color2 = WrapMainColorSurfaceGLES30(color, texture, 0, 8, 8, true, 1, true);
    EXPECT_EQ(color2->textureID, colorID);
    DestroyMainSurfaceGLES30(depth);
    DestroyMainSurfaceGLES30(color2);
    EXPECT_EQ(log.Count("glDeleteRenderbuffers"), 0u) << log.All();
    EXPECT_EQ(log.Count("glDeleteTextures"), 0u);
    EXPECT_EQ(log.Count("glDeleteFramebuffers"), 0u) << "the shell's framebuffer stays the shell's";
    // GL reports a name as an object only once it has been bound, which happened above for the
    // renderbuffer and the texture. The framebuffer is judged by the delete count instead.
    EXPECT_TRUE(glIsRenderbuffer(renderbuffer));
    EXPECT_TRUE(glIsTexture(texture));
    glDeleteRenderbuffers(1, &renderbuffer);
    glDeleteTextures(1, &texture);
    glDeleteFramebuffers(1, &framebuffer);
}

// A placeholder stands for the back buffer and has no GL object to attach, but it still takes up
// its slot in a key. With the placeholder first and a real surface second, attachment 0 stays
// empty and the renderbuffer lands on attachment 1.
TEST_F(SurfaceES3Test, PlaceholdersAttachNothingAndTakeTheMainSurfacesSize) {
    RenderSurfaceBase* colorPlaceholder = es3->GetBackBufferColorSurface();
    ASSERT_NE(colorPlaceholder, nullptr);
    EXPECT_EQ(static_cast<RenderSurfaceGLES30*>(colorPlaceholder)->kind, kSurfaceDummyGLES30);
    EXPECT_EQ(colorPlaceholder->width, 64) << "SetMainSurfaces gave it the display's size";
    EXPECT_EQ(colorPlaceholder->isBackbuffer, 1);
    EXPECT_EQ(es3->GetBackBufferDepthSurface()->isColor, 0);
    RenderSurfaceGLES30* color = Color();
    FramebufferGLES30* framebuffer =
        GetOrCreateFramebufferGLES30(Cache(),
                                     Key({static_cast<RenderSurfaceGLES30*>(colorPlaceholder), color},
                                         static_cast<RenderSurfaceGLES30*>(es3->GetBackBufferDepthSurface())),
                                     -1);
    GLint type = -1;
    // Attachment queries act on the bound framebuffer, so it is bound directly here.
    // MakeBackBufferCurrent returns the device to its own target before the surface is destroyed.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer->name);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &type);
    EXPECT_EQ(type, GL_NONE);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &type);
    EXPECT_EQ(type, GL_RENDERBUFFER);
    es3->MakeBackBufferCurrent();
    es3->DestroyRenderSurface(color);
}

// The surface's format decides whether the stencil point is filled. DEPTH24_STENCIL8 puts the
// texture at the stencil point too, while DEPTH_COMPONENT24 fills the depth point alone.
TEST_F(SurfaceES3Test, DepthSurfacesAttachStencilOnlyWithAStencilFormat) {
    int packedID = NewTextureID(), plainID = NewTextureID();
    RenderSurfaceGLES30* packed = new RenderTexture2DGLES30(packedID, GL_DEPTH24_STENCIL8, 8, 8);
    RenderSurfaceGLES30* plain = new RenderTexture2DGLES30(plainID, GL_DEPTH_COMPONENT24, 8, 8);
    FramebufferGLES30* a = GetOrCreateFramebufferGLES30(Cache(), Key({}, packed), -1);
    FramebufferGLES30* b = GetOrCreateFramebufferGLES30(Cache(), Key({}, plain), -1);
    GLint type = -1;
    glBindFramebuffer(GL_FRAMEBUFFER, a->name);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &type);
    EXPECT_EQ(type, GL_TEXTURE);
    glBindFramebuffer(GL_FRAMEBUFFER, b->name);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &type);
    EXPECT_EQ(type, GL_NONE);
    // Confirms that the plain surface really was attached, so the empty stencil point above comes
    // from its format and not from a framebuffer with no attachments.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &type);
    EXPECT_EQ(type, GL_TEXTURE);
    es3->MakeBackBufferCurrent();
    es3->DestroyRenderSurface(packed);
    es3->DestroyRenderSurface(plain);
}

}  // namespace
}  // namespace gles30test
