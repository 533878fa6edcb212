#pragma once
// Video frames as the shell's video code sees them, headless: pixel buffers (BGRA bytes in memory,
// reference counted, locked while the CPU reads or writes them), sample buffers that carry one pixel
// buffer, and a texture cache that makes GL textures of the main display's context from pixel
// buffers. A cache texture released by its user keeps its GL name until the cache is flushed, as the
// platform's cache recycles its textures then. All GL work runs on the thread where the main context
// is current. After a lost context the cache forgets the dead names it kept and makes new ones.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ios {

class EAGLContext;

// Result codes of the cache (0 is success).
enum : int32_t {
    kVideoTextureCacheNoContext = -6660,
    kVideoTextureCacheInvalidArgument = -6661,
    kVideoTextureCacheUnsupportedFormat = -6662,
    kVideoTextureCacheAllocationFailed = -6663,
};

class PixelBuffer {
  public:
    // BGRA, 4 bytes a pixel, rows of width * 4 bytes; null for a size of 0 or below or above 16384.
    static PixelBuffer* Create(int32_t width, int32_t height);
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    void Retain() { ++m_RefCount; }
    void Release();
    int32_t RefCount() const { return m_RefCount; }
    int32_t Width() const { return m_Width; }
    int32_t Height() const { return m_Height; }
    size_t BytesPerRow() const { return size_t(m_Width) * 4; }
    // The bytes are reachable between Lock and Unlock (calls nest); null while unlocked.
    void Lock() { ++m_LockCount; }
    void Unlock() {
        if (m_LockCount > 0) --m_LockCount;
    }
    uint8_t* BaseAddress() { return m_LockCount > 0 ? m_Bytes.data() : nullptr; }
    // For the cache, which reads the bytes as the GPU would.
    const uint8_t* Bytes() const { return m_Bytes.data(); }

  private:
    PixelBuffer(int32_t width, int32_t height);
    ~PixelBuffer() = default;
    int32_t m_RefCount = 1;
    int32_t m_LockCount = 0;
    int32_t m_Width;
    int32_t m_Height;
    std::vector<uint8_t> m_Bytes;
};

// A frame of a camera or video reader: it retains its image buffer.
class SampleBuffer {
  public:
    static SampleBuffer* Create(PixelBuffer* image);  // null without an image
    SampleBuffer(const SampleBuffer&) = delete;
    SampleBuffer& operator=(const SampleBuffer&) = delete;
    void Retain() { ++m_RefCount; }
    void Release();
    PixelBuffer* ImageBuffer() const { return m_Image; }

  private:
    explicit SampleBuffer(PixelBuffer* image) : m_Image(image) {}
    ~SampleBuffer();
    int32_t m_RefCount = 1;
    PixelBuffer* m_Image;
};

// A texture cache or one of its textures, of either rendering API: the shell hands them around
// without knowing which (as the platform's reference-counted objects are), and each one is retained
// and released through itself, whatever API is selected when it goes.
class VideoCacheObject {
  public:
    enum class Kind { GLCache, GLTexture, MetalCache, MetalTexture };
    virtual Kind kind() const = 0;
    virtual void Retain() = 0;
    virtual void Release() = 0;

  protected:
    VideoCacheObject() = default;
    virtual ~VideoCacheObject() = default;
};

class GLTextureCache;

// A GL texture the cache made from a pixel buffer; it keeps the buffer retained.
class GLCacheTexture final : public VideoCacheObject {
  public:
    GLCacheTexture(const GLCacheTexture&) = delete;
    GLCacheTexture& operator=(const GLCacheTexture&) = delete;
    Kind kind() const override { return Kind::GLTexture; }
    void Retain() override { ++m_RefCount; }
    // The last release hands the GL name back to the cache, which reuses it after the next flush.
    void Release() override;
    // 0 once the context the texture was made in is lost: its name died with it and may be another object's now.
    uint32_t Name() const { return IsOfCurrentContext() ? m_Name : 0; }
    bool IsOfCurrentContext() const;
    uint32_t Target() const { return m_Target; }
    bool IsFlipped() const { return false; }  // rows are stored top row first, as GL reads them

  private:
    friend class GLTextureCache;
    GLCacheTexture(GLTextureCache* cache, PixelBuffer* image, uint32_t target, uint32_t name, int32_t width,
                   int32_t height);
    ~GLCacheTexture() override;
    int32_t m_RefCount = 1;
    GLTextureCache* m_Cache;
    PixelBuffer* m_Image;
    uint32_t m_Target;
    uint32_t m_Name;
    uint64_t m_Generation;  // the main context's generation the name was made in
    int32_t m_Width;
    int32_t m_Height;
};

class GLTextureCache final : public VideoCacheObject {
  public:
    // 0 and a new cache over the context; kVideoTextureCacheNoContext without one.
    static int32_t Create(EAGLContext* context, GLTextureCache** out);
    GLTextureCache(const GLTextureCache&) = delete;
    GLTextureCache& operator=(const GLTextureCache&) = delete;
    Kind kind() const override { return Kind::GLCache; }
    void Retain() override { ++m_RefCount; }
    // The last release deletes the GL names of released textures; live textures must be released first.
    void Release() override;

    // Makes a texture of plane 0 of a BGRA pixel buffer: target GL_TEXTURE_2D, internal format GL_RGBA,
    // format GL_BGRA_EXT, type GL_UNSIGNED_BYTE, width and height the buffer's. 0 and the texture, or
    // an error code and null.
    int32_t CreateTextureFromImage(PixelBuffer* image, uint32_t target, int32_t internalFormat, int32_t width,
                                   int32_t height, uint32_t format, uint32_t type, size_t plane, GLCacheTexture** out);
    // The textures released since the last flush become free for reuse by textures of their size (a
    // few are kept; older ones are deleted). Names of a lost context are dropped without being deleted.
    void Flush(uint64_t flags);
    size_t PendingDeletionCount() const { return m_Released.size(); }
    size_t RecycledTextureCount() const { return m_Recycled.size(); }
    int32_t LiveTextureCount() const { return m_LiveTextures; }

    // Tests: the next texture creation fails with this code (0: no failure).
    static void FailNextTextureCreationForTests(int32_t code);

  private:
    friend class GLCacheTexture;
    struct RecycledTexture {
        uint32_t name;
        int32_t width;
        int32_t height;
        uint64_t generation;
    };
    explicit GLTextureCache(EAGLContext* context) : m_Context(context) {}
    ~GLTextureCache() override;
    void DeleteAllTextures();
    void DropNamesOfLostContexts();
    int32_t m_RefCount = 1;
    int32_t m_LiveTextures = 0;
    EAGLContext* m_Context;
    std::vector<RecycledTexture> m_Released;
    std::vector<RecycledTexture> m_Recycled;
};

// Uploads BGRA bytes (rows of width * 4 bytes, top row first) as the image of the bound
// GL_TEXTURE_2D with an RGBA layout, however this GL takes BGRA data: as BGRA when it can, else
// swizzled to RGBA on the way. Returns the GL error of the upload (0: none).
uint32_t UploadBGRATexImage2D(int32_t width, int32_t height, const uint8_t* bytes);
// The same into the whole of the bound texture's existing level 0 image.
uint32_t UploadBGRATexSubImage2D(int32_t width, int32_t height, const uint8_t* bytes);

}  // namespace ios
