// Draws one triangle through Mesa's surfaceless EGL platform into a framebuffer object and
// reads the pixels back, once in an ES 2.0 context and once in ES 3.0.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Owns one EGL display and context. Create fills the fields in order, and the destructor releases
// whatever was reached, so a Create that stopped halfway still cleans up. Keep the object in scope
// while GL is used: its end takes the current context away.
struct HeadlessContext {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;

    // Each failing step stores its reason through error, which must not be null, and returns false
    // with the fields left for the destructor.
    bool Create(int clientVersion, std::string* error) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            *error = "eglGetPlatformDisplayEXT unavailable";
            return false;
        }
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
            *error = "no surfaceless display";
            return false;
        }
        if (!eglBindAPI(EGL_OPENGL_ES_API)) {
            *error = "eglBindAPI failed";
            return false;
        }
        const EGLint renderable = clientVersion >= 3 ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_ES2_BIT;
        const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, renderable, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count == 0) {
            // No surface type is asked for, so EGL's default of window-capable configs applies and
            // a surfaceless display may match none. The null config then asks for a context
            // without one, which needs that extension.
            config = nullptr;  // EGL_KHR_no_config_context
        }
        const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, clientVersion, EGL_NONE};
        context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
        if (context == EGL_NO_CONTEXT) {
            *error = "eglCreateContext failed";
            return false;
        }
        // With no surface there is no default framebuffer to draw into, so DrawTriangle has to
        // bind its own before drawing.
        if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
            *error = "eglMakeCurrent failed";
            return false;
        }
        return true;
    }

    ~HeadlessContext() {
        if (display != EGL_NO_DISPLAY) {
            // Released first, because a context that is still current is only marked for deletion.
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
            eglTerminate(display);
        }
    }
};

// A compile failure is recorded without stopping, and the shader is returned either way, so the
// link check fails as well.
GLuint Compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    EXPECT_TRUE(ok) << "shader did not compile";
    return shader;
}

// Draws a red triangle covering the lower-left half of a 16x16 target on blue and returns RGBA pixels.
std::vector<unsigned char> DrawTriangle() {
    // Must equal the size in CheckPixels, which indexes the returned bytes with it.
    const int size = 16;
    GLuint fbo = 0, color = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    // Four bits a channel are enough here: the colours drawn use only 0 and 1, stored as 0 and 15
    // and read back as exactly 0 and 255.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA4, size, size);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, size, size);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), (GLenum)GL_FRAMEBUFFER_COMPLETE);

    const char* vs =
        "attribute vec2 pos;\n"
        "void main() { gl_Position = vec4(pos, 0.0, 1.0); }\n";
    const char* fs =
        "precision mediump float;\n"
        "void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n";
    GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, vs));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, fs));
    // Takes effect only at the next link, so it comes before glLinkProgram; the vertex setup below
    // relies on location 0.
    glBindAttribLocation(program, 0, "pos");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_TRUE(linked);
    glUseProgram(program);

    glViewport(0, 0, size, size);
    glClearColor(0.f, 0.f, 1.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float verts[] = {-1.f, -1.f, 1.f, -1.f, -1.f, 1.f};
    // With no buffer bound, the pointer below is read as client memory, so verts must stay alive
    // until the draw.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, verts);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    std::vector<unsigned char> pixels(size * size * 4);
    glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL keeps an error until it is asked for, so this also catches one raised by an earlier call.
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    return pixels;
}

void CheckPixels(const std::vector<unsigned char>& px) {
    const int size = 16;
    // Row 0 is the bottom row, as glReadPixels returns it. The slanted edge is x + y = 0 in clip
    // space: pixel (1, 1) has its centre at -0.8125 on both axes, inside, and (14, 14) at 0.8125,
    // outside.
    auto at = [&](int x, int y) { return &px[(y * size + x) * 4]; };
    // Lower-left corner: inside the triangle.
    EXPECT_EQ(at(1, 1)[0], 255);
    EXPECT_EQ(at(1, 1)[2], 0);
    // Upper-right corner: outside, the clear colour.
    EXPECT_EQ(at(14, 14)[0], 0);
    EXPECT_EQ(at(14, 14)[2], 255);
}

TEST(HeadlessGL, ES2ContextDrawsATriangle) {
    const char* override = std::getenv("MESA_GLES_VERSION_OVERRIDE");
    // Checked before the context is made, since a driver may answer a request for version 2 with a
    // later compatible one, and the version check below would then fail.
    ASSERT_TRUE(override && std::strcmp(override, "2.0") == 0) << "run with MESA_GLES_VERSION_OVERRIDE=2.0";
    HeadlessContext ctx;
    std::string error;
    ASSERT_TRUE(ctx.Create(2, &error)) << error;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_NE(std::string(version).find("OpenGL ES 2.0"), std::string::npos) << version;
    CheckPixels(DrawTriangle());
}

TEST(HeadlessGL, ES3ContextDrawsATriangle) {
    HeadlessContext ctx;
    std::string error;
    ASSERT_TRUE(ctx.Create(3, &error)) << error;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    // Matches any 3.x, as a request for 3 may yield a higher minor version.
    EXPECT_NE(std::string(version).find("OpenGL ES 3."), std::string::npos) << version;
    CheckPixels(DrawTriangle());
}

}  // namespace
