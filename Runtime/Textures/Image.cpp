/*
 * Manages pixel memory for uncompressed images and copies block-compressed ones. An ImageReference
 * is a view that owns nothing, while an Image allocates and frees its own block; both pass their
 * pixels to the blitter as a BlitSurface that points at the same memory. Sizes or formats that
 * cannot hold pixels give a null pointer, and the blit functions then do nothing. The free
 * functions at the end work on raw buffers, whose sizes the caller must get right.
 */
#include "Runtime/Textures/Image.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"

namespace {

uint8_t* AllocateImageBlock(int width, int height, TextureFormat format) {
    if (!IsImageFormat(format) || width <= 0 || height <= 0) return nullptr;
    // The product is formed in size_t so that large images do not overflow int. A 3 x 2 image of
    // 4-byte pixels takes 24 + 16 = 40 bytes.
    size_t bytes = size_t(width) * size_t(GetTextureFormatBytesPerPixel(format)) * size_t(height) + 16;
    return static_cast<uint8_t*>(MORVA_MALLOC_ALIGNED(MemoryLabel::NewDelete, bytes, 16));
}

void FreeImageBlock(uint8_t* block) {
    if (block) MORVA_FREE(MemoryLabel::NewDelete, block);
}

}  // namespace

// Block bytes of the 4x4 block formats in compressed copies.
int CompressedCopyBlockBytes(TextureFormat format) {
    // Every format not listed counts as 16 bytes, even one without blocks, so callers must pass
    // block formats only.
    switch (format) {
        case kTexFormatDXT1:
        case kTexFormatETC_RGB4:
        case kTexFormatATC_RGB4:
        case kTexFormatEAC_R:
        case kTexFormatEAC_R_SIGNED:
        case kTexFormatETC2_RGB:
        case kTexFormatETC2_RGBA1:
            return 8;
        default:
            return 16;
    }
}

ImageReference::ImageReference(int width, int height, int rowBytes, TextureFormat format, void* pixels)
    : m_Format(format), m_Width(width), m_Height(height), m_RowBytes(rowBytes), m_Image(nullptr) {
    // An unusable view keeps the width, height and format it was given; only the null pointer
    // marks it as invalid.
    if (pixels != nullptr && width > 0 && height > 0 && IsImageFormat(format)) m_Image = static_cast<uint8_t*>(pixels);
}

// Returns a view into the same pixels, cropped to this image. On a 10-pixel width, x = 8 with
// width 5 leaves 2 pixels. A negative x moves to 0 without shortening the width, so x = -2 with
// width 5 covers pixels 0 to 4.
ImageReference ImageReference::GetSubImage(int x, int y, int width, int height) const {
    if (m_Image == nullptr) return ImageReference(0, 0, 0, m_Format, nullptr);
    int x0 = x < 0 ? 0 : std::min(x, m_Width);
    int y0 = y < 0 ? 0 : std::min(y, m_Height);
    // Summed in 64 bits, so a huge width meaning "the rest" cannot overflow.
    int w = int(std::min<int64_t>(int64_t(width) + x0, m_Width) - x0);
    int h = int(std::min<int64_t>(int64_t(height) + y0, m_Height) - y0);
    uint8_t* start = m_Image + int64_t(m_RowBytes) * y0 + int64_t(x0) * GetTextureFormatBytesPerPixel(m_Format);
    // The parent's row stride is kept, because the next row of the view still lies one full parent
    // row further on. An empty crop becomes an invalid view through the constructor.
    return ImageReference(std::max(w, 0), std::max(h, 0), m_RowBytes, m_Format, start);
}

BlitSurface MakeBlitSurface(const ImageReference& image) {
    return BlitSurface(image.GetWidth(), image.GetHeight(), image.GetRowBytes(), GetBlitPixelFormat(image.GetFormat()),
                       image.GetImageData());
}

void ImageReference::BlitImage(const ImageReference& destination, const ImageReference& source, BlitMode mode) {
    if (!destination.IsValidImage() || !source.IsValidImage()) return;
    BlitSurfaces(MakeBlitSurface(destination), MakeBlitSurface(source), mode);
}

void ImageReference::BlitImage(const ImageReference& source, BlitMode mode) { BlitImage(*this, source, mode); }

void BlitImageAtPosition(const ImageReference& destination, int x, int y, const ImageReference& source) {
    if (!destination.IsValidImage() || !source.IsValidImage()) return;
    BlitSurfaceAtPosition(MakeBlitSurface(destination), x, y, MakeBlitSurface(source));
}

