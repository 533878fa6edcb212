#pragma once
// A GL ES context of Mesa's, without a window, for texture tests that use the driver as an oracle:
// upload texture data and read back what the driver samples. Loaded at run time, so suites that do
// not draw need no GL libraries. Unavailable (IsAvailable false) where Mesa cannot start.

#include <cstdint>
#include <vector>

class TextureGLOracle {
  public:
    // The process-wide context (made current on first use, on the calling thread).
    static TextureGLOracle& Get();
    bool IsAvailable() const { return m_Available; }
    int MajorVersion() const { return m_Major; }
    // Uploads a compressed 2D image (internal format of the GL) and reads back width x height
    // R, G, B, A bytes as the driver samples them, rows in upload order. Empty on failure.
    std::vector<uint8_t> DecodeCompressed(uint32_t glInternalFormat, int width, int height, const uint8_t* data,
                                          int size);

  private:
    TextureGLOracle();
    bool m_Available = false;
    int m_Major = 0;
};
