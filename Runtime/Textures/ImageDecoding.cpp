/*
 * Decodes JPEG and PNG data from memory into a texture and encodes images as PNG, in memory or to
 * a file. A load tries JPEG first, then PNG, and falls back to a small built-in picture. Both
 * decoders check the size, then prepare a shared target that tells them where rows go: the
 * texture's level 0, or a temporary RGBA block when compression is allowed. That block belongs to
 * the caller even after a failed decode. Rows are flipped on the way in and again on the way out,
 * since files start at the top and images at the bottom.
 */
#include "Runtime/Textures/ImageDecoding.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on
#include <png.h>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/Texture2D.h"

// libjpeg and libpng report fatal errors by longjmp. Every setjmp below sits in a function whose
// locals are plain data, and the jump only ever crosses library frames: no C++ destructor is skipped.
// Texture work (C++ objects) happens in helpers that return before the library is called again.

namespace {

// ---------------------------------------------------------------------------------------------
// Shared: where decoded rows go.

struct ImageDecodeTarget {
    Morva::Texture2D* texture;
    bool compressAllowed;
    // Receives the RGBA block under compression; it is the caller's variable, so the block can
    // still be released after a longjmp.
    uint8_t** temporary;
    // Filled by PrepareImageDecodeTarget.
    uint8_t* rows;
    int rowBytes;
    int width;
    int height;
};

// Re-formats the texture to the picture and finds level 0 (or the temporary block under
// compression). C++ work, called between library calls.
bool PrepareImageDecodeTarget(ImageDecodeTarget& target, int width, int height, TextureFormat uncompressed,
                              TextureFormat compressed) {
    const int maximum = GetMaximumDecodedImageSize();
    // A device maximum of 0 refuses every picture here, as any positive width exceeds it.
    if (width <= 0 || height <= 0 || width > maximum || height > maximum) return false;
    Morva::Texture2D& texture = *target.texture;
    const TextureFormat format = target.compressAllowed ? compressed : uncompressed;
    // A texture that already has the right size and format keeps its storage and is just
    // overwritten.
    if (texture.GetDataWidth() != width || texture.GetDataHeight() != height || texture.GetTextureFormat() != format) {
        if (!texture.InitTexture(width, height, format, texture.HasMipMap() ? kTexInitMipmaps : 0, 1)) return false;
    }
    target.width = width;
    target.height = height;
    if (target.compressAllowed) {
        // Under compression the texture itself is in the compressed format and cannot take plain
        // pixels, so they go to an RGBA32 block. The block has room for the mip chain when the
        // texture has one; the decoders fill its start, level 0.
        const int64_t size = texture.HasMipMap() ? CalculateImageMipMapSize64(width, height, kTexFormatRGBA32)
                                                 : CalculateImageSize64(width, height, kTexFormatRGBA32);
        // Sizes are computed in 64 bits and capped before the allocation. As the block holds at
        // least one row, the cap also keeps width * 4 within an int.
        if (size <= 0 || size > int64_t(INT32_MAX)) return false;
        *target.temporary = static_cast<uint8_t*>(MORVA_MALLOC_ALIGNED(MemoryLabel::TempAlloc, size_t(size), 16));
        target.rows = *target.temporary;
        target.rowBytes = width * 4;
        return target.rows != nullptr;
    }
    ImageReference view;
    if (!texture.GetWriteImageReference(&view, 0, 0)) return false;
    target.rows = view.GetImageData();
    // The row stride comes from the image and not from the width, so padded rows would work too.
    target.rowBytes = view.GetRowBytes();
    return true;
}

// File row r goes to stored row height - 1 - r (rows are stored bottom first).
inline uint8_t* ImageDecodeRow(const ImageDecodeTarget& target, int fileRow) {
    // With height 4, file row 0 lands in stored row 3 and file row 3 in stored row 0. Widening to
    // size_t before the product keeps large pictures from overflowing int.
    return target.rows + size_t(target.height - 1 - fileRow) * size_t(target.rowBytes);
}

// ---------------------------------------------------------------------------------------------
// JPEG.

struct JpegDecodeErrorManager {
    // Must stay the first member: libjpeg hands back a pointer to this base, and
    // JpegDecodeErrorExit casts it to the whole struct to reach the jump buffer.
    jpeg_error_mgr base;
    jmp_buf jump;
};

// libjpeg requires that error_exit does not return, so control goes back to the setjmp in
// JpegDecodeCore, which destroys the decoder and reports failure.
void JpegDecodeErrorExit(j_common_ptr info) {
    (*info->err->output_message)(info);
    longjmp(reinterpret_cast<JpegDecodeErrorManager*>(info->err)->jump, 1);
}

// Takes the place of libjpeg's default, which prints to stderr. The text is passed as an argument
// and not as the format, so a percent sign in it does no harm.
void JpegDecodeOutputMessage(j_common_ptr info) {
    char buffer[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, buffer);
    PrintConsoleLog("%s\n", buffer);
}

const JOCTET kJpegEndOfImage[2] = {0xFF, JPEG_EOI};

// Nothing to set up or tear down: the whole input is in memory from the start.
void JpegSourceInit(j_decompress_ptr) {}
void JpegSourceTerm(j_decompress_ptr) {}

boolean JpegSourceFill(j_decompress_ptr info) {
    // The data ran out: warn and hand the decoder an end-of-image marker.
    WARNMS(info, JWRN_JPEG_EOF);
    info->src->next_input_byte = kJpegEndOfImage;
    info->src->bytes_in_buffer = 2;
    // TRUE tells the decoder that bytes are available, so it does not suspend. A truncated file
    // thus ends early with a warning and can still yield a picture.
    return TRUE;
}

void JpegSourceSkip(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    // A skip may run past the end of the data. With 4 bytes left and a count of 10, the count
    // drops to 6, then by 2 for each refilled marker until it is 2, and the last marker is stepped
    // over below.
    while (count > long(info->src->bytes_in_buffer)) {
        count -= long(info->src->bytes_in_buffer);
        JpegSourceFill(info);
    }
    info->src->next_input_byte += count;
    info->src->bytes_in_buffer -= size_t(count);
}

// The setjmp frame: plain data only.
bool JpegDecodeCore(ImageDecodeTarget* target, const uint8_t* data, size_t size) {
    jpeg_decompress_struct info;
    JpegDecodeErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = &JpegDecodeErrorExit;
    errors.base.output_message = &JpegDecodeOutputMessage;
    // Set before jpeg_create_decompress, since that call can already report an error and would
    // otherwise jump through an unfilled buffer.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    SetJPEGMemorySource(&info, data, size);
    jpeg_read_header(&info, TRUE);
    // Refuse pictures the device cannot hold before the decoder allocates for them.
    const int maximum = GetMaximumDecodedImageSize();
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > JDIMENSION(maximum) ||
        info.image_height > JDIMENSION(maximum)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    // Computed in 64 bits because the result is narrowed to JDIMENSION below. The target is
    // prepared last in the condition, so a picture with an unsupported channel count, such as
    // four-channel CMYK, is refused before the texture is touched.
    const uint64_t rowBytes = uint64_t(info.output_width) * uint64_t(info.output_components);
    if (rowBytes > 0xFFFFFFFFull || (info.output_components != 1 && info.output_components != 3) ||
        !PrepareImageDecodeTarget(*target, int(info.output_width), int(info.output_height), kTexFormatRGB24,
                                  kTexFormatDXT1)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // The line comes from the decoder's image pool, so jpeg_destroy_decompress frees it on every
    // path, the longjmp included. It is needed because a decoded pixel has 1 or 3 bytes while the
    // target may want 4.
    JSAMPARRAY line =
        (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, JDIMENSION(rowBytes), 1);
    const int pixelBytes = target->compressAllowed ? 4 : 3;
    while (info.output_scanline < info.output_height) {
        // Taken before the read, as jpeg_read_scanlines advances output_scanline.
        const int fileRow = int(info.output_scanline);
        jpeg_read_scanlines(&info, line, 1);
        uint8_t* out = ImageDecodeRow(*target, fileRow);
        const JSAMPLE* in = line[0];
        for (JDIMENSION x = 0; x < info.output_width; ++x, out += pixelBytes) {
            if (info.output_components == 3) {
                out[0] = in[3 * x];
                out[1] = in[3 * x + 1];
                out[2] = in[3 * x + 2];
            } else {
                // Greyscale: one sample is spread over red, green and blue.
                out[0] = out[1] = out[2] = in[x];
            }
            // JPEG has no alpha, so the RGBA block is filled as opaque.
            if (pixelBytes == 4) out[3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// ---------------------------------------------------------------------------------------------
// PNG.

struct PngMemoryReader {
    const uint8_t* data;
    size_t size;
    // Bytes consumed so far; it never exceeds size, so the subtraction in PngReadFromMemory cannot
    // wrap.
    size_t position;
};

void PngReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    PngMemoryReader* reader = static_cast<PngMemoryReader*>(png_get_io_ptr(png));
    const size_t left = reader->size - reader->position;
    const size_t n = count < left ? count : left;
    std::memcpy(out, reader->data + reader->position, n);
    reader->position += n;
    // Reading past the end is a truncated file: a fatal error for libpng.
    if (n < count) png_error(png, "unexpected end of PNG data");
}

void PngIgnoreWarning(png_structp, png_const_charp) {}

void PngReportError(png_structp png, png_const_charp message) {
    PrintConsoleLog("PNG: %s\n", message);
    // Like its JPEG counterpart this must not return; it serves both PngDecodeCore and
    // PngEncodeCore, each with its own setjmp.
    png_longjmp(png, 1);
}

// The setjmp frame: plain data only (the row pointers are malloc'd and freed here).
bool PngDecodeCore(ImageDecodeTarget* target, const uint8_t* data, size_t size) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &PngReportError, &PngIgnoreWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Volatile because it is assigned after setjmp: an ordinary local changed in between has an
    // indeterminate value after longjmp. It starts as null so that freeing it is harmless when the
    // error comes before the malloc.
    png_bytep* volatile rowPointers = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::free(rowPointers);
        return false;
    }
    PngMemoryReader reader = {data, size, 0};
    png_set_read_fn(png, &reader, &PngReadFromMemory);
    const int maximum = GetMaximumDecodedImageSize();
    png_set_user_limits(png, png_uint_32(maximum), png_uint_32(maximum));
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    if (width == 0 || height == 0 || width > png_uint_32(maximum) || height > png_uint_32(maximum)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // From here to png_read_update_info, transformations are requested that bring every colour
    // type to four 8-bit channels: 16-bit samples are cut to 8, palettes and grey become RGB, and
    // a transparency chunk becomes alpha.
    png_set_strip_16(png);
    png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // The uncompressed target is ARGB32 with alpha first, while libpng delivers RGBA, hence the
    // swap. The temporary block stays RGBA.
    if (!target->compressAllowed) png_set_swap_alpha(png);
    // Files without alpha get an opaque byte, placed on the side where the target format has its
    // alpha.
    png_set_filler(png, 0xFF, target->compressAllowed ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
    double gamma = 0.0;
    if (png_get_gAMA(png, info, &gamma)) png_set_gamma(png, 2.0, gamma);
    // Must be requested before png_read_update_info, so that interlaced files come out as full
    // rows.
    const int passes = png_set_interlace_handling(png);
    (void)passes;  // png_read_image reads every pass
    // Applies the requests above to the info struct; before this call png_get_rowbytes would give
    // the size of the file's own rows. A picture 100 wide must now report 400 bytes, and any other
    // result is refused since it would not fit the target rows.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != png_size_t(width) * 4 ||
        !PrepareImageDecodeTarget(*target, int(width), int(height), kTexFormatARGB32, kTexFormatDXT5)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    rowPointers = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (rowPointers == nullptr) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // The flip is done through the pointers: libpng writes straight into the target, and
    // interlaced passes can return to the same rows.
    for (png_uint_32 r = 0; r < height; ++r) rowPointers[r] = ImageDecodeRow(*target, int(r));
    png_read_image(png, rowPointers);
    // Reads the chunks after the pixels. An error here still fails the decode, although the pixels
    // are already in place.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(rowPointers);
    return true;
}

// ---------------------------------------------------------------------------------------------
// PNG encoding.

void PngAppendToVector(png_structp png, png_bytep data, png_size_t count) {
    std::vector<uint8_t>* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    // At least doubles the capacity, because libpng writes in many small pieces. With capacity
    // 4096, size 4000 and 200 new bytes, 8192 are reserved.
    if (out->size() + count > out->capacity()) out->reserve(std::max(out->capacity() * 2, out->size() + count));
    out->insert(out->end(), data, data + count);
}

void PngFlushNothing(png_structp) {}

// The setjmp frame: plain data only; the picture and the output live in the caller.
bool PngEncodeCore(const ImageReference* picture, bool rgb, std::vector<uint8_t>* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &PngReportError, &PngIgnoreWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, &PngAppendToVector, &PngFlushNothing);
    // The lowest zlib level that still compresses: speed is preferred over file size.
    png_set_compression_level(png, 1);
    const int height = picture->GetHeight();
    png_set_IHDR(png, info, png_uint_32(picture->GetWidth()), png_uint_32(height), 8,
                 rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // PNG wants the top row first, which is the last stored row. Fetching each row by pointer
    // keeps any row padding out of the file.
    for (int r = 0; r < height; ++r) png_write_row(png, picture->GetRowPtr(height - 1 - r));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The 8x8 question mark, rows as stored (row 0 = bottom); 1 = red.
const uint8_t kImageErrorPicture[8][8] = {{0, 0, 0, 1, 1, 0, 0, 0}, {0, 0, 0, 1, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
                                          {0, 0, 0, 1, 1, 0, 0, 0}, {0, 0, 0, 0, 1, 1, 0, 0}, {0, 1, 1, 0, 0, 1, 1, 0},
                                          {0, 1, 1, 0, 0, 1, 1, 0}, {0, 0, 1, 1, 1, 1, 0, 0}};

const uint8_t kPngSignatureBytes[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

}  // namespace

int GetMaximumDecodedImageSize() {
    const int deviceMaximum = GetGraphicsCaps().maxTextureSize;
    // A negative limit is turned into 0, since the decoders cast the result to unsigned types,
    // where it would become a huge maximum.
    return deviceMaximum > 0 ? deviceMaximum : 0;
}

void SetJPEGMemorySource(jpeg_decompress_struct* info, const uint8_t* data, size_t size) {
    if (info->src == nullptr) {
        // The permanent pool keeps the source manager until the decompressor is destroyed, so a
        // second call on the same decompressor reuses it.
        info->src = static_cast<jpeg_source_mgr*>(
            (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(jpeg_source_mgr)));
    }
    jpeg_source_mgr* source = info->src;
    source->init_source = &JpegSourceInit;
    source->fill_input_buffer = &JpegSourceFill;
    source->skip_input_data = &JpegSourceSkip;
    source->resync_to_restart = &jpeg_resync_to_restart;
    source->term_source = &JpegSourceTerm;
    // The data is not copied and must outlive the decoding. Null data counts as zero bytes, so the
    // first read goes to JpegSourceFill.
    source->next_input_byte = data;
    source->bytes_in_buffer = data != nullptr ? size : 0;
}

// False can also come after the texture was re-formatted or the temporary was allocated, so the
// caller must release the temporary whatever the result.
bool LoadJPEGIntoTexture(Morva::Texture2D& texture, const uint8_t* data, size_t size, bool compressAllowed,
                         uint8_t** temporary) {
    // Data without the start-of-image marker is no JPEG: it never reaches libjpeg, which would print "Not a JPEG
    // file" for every PNG a texture load tries as a JPEG first.
    if (data == nullptr || size < 2 || data[0] != 0xFF || data[1] != 0xD8) return false;
    ImageDecodeTarget target = {&texture, compressAllowed, temporary, nullptr, 0, 0, 0};
    return JpegDecodeCore(&target, data, size);
}

bool LoadPNGIntoTexture(Morva::Texture2D& texture, const uint8_t* data, size_t size, bool compressAllowed,
                        uint8_t** temporary) {
    // Data that is not a PNG never reaches libpng.
    if (data == nullptr || size <= 7 || std::memcmp(data, kPngSignatureBytes, 8) != 0) return false;
    ImageDecodeTarget target = {&texture, compressAllowed, temporary, nullptr, 0, 0, 0};
    return PngDecodeCore(&target, data, size);
}

void FreeImageDecodeTemporary(uint8_t* temporary) {
    if (temporary) MORVA_FREE(MemoryLabel::TempAlloc, temporary);
}

bool LoadMemoryBufferIntoTexture(Morva::Texture2D& texture, const uint8_t* data, size_t size, bool compress,
                                 bool markNonReadable) {
    const bool compressAllowed = compress && GetGraphicsCaps().hasCompressionOnLoad;
    uint8_t* temporary = nullptr;
    if (!LoadJPEGIntoTexture(texture, data, size, compressAllowed, &temporary)) {
        // A JPEG that failed midway may have left a block behind. It is released and cleared
        // before the PNG attempt, which would otherwise overwrite the pointer or leave it
        // dangling.
        FreeImageDecodeTemporary(temporary);
        temporary = nullptr;
        if (!LoadPNGIntoTexture(texture, data, size, compressAllowed, &temporary)) {
            // Neither decoder took the data, so the texture becomes the 8x8 question mark, without
            // mipmaps.
            texture.InitTexture(8, 8, kTexFormatRGB24, 0, 1);
            if (uint8_t* pixels = texture.GetRawImageData()) {
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x) {
                        // Rows are packed without gaps, 3 bytes per pixel: y = 2, x = 3 starts at
                        // byte (16 + 3) * 3 = 57.
                        uint8_t* p = pixels + (y * 8 + x) * 3;
                        p[0] = 255;
                        // Red is 255 everywhere, so clearing green and blue gives red for a set
                        // cell, and leaving them at 255 gives white.
                        p[1] = p[2] = kImageErrorPicture[y][x] ? 0 : 255;
                    }
            }
        }
    }
    if (IsAnyDXTFormat(texture.GetTextureFormat())) {
        FreeImageDecodeTemporary(temporary);
        return false;
    }
    FreeImageDecodeTemporary(temporary);
    if (markNonReadable) {
        texture.SetIsReadable(false);
        texture.SetIsUnreloadable(true);
    }
    texture.UpdateImageData();
    // True does not mean that the data was decoded: the question mark ends here as well.
    return true;
}

bool EncodeImageToPNG(const ImageReference& image, std::vector<uint8_t>& out) {
    if (!image.IsValidImage()) return false;
    // These two formats have no alpha and are written as RGB; all others are converted to RGBA32.
    // Either way PngEncodeCore sees 8 bits per channel in PNG's own byte order.
    const bool rgb = image.GetFormat() == kTexFormatRGB24 || image.GetFormat() == kTexFormatRGB565;
    Morva::Image picture(image.GetWidth(), image.GetHeight(), rgb ? kTexFormatRGB24 : kTexFormatRGBA32);
    picture.BlitImage(image, kBlitCopy);
    out.reserve(4096);
    const bool ok = PngEncodeCore(&picture, rgb, &out);
    return ok && !out.empty();
}

bool WriteImageToPNGFile(const ImageReference& image, const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!EncodeImageToPNG(image, bytes)) return false;
    // Written under a hidden name beside its place, then renamed there: whoever waits for a screenshot (a test
    // watching the capture folder, a viewer) finds the whole picture or none, never one half written. The name is
    // the process's and the write's own, as two threads may store pictures side by side.
    static std::atomic<uint32_t> s_Writes{0};
    const std::string absolute = MakeAbsolutePath(path);
    const size_t slash = absolute.find_last_of('/');
    // For /shots/a.png, process 42 and its first write, this gives /shots/.a.png.42-0.tmp. Without
    // a slash, find_last_of returns npos, slash + 1 wraps to 0, and the whole string is taken as
    // the name.
    const std::string temporary = absolute.substr(0, slash + 1) + "." + absolute.substr(slash + 1) + "." +
                                  std::to_string(getpid()) + "-" + std::to_string(s_Writes++) + ".tmp";
    if (!WriteBytesToFile(bytes.data(), bytes.size(), temporary)) {
        // Removes what a failed write may have left, so no partial hidden file stays in the
        // folder.
        std::remove(temporary.c_str());
        return false;
    }
    if (!MoveFileOrDirectory(temporary, absolute)) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