void ConvertReadbackImage(const ImageReference& image) {
    if (!image.IsValidImage()) return;
    // Reverses the row order in place, so calling it twice restores the image.
    FlipSurfaceVertically(MakeBlitSurface(image));
}

Morva::Image::Image(int width, int height, TextureFormat format) {
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_RowBytes = GetTextureFormatRowBytes(width, format);
    m_Image = AllocateImageBlock(width, height, format);
}

Morva::Image::~Image() { FreeImageBlock(m_Image); }

// Changes the size and format without converting the pixels, so callers must treat the contents as
// undefined. The block is reused if its computed size matches (exact) or is large enough (not
// exact).
void Morva::Image::SetDimensions(int width, int height, TextureFormat format, bool exact) {
    // Must be computed before the fields change. It reflects the current dimensions, not the real
    // allocation: after shrinking within a kept block, growing back allocates again.
    const int64_t oldNeed = int64_t(m_Height) * m_RowBytes + GetTextureFormatBytesPerPixel(m_Format);
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_RowBytes = GetTextureFormatRowBytes(width, format);
    const int64_t newNeed = GetTextureFormatBytesPerPixel(format) + int64_t(m_RowBytes) * height;
    const bool keep = m_Image != nullptr && (exact ? oldNeed == newNeed : oldNeed >= newNeed);
    if (keep && IsImageFormat(format) && width > 0 && height > 0) return;
    FreeImageBlock(m_Image);
    m_Image = AllocateImageBlock(width, height, format);
}

void Morva::Image::ReformatImage(int width, int height, TextureFormat format, BlitMode mode) {
    if (width == m_Width && height == m_Height && format == m_Format) return;
    ReformatImageFrom(*this, width, height, format, mode);
}

void Morva::Image::ReformatImageFrom(const ImageReference& source, int width, int height, TextureFormat format,
                                     BlitMode mode) {
    uint8_t* block = AllocateImageBlock(width, height, format);
    const int rowBytes = GetTextureFormatRowBytes(width, format);
    // If no block could be allocated, the destination view is invalid, the blit does nothing, and
    // the image ends up with the new dimensions but no pixels.
    ImageReference::BlitImage(ImageReference(width, height, rowBytes, format, block), source, mode);
    // Freed only after the blit, so the source may be this image.
    FreeImageBlock(m_Image);
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_RowBytes = rowBytes;
    m_Image = block;
}

// Fills in the smaller levels behind level 0, each made from the one before it. The buffer must
// already have room for the whole chain, tightly packed: for 4 x 2 pixels of 4 bytes, the levels
// start at bytes 0, 32 and 40.
void CreateMipMap(uint8_t* pixels, int width, int height, int depth, TextureFormat format) {
    const int b = GetTextureFormatBytesPerPixel(format);
    const int levels = CalculateMipLevelCount(width, height, depth);
    uint8_t* temp = nullptr;
    uint8_t* level = pixels;
    for (int i = 0; i < levels - 1; ++i) {
        // A side that has reached 1 stays there while the others go on halving.
        const int w2 = std::max(1, width / 2), h2 = std::max(1, height / 2), d2 = std::max(1, depth / 2);
        const size_t sliceBytes = size_t(width) * height * b;
        uint8_t* next = level + sliceBytes * depth;
        const size_t nextSlice = size_t(w2) * h2 * b;
        if (depth < 2) {
            ImageReference(w2, h2, w2 * b, format, next)
                .BlitImage(ImageReference(width, height, width * b, format, level), kBlitBilinear);
        } else {
            // Each target slice averages source slices 2j and 2j + 1, each first scaled down in
            // 2D. With an odd depth the last slice is not read: depth 5 gives two slices, made
            // from 0 to 3.
            for (int j = 0; j < d2; ++j) {
                uint8_t* dst = next + nextSlice * j;
                ImageReference(w2, h2, w2 * b, format, dst)
                    .BlitImage(ImageReference(width, height, width * b, format, level + sliceBytes * (2 * j)),
                               kBlitBilinear);
                // Allocated once, at the first level with depth; later levels have smaller or
                // equal slices, so the same buffer fits them.
                if (temp == nullptr) {
                    temp = static_cast<uint8_t*>(MORVA_MALLOC(MemoryLabel::TempAlloc, size_t(b) + nextSlice));
                }
                ImageReference(w2, h2, w2 * b, format, temp)
                    .BlitImage(ImageReference(width, height, width * b, format, level + sliceBytes * (2 * j + 1)),
                               kBlitBilinear);
                // Byte by byte, whatever the format.
                for (size_t k = 0; k < nextSlice; ++k) dst[k] = uint8_t((unsigned(dst[k]) + temp[k]) >> 1);
            }
        }
        level = next;
        width = w2;
        height = h2;
        depth = d2;
    }
    if (temp) MORVA_FREE(MemoryLabel::TempAlloc, temp);
}

