#include "platform/ios/VideoTextureCache.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>

#include "platform/ios/EAGL.h"
#include "platform/ios/MainGLContext.h"

namespace ios {

namespace {

int32_t s_VideoCacheNextFailure = 0;
constexpr int32_t kVideoPixelBufferMaxSide = 16384;

// EXT_texture_format_BGRA8888 takes BGRA data for a BGRA-layout texture, which samples as RGBA.
bool GLTakesBGRAData() {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions != nullptr && std::strstr(extensions, "GL_EXT_texture_format_BGRA8888") != nullptr;
}

}  // namespace

// --- Pixel and sample buffers ------------------------------------------------------------------------

PixelBuffer::PixelBuffer(int32_t width, int32_t height)
    : m_Width(width), m_Height(height), m_Bytes(size_t(width) * size_t(height) * 4, 0) {}

PixelBuffer* PixelBuffer::Create(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || width > kVideoPixelBufferMaxSide || height > kVideoPixelBufferMaxSide)
        return nullptr;
    return new PixelBuffer(width, height);
}

void PixelBuffer::Release() {
    if (--m_RefCount == 0) delete this;
}

SampleBuffer* SampleBuffer::Create(PixelBuffer* image) {
    if (image == nullptr) return nullptr;
    image->Retain();
    return new SampleBuffer(image);
}

SampleBuffer::~SampleBuffer() { m_Image->Release(); }

void SampleBuffer::Release() {
    if (--m_RefCount == 0) delete this;
}

// --- The texture cache -------------------------------------------------------------------------------

GLCacheTexture::GLCacheTexture(GLTextureCache* cache, PixelBuffer* image, uint32_t target, uint32_t name, int32_t width,
                               int32_t height)
    : m_Cache(cache),
      m_Image(image),
      m_Target(target),
      m_Name(name),
      m_Generation(MainGLContextGeneration()),
      m_Width(width),
      m_Height(height) {
    m_Image->Retain();
    ++m_Cache->m_LiveTextures;
}

GLCacheTexture::~GLCacheTexture() {
    m_Image->Release();
    --m_Cache->m_LiveTextures;
    m_Cache->m_Released.push_back({m_Name, m_Width, m_Height, m_Generation});
}

bool GLCacheTexture::IsOfCurrentContext() const { return m_Generation == MainGLContextGeneration(); }

void GLCacheTexture::Release() {
    if (--m_RefCount == 0) delete this;
}

int32_t GLTextureCache::Create(EAGLContext* context, GLTextureCache** out) {
    if (out == nullptr) return kVideoTextureCacheInvalidArgument;
    *out = nullptr;
    if (context == nullptr) return kVideoTextureCacheNoContext;
    *out = new GLTextureCache(context);
    return 0;
}

GLTextureCache::~GLTextureCache() { DeleteAllTextures(); }

void GLTextureCache::Release() {
    if (--m_RefCount == 0) delete this;
}

void GLTextureCache::FailNextTextureCreationForTests(int32_t code) { s_VideoCacheNextFailure = code; }

int32_t GLTextureCache::CreateTextureFromImage(PixelBuffer* image, uint32_t target, int32_t internalFormat,
                                               int32_t width, int32_t height, uint32_t format, uint32_t type,
                                               size_t plane, GLCacheTexture** out) {
    if (out == nullptr) return kVideoTextureCacheInvalidArgument;
    *out = nullptr;
    if (s_VideoCacheNextFailure != 0) {
        const int32_t code = s_VideoCacheNextFailure;
        s_VideoCacheNextFailure = 0;
        return code;
    }
    if (image == nullptr || plane != 0 || width != image->Width() || height != image->Height())
        return kVideoTextureCacheInvalidArgument;
    if (target != GL_TEXTURE_2D || internalFormat != GL_RGBA || format != GL_BGRA_EXT || type != GL_UNSIGNED_BYTE)
        return kVideoTextureCacheUnsupportedFormat;
    if (EAGLContext::CurrentContext() == nullptr) return kVideoTextureCacheNoContext;
    DropNamesOfLostContexts();
    // A flushed texture of the same size is reused: only its pixels are replaced.
    GLuint name = 0;
    bool reused = false;
    for (size_t i = 0; i < m_Recycled.size(); ++i) {
        if (m_Recycled[i].width == width && m_Recycled[i].height == height) {
            name = m_Recycled[i].name;
            m_Recycled.erase(m_Recycled.begin() + ptrdiff_t(i));
            reused = true;
            break;
        }
    }
    if (!reused) glGenTextures(1, &name);
    if (name == 0) return kVideoTextureCacheAllocationFailed;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, name);
    const uint32_t error = reused ? UploadBGRATexSubImage2D(width, height, image->Bytes())
                                  : UploadBGRATexImage2D(width, height, image->Bytes());
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    if (error != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        return kVideoTextureCacheAllocationFailed;
    }
    *out = new GLCacheTexture(this, image, target, name, width, height);
    return 0;
}

void GLTextureCache::Flush(uint64_t) {
    // Released textures wait here for reuse; beyond a few, the oldest are deleted.
    constexpr size_t kRecycledLimit = 4;
    for (const RecycledTexture& texture : m_Released) m_Recycled.push_back(texture);
    m_Released.clear();
    DropNamesOfLostContexts();
    if (m_Recycled.size() <= kRecycledLimit) return;
    const size_t excess = m_Recycled.size() - kRecycledLimit;
    if (EAGLContext::CurrentContext() != nullptr)
        for (size_t i = 0; i < excess; ++i) glDeleteTextures(1, &m_Recycled[i].name);
    m_Recycled.erase(m_Recycled.begin(), m_Recycled.begin() + ptrdiff_t(excess));
}

// A name of a lost context is another object's once Mesa hands its number out again: neither reused nor deleted.
void GLTextureCache::DropNamesOfLostContexts() {
    const uint64_t current = MainGLContextGeneration();
    const auto lost = [current](const RecycledTexture& texture) { return texture.generation != current; };
    m_Released.erase(std::remove_if(m_Released.begin(), m_Released.end(), lost), m_Released.end());
    m_Recycled.erase(std::remove_if(m_Recycled.begin(), m_Recycled.end(), lost), m_Recycled.end());
}

void GLTextureCache::DeleteAllTextures() {
    Flush(0);
    if (EAGLContext::CurrentContext() != nullptr)
        for (const RecycledTexture& texture : m_Recycled) glDeleteTextures(1, &texture.name);
    m_Recycled.clear();
}

uint32_t UploadBGRATexImage2D(int32_t width, int32_t height, const uint8_t* bytes) {
    static const bool s_TakesBGRA = GLTakesBGRAData();
    while (glGetError() != GL_NO_ERROR) {
    }
    if (s_TakesBGRA) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, bytes);
    } else {
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = bytes[i + 2];
            rgba[i + 1] = bytes[i + 1];
            rgba[i + 2] = bytes[i];
            rgba[i + 3] = bytes[i + 3];
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    return glGetError();
}

uint32_t UploadBGRATexSubImage2D(int32_t width, int32_t height, const uint8_t* bytes) {
    static const bool s_TakesBGRA = GLTakesBGRAData();
    while (glGetError() != GL_NO_ERROR) {
    }
    if (s_TakesBGRA) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA_EXT, GL_UNSIGNED_BYTE, bytes);
    } else {
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = bytes[i + 2];
            rgba[i + 1] = bytes[i + 1];
            rgba[i + 2] = bytes[i];
            rgba[i + 3] = bytes[i + 3];
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    return glGetError();
}

}  // namespace ios
