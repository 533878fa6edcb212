#pragma once
// Image views: ImageReference views uncompressed pixel memory owned by someone else, Image owns
// its block. Conversion and scaling between views go through the blitter. Also mip-chain
// generation, block-compressed copies and edge replication.

#include <cstddef>
#include <cstdint>

#include "Runtime/Textures/ImageBlitter.h"
#include "Runtime/Textures/TextureFormat.h"

class ImageReference {
  public:
    ImageReference() = default;
    // Keeps pixels only for an image format with a positive size.
    ImageReference(int width, int height, int rowBytes, TextureFormat format, void* pixels);

    TextureFormat GetFormat() const { return m_Format; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRowBytes() const { return m_RowBytes; }
    uint8_t* GetImageData() const { return m_Image; }
    uint8_t* GetRowPtr(int y) const { return m_Image + int64_t(m_RowBytes) * y; }
    bool IsValidImage() const { return m_Image != nullptr; }

    // The rectangle clipped to the image; empty (null pixels) when nothing is left.
    ImageReference GetSubImage(int x, int y, int width, int height) const;
    // Converts and, per mode, scales source into this view; nothing when either has no pixels.
    void BlitImage(const ImageReference& source, BlitMode mode = kBlitCopy);
    // The same with the views given explicitly.
    static void BlitImage(const ImageReference& destination, const ImageReference& source, BlitMode mode);

  protected:
    TextureFormat m_Format = TextureFormat(0);
    int m_Width = 0;
    int m_Height = 0;
    int m_RowBytes = 0;
    uint8_t* m_Image = nullptr;
};

namespace Morva {
class Image : public ImageReference {
  public:
    Image() = default;
    Image(int width, int height, TextureFormat format);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Keeps the block when it is large enough (exactly as large when exact); contents are not kept.
    void SetDimensions(int width, int height, TextureFormat format, bool exact = false);
    void ReformatImage(int width, int height, TextureFormat format, BlitMode mode = kBlitCopy);
    // Scales and converts source into a new block, then frees the old one (source may be *this).
    void ReformatImageFrom(const ImageReference& source, int width, int height, TextureFormat format,
                           BlitMode mode = kBlitCopy);
};
}  // namespace Morva

// Places source with its top-left pixel at (x, y) of destination, clipped, without scaling.
void BlitImageAtPosition(const ImageReference& destination, int x, int y, const ImageReference& source);
// Reverses the row order of pixels the device read back.
void ConvertReadbackImage(const ImageReference& image);

// Fills levels 1 .. n-1 of a chain whose level 0 is already in pixels (image formats only).
void CreateMipMap(uint8_t* pixels, int width, int height, int depth, TextureFormat format);
// Copies 4x4-block data into a larger block grid. Source bytes past sourceSize read as zeros, so an
// image that is not whole blocks (a 6x6 ETC image is 18 bytes) never reads past its end; the copy
// stays inside the destination's block grid.
// Bytes of one 4x4 block as compressed copies walk them.
int CompressedCopyBlockBytes(TextureFormat format);
void CopyCompressedImage(TextureFormat format, const uint8_t* source, size_t sourceSize, int sourceWidth,
                         int sourceHeight, uint8_t* destination, int destinationWidth, int destinationHeight,
                         bool zeroFill);
void ConvertDXT1BlocksToDXT5(const uint8_t* source, int width, int height, uint8_t* destination, int destinationWidth);
// Extends a top-left filledWidth x filledHeight region over the whole image by edge replication.
void PadImageEdges(const ImageReference& image, int filledWidth, int filledHeight);

// The blitter's view of an image.
BlitSurface MakeBlitSurface(const ImageReference& image);