// Copies the top-left blocks that both images share, moving whole blocks without decoding them.
// Sides round up to 4 pixels, so a width of 10 is 3 blocks, or 24 bytes per row in an 8-byte
// format. Without zeroFill, destination blocks outside the shared area keep their contents.
void CopyCompressedImage(TextureFormat format, const uint8_t* source, size_t sourceSize, int sourceWidth,
                         int sourceHeight, uint8_t* destination, int destinationWidth, int destinationHeight,
                         bool zeroFill) {
    const size_t blockBytes = size_t(CompressedCopyBlockBytes(format));
    const size_t srcRow = blockBytes * size_t((std::max(sourceWidth, 0) + 3) / 4);
    const size_t dstRow = blockBytes * size_t((std::max(destinationWidth, 0) + 3) / 4);
    const int srcRows = (std::max(sourceHeight, 0) + 3) / 4;
    const int dstRows = (std::max(destinationHeight, 0) + 3) / 4;
    const size_t copyRow = std::min(srcRow, dstRow);
    const int rows = std::min(srcRows, dstRows);
    for (int r = 0; r < rows; ++r) {
        uint8_t* d = destination + dstRow * r;
        const size_t offset = srcRow * size_t(r);
        // Bytes past the end of the source read as zeros.
        const size_t available = offset < sourceSize ? std::min(copyRow, sourceSize - offset) : 0;
        if (available) std::memcpy(d, source + offset, available);
        if (available < copyRow) std::memset(d + available, 0, copyRow - available);
        if (zeroFill && dstRow > copyRow) std::memset(d + copyRow, 0, dstRow - copyRow);
    }
    if (zeroFill && dstRows > rows) std::memset(destination + dstRow * rows, 0, dstRow * size_t(dstRows - rows));
}

void ConvertDXT1BlocksToDXT5(const uint8_t* source, int width, int height, uint8_t* destination, int destinationWidth) {
    const int blocksX = (width + 3) / 4, blocksY = (height + 3) / 4;
    // Only the destination's stride uses destinationWidth, so blocks to the right of the source
    // width are left unwritten. The destination must be at least as wide as the source in blocks.
    const size_t srcRow = 8 * size_t(blocksX), dstRow = 16 * size_t((destinationWidth + 3) / 4);
    for (int r = 0; r < blocksY; ++r) {
        const uint8_t* s = source + srcRow * r;
        uint8_t* d = destination + dstRow * r;
        for (int i = 0; i < blocksX; ++i) {
            // A DXT5 block is 8 bytes of alpha followed by 8 of colour. All ones sets both alpha
            // end points to 255 and each index to 7, which reads as 255, so the texels are opaque.
            std::memset(d + 16 * i, 0xFF, 8);
            std::memcpy(d + 16 * i + 8, s + 8 * i, 8);
        }
    }
}

// Repeats the last filled column and row over the rest of the image, so that filtering near the
// edge of the filled area meets the same colours.
void PadImageEdges(const ImageReference& image, int filledWidth, int filledHeight) {
    if (!image.IsValidImage() || filledWidth < 1 || filledHeight < 1) return;
    const int width = image.GetWidth(), height = image.GetHeight();
    // Clamping keeps the edge pixel inside the image; a filled side that covers the whole image
    // needs no padding in that direction.
    filledWidth = std::min(filledWidth, width);
    filledHeight = std::min(filledHeight, height);
    const int b = GetTextureFormatBytesPerPixel(image.GetFormat());
    for (int y = 0; y < filledHeight; ++y) {
        uint8_t* row = image.GetRowPtr(y);
        const uint8_t* edge = row + (filledWidth - 1) * b;
        for (int x = filledWidth; x < width; ++x) std::memcpy(row + x * b, edge, b);
    }
    // Runs after the columns, so the copied row already has its right part and fills the corner
    // too: with 3 x 3 filled pixels in a 4 x 4 image, row 3 copies all four pixels of row 2.
    const uint8_t* last = image.GetRowPtr(filledHeight - 1);
    for (int y = filledHeight; y < height; ++y) std::memcpy(image.GetRowPtr(y), last, size_t(width) * b);
}
