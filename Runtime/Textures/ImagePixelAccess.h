#pragma once
// Raw pixel reads and writes of image data by format: one pixel, a rectangle, a bilinear sample.
// Rows are stored bottom row first; x grows to the right and y upwards. Failures are logged as
// errors and give false, white or (1, 1, 1, 1).

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Textures/TextureFormat.h"

class ImageReference;

void SetImagePixel(const ImageReference& image, int x, int y, bool clamp, const ColorRGBAf& color);
ColorRGBA32 GetImagePixel(const uint8_t* pixels, int width, int height, TextureFormat format, bool clamp, int x, int y);
ColorRGBAf GetImagePixelBilinear(const uint8_t* pixels, int width, int height, TextureFormat format, bool clamp,
                                 float u, float v);
bool GetImagePixels(const uint8_t* pixels, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                    int blockHeight, ColorRGBAf* out);
bool SetImagePixels(uint8_t* pixels, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                    int blockHeight, int count, const ColorRGBAf* colors);
