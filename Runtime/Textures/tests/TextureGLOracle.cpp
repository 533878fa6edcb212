/*
 * Loads EGL and GL ES with dlopen, builds a surfaceless context and decodes compressed images by
 * drawing them. The constructor fills the file-wide function table, makes the context current and
 * links one program; it sets the available flag as its last act, so an early return leaves the
 * oracle unavailable. DecodeCompressed relies on that table and program: it uploads the image to
 * one texture, draws it texel for texel into a second and reads that back. The context is current
 * only on the thread that first called Get, so decoding belongs on that thread.
 */
#include "Runtime/Textures/tests/TextureGLOracle.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <dlfcn.h>

#include <cstring>
#include <string>

namespace {

// The GL entry points the oracle resolves, each as X(name).
#define ORACLE_GL_FUNCTIONS(X)  \
    X(glGenTextures)            \
    X(glBindTexture)            \
    X(glDeleteTextures)         \
    X(glTexParameteri)          \
    X(glCompressedTexImage2D)   \
    X(glTexImage2D)             \
    X(glGenFramebuffers)        \
    X(glBindFramebuffer)        \
    X(glDeleteFramebuffers)     \
    X(glFramebufferTexture2D)   \
    X(glCheckFramebufferStatus) \
    X(glCreateShader)           \
    X(glShaderSource)           \
    X(glCompileShader)          \
    X(glGetShaderiv)            \
    X(glCreateProgram)          \
    X(glAttachShader)           \
    X(glLinkProgram)            \
    X(glGetProgramiv)           \
    X(glUseProgram)             \
    X(glGetUniformLocation)     \
    X(glUniform1i)              \
    X(glActiveTexture)          \
    X(glViewport)               \
    X(glDrawArrays)             \
    X(glReadPixels)             \
    X(glGetError)               \
    X(glGetString)              \
    X(glPixelStorei)            \
    X(glGenVertexArrays)        \
    X(glBindVertexArray)

// Using decltype on the header declarations gives each pointer its exact type without referring to
// the symbol at link time, so the binary needs no GL library.
struct OracleGLFunctions {
    decltype(&eglGetProcAddress) getProcAddress = nullptr;
    PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplay = nullptr;
    decltype(&eglInitialize) initialize = nullptr;
    decltype(&eglBindAPI) bindAPI = nullptr;
    decltype(&eglChooseConfig) chooseConfig = nullptr;
    decltype(&eglCreateContext) createContext = nullptr;
    decltype(&eglMakeCurrent) makeCurrent = nullptr;
#define ORACLE_GL(name) decltype(&::name) m_##name = nullptr;
    ORACLE_GL_FUNCTIONS(ORACLE_GL)
#undef ORACLE_GL
    GLuint program = 0;
};

OracleGLFunctions gOracleGL;

template <class T>
bool OracleLoad(T& out, const char* name) {
    out = reinterpret_cast<T>(gOracleGL.getProcAddress(name));
    return out != nullptr;
}

GLuint OracleCompile(GLenum kind, const char* text) {
    GLuint shader = gOracleGL.m_glCreateShader(kind);
    gOracleGL.m_glShaderSource(shader, 1, &text, nullptr);
    gOracleGL.m_glCompileShader(shader);
    GLint ok = 0;
    gOracleGL.m_glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok ? shader : 0;
}

}  // namespace

TextureGLOracle& TextureGLOracle::Get() {
    static TextureGLOracle oracle;
    return oracle;
}

