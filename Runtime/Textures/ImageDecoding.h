#pragma once
// JPEG and PNG pictures into textures (downloads, LoadImage, platform images), with the 8x8 error
// picture for data neither decoder accepts; PNG encoding for screenshots.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Morva {
class Texture2D;
}
class ImageReference;
struct jpeg_decompress_struct;

// Tries JPEG, then PNG; undecodable data becomes the error picture (and true). False only when the
// texture ends in a compressed format (no upload then).
bool LoadMemoryBufferIntoTexture(Morva::Texture2D& texture, const uint8_t* data, size_t size, bool compress,
                                 bool markNonReadable);
// The two decoders; a temporary block they allocate is returned for the caller to free with
// FreeImageDecodeTemporary.
bool LoadJPEGIntoTexture(Morva::Texture2D& texture, const uint8_t* data, size_t size, bool compressAllowed,
                         uint8_t** temporary);
bool LoadPNGIntoTexture(Morva::Texture2D& texture, const uint8_t* data, size_t size, bool compressAllowed,
                        uint8_t** temporary);
void FreeImageDecodeTemporary(uint8_t* temporary);
void SetJPEGMemorySource(jpeg_decompress_struct* decompressor, const uint8_t* data, size_t size);

bool EncodeImageToPNG(const ImageReference& image, std::vector<uint8_t>& out);
bool WriteImageToPNGFile(const ImageReference& image, const std::string& path);

// The largest side a decoded picture from outside may have: wider or taller pictures are refused
// before anything is allocated for them (a few kilobytes of compressed data can describe gigabytes).
// The device's maximum texture size.
int GetMaximumDecodedImageSize();