TextureGLOracle::TextureGLOracle() {
    void* egl = dlopen("libEGL.so.1", RTLD_NOW | RTLD_GLOBAL);
    void* gles = dlopen("libGLESv2.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!egl || !gles) return;
    gOracleGL.getProcAddress = reinterpret_cast<decltype(&eglGetProcAddress)>(dlsym(egl, "eglGetProcAddress"));
    if (!gOracleGL.getProcAddress) return;
    // The chain stops at the first name that does not resolve, and the macro below carries on from
    // the same flag, so one missing function leaves the oracle unavailable.
    bool ok = OracleLoad(gOracleGL.getPlatformDisplay, "eglGetPlatformDisplayEXT") &&
              OracleLoad(gOracleGL.initialize, "eglInitialize") && OracleLoad(gOracleGL.bindAPI, "eglBindAPI") &&
              OracleLoad(gOracleGL.chooseConfig, "eglChooseConfig") &&
              OracleLoad(gOracleGL.createContext, "eglCreateContext") &&
              OracleLoad(gOracleGL.makeCurrent, "eglMakeCurrent");
#define ORACLE_GL(name) ok = ok && OracleLoad(gOracleGL.m_##name, #name);
    ORACLE_GL_FUNCTIONS(ORACLE_GL)
#undef ORACLE_GL
    if (!ok) return;
    EGLDisplay display = gOracleGL.getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !gOracleGL.initialize(display, nullptr, nullptr)) return;
    gOracleGL.bindAPI(EGL_OPENGL_ES_API);
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!gOracleGL.chooseConfig(display, configAttributes, &config, 1, &count) || count == 0) config = nullptr;
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    EGLContext context = gOracleGL.createContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) return;
    // No surface is bound, so there is no default framebuffer to draw to; DecodeCompressed has to
    // attach a texture to a framebuffer of its own.
    if (!gOracleGL.makeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) return;
    const char* version = reinterpret_cast<const char*>(gOracleGL.m_glGetString(GL_VERSION));
    // Compares the 11 characters of the prefix, so OpenGL ES 3.0 and 3.2 both pass, while a string
    // for ES 2.0 is turned down.
    if (!version || std::strncmp(version, "OpenGL ES 3", 11) != 0) return;
    // Set before the shaders are built, so MajorVersion can report 3 while IsAvailable is still
    // false.
    m_Major = 3;
    // Vertices 0, 1 and 2 come out at (-1, -1), (3, -1) and (-1, 3): one triangle that covers the
    // whole viewport without any vertex buffer.
    const char* vertex =
        "#version 300 es\n"
        "void main() { vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));"
        " gl_Position = vec4(p, 0.0, 1.0); }\n";
    // A fragment centre such as (2.5, 0.5) truncates to texel (2, 0), so each output pixel takes
    // exactly one texel, with no filtering.
    const char* fragment =
        "#version 300 es\n"
        "precision highp float; uniform highp sampler2D tex; out vec4 color;\n"
        "void main() { color = texelFetch(tex, ivec2(gl_FragCoord.xy), 0); }\n";
    GLuint vs = OracleCompile(GL_VERTEX_SHADER, vertex), fs = OracleCompile(GL_FRAGMENT_SHADER, fragment);
    if (!vs || !fs) return;
    gOracleGL.program = gOracleGL.m_glCreateProgram();
    gOracleGL.m_glAttachShader(gOracleGL.program, vs);
    gOracleGL.m_glAttachShader(gOracleGL.program, fs);
    gOracleGL.m_glLinkProgram(gOracleGL.program);
    GLint linked = 0;
    gOracleGL.m_glGetProgramiv(gOracleGL.program, GL_LINK_STATUS, &linked);
    m_Available = linked != 0;
}

std::vector<uint8_t> TextureGLOracle::DecodeCompressed(uint32_t glInternalFormat, int width, int height,
                                                       const uint8_t* data, int size) {
    std::vector<uint8_t> pixels;
    if (!m_Available) return pixels;
    auto& gl = gOracleGL;
    // Drains errors left by earlier calls, so that the checks below see just what this decode
    // caused.
    while (gl.m_glGetError() != GL_NO_ERROR) {
    }
    GLuint textures[2];
    gl.m_glGenTextures(2, textures);
    gl.m_glActiveTexture(GL_TEXTURE0);
    gl.m_glBindTexture(GL_TEXTURE_2D, textures[0]);
    // The default minifying filter expects mipmaps; with only level 0 uploaded the texture would
    // be incomplete and would not sample its data.
    gl.m_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.m_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.m_glCompressedTexImage2D(GL_TEXTURE_2D, 0, glInternalFormat, width, height, 0, size, data);
    // Saved at once, because a format or size the driver rejects shows up here; the clean-up at
    // the end still runs in that case.
    bool ok = gl.m_glGetError() == GL_NO_ERROR;
    gl.m_glBindTexture(GL_TEXTURE_2D, textures[1]);
    gl.m_glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLuint fbo, vao;
    gl.m_glGenFramebuffers(1, &fbo);
    gl.m_glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl.m_glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[1], 0);
    ok = ok && gl.m_glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.m_glGenVertexArrays(1, &vao);
    gl.m_glBindVertexArray(vao);
    if (ok) {
        // textures[1] is still bound from the set-up above, and drawing with it would sample the
        // render target itself.
        gl.m_glBindTexture(GL_TEXTURE_2D, textures[0]);
        gl.m_glUseProgram(gl.program);
        gl.m_glUniform1i(gl.m_glGetUniformLocation(gl.program, "tex"), 0);
        gl.m_glViewport(0, 0, width, height);
        gl.m_glDrawArrays(GL_TRIANGLES, 0, 3);
        // Four bytes per pixel, so 8 x 4 gives 128; widening width first keeps the product out of
        // int arithmetic.
        pixels.resize(size_t(width) * height * 4);
        gl.m_glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl.m_glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        if (gl.m_glGetError() != GL_NO_ERROR) pixels.clear();
    }
    gl.m_glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.m_glDeleteFramebuffers(1, &fbo);
    gl.m_glDeleteTextures(2, textures);
    return pixels;
}
