// Render surfaces of the Metal device (render textures and the screen's surfaces) and the three read
// operations: screenshots, read-back into an image, and grabs into a render texture.

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/TextureFormat.h"
#include "platform/metal/Metal.h"

namespace {
// Uses the surface format as an index into a 21-entry table, so it has to lie in 0 to 20; anything
// else becomes the invalid format, for which CreateMetalSurfaceTexture makes no texture. With sRGB
// set, formats 0, 7, 16 and 20 move on to the next enum value, where Metal keeps the sRGB twin:
// format 0 gives 80, or 81 with sRGB. The other formats ignore the flag.
mtl::PixelFormat MetalColorSurfacePixelFormat(int format, bool sRGB) {
    static const uint64_t kLinear[21] = {80,  0,   115, 0,  40, 42, 41,  70,  90, 92, 0,
                                         125, 105, 65,  55, 25, 10, 123, 103, 53, 80};
    if (format < 0 || format > 20) return mtl::PixelFormatInvalid;
    uint64_t pixel = kLinear[format];
    if (sRGB && (format == 0 || format == 7 || format == 16 || format == 20)) ++pixel;
    return mtl::PixelFormat(pixel);
}

// The image format a target's pixels are read back in.
TextureFormat MetalReadbackTextureFormat(mtl::PixelFormat format) {
    // The answer also fixes the pixel size ReadMetalTargetPixels allocates and strides by. Formats
    // without a case here are read as four-byte BGRA.
    if (format == mtl::PixelFormatRGBA16Float) return kTexFormatRGBAHalf;
    if (format == mtl::PixelFormatRGBA8Unorm || format == mtl::PixelFormatRGBA8Unorm_sRGB) return kTexFormatRGBA32;
    return kTexFormatBGRA32;
}

// Fills the bookkeeping shared by color and depth surfaces; the textures are made afterwards by
// the caller. The surface is heap allocated and belongs to whoever holds the handle until
// DestroyRenderSurface.
RenderSurfaceMetal* NewMetalDeviceSurface(bool color, int textureID, int width, int height, int samples,
                                          uint32_t flags) {
    RenderSurfaceMetal* surface = new RenderSurfaceMetal();
    surface->isColor = color ? 1 : 0;
    surface->width = width;
    surface->height = height;
    // A dummy keeps its size but no texture ID, and its flags are reduced to the dummy bit alone.
    // DestroyRenderSurface therefore has no ID to delete for it.
    if ((flags & kMetalSurfaceFlagDummy) != 0) {
        surface->samples = 1;
        surface->flags = int32_t(kMetalSurfaceFlagDummy);
        return surface;
    }
    // Sample counts outside 1 to 4 are pulled in: 0 becomes 1 and 8 becomes 4. Later code can then
    // use samples > 1 as the test for multisampling.
    surface->samples = std::clamp(samples, 1, 4);
    surface->flags = int32_t(flags);
    surface->textureID = textureID;
    return surface;
}

// Makes the surface's main texture; returns the descriptor it used (the caller releases it).
mtl::TextureDescriptor* CreateMetalSurfaceTexture(GfxDeviceMetal& device, RenderSurfaceMetal& surface, int dimension,
                                                  mtl::PixelFormat pixelFormat) {
    auto* descriptor = static_cast<mtl::TextureDescriptor*>(mtl::allocInit(GetMetalClasses().textureDescriptor));
    if (descriptor == nullptr) return nullptr;
    // A cube is chosen before the sample count is looked at, so dimension 4 gives a cube texture
    // type whatever samples holds.
    descriptor->textureType = dimension == 4        ? mtl::TextureTypeCube
                              : surface.samples > 1 ? mtl::TextureType2DMultisample
                                                    : mtl::TextureType2D;
    descriptor->width = uint64_t(surface.width);
    descriptor->height = uint64_t(surface.height);
    descriptor->depth = 1;
    descriptor->pixelFormat = pixelFormat;
    descriptor->arrayLength = 1;
    // Without the mipmap flag there is exactly one level; with it, the full count for the
    // surface's size is asked for.
    descriptor->mipmapLevelCount = (surface.flags & kMetalSurfaceFlagMipmapped) != 0
                                       ? uint64_t(CalculateMipLevelCount(surface.width, surface.height, 1))
                                       : 1;
    descriptor->sampleCount = uint64_t(std::min(surface.samples, 4));
    descriptor->usage = mtl::TextureUsageShaderRead | mtl::TextureUsageRenderTarget;
    surface.texture = pixelFormat != mtl::PixelFormatInvalid
                          ? mtl::newTextureWithDescriptor(GetMetalModuleState().device, descriptor)
                          : nullptr;
    // Registering makes the texture ID's record retain the texture as well. The surface and the
    // record then each hold a reference, which is why DestroyRenderSurface deletes the ID and also
    // releases the texture.
    if (surface.textureID != 0 && surface.texture != nullptr)
        device.RegisterMetalTexture(surface.textureID, surface.texture, false);
    // The descriptor goes back to the caller so that a second texture of the same size can be made
    // by changing only a few fields. It is null when its allocation failed, so it has to be tested
    // before it is changed.
    return descriptor;
}

// Ends the pass and the command buffer (committed and waited for), then reads a rectangle of the
// surface, y counted from its bottom. Returns false for a surface without a readable texture.
bool ReadMetalTargetPixels(RenderSurfaceMetal* surface, int x, int y, int width, int height,
                           std::vector<uint8_t>& outPixels, TextureFormat& outFormat) {
    // From here to the wait, the work is done even when the arguments turn out to be unusable and
    // the answer is false. The current command buffer is then already committed, so each caller
    // has to go on to RestartMetalCommandBuffer whatever the result.
    MetalModuleState& m = GetMetalModuleState();
    for (RenderSurfaceMetal* target : {m.targets.color[0], m.targets.depth})
        if (target != nullptr) target->discard = target->dontStore = 0;
    // Metal allows one open encoder per command buffer, and a buffer cannot be committed while an
    // encoder is open. The render pass has to end before the mipmap blit and the commit below.
    if (m.encoder != nullptr) {
        mtl::endEncoding(m.encoder);
        mtl::release(m.encoder);
        m.encoder = nullptr;
    }
    RenderSurfaceMetal* color = m.targets.color[0];
    // Both mipmap bits have to be set: the texture needs the levels and the surface must ask for
    // them to be generated. The smaller levels are rebuilt here because the pass that drew level 0
    // has just ended. This concerns the current color target, which need not be the surface being
    // read.
    if (color != nullptr && color->texture != nullptr &&
        (color->flags & (kMetalSurfaceFlagMipmapped | kMetalSurfaceFlagAutoMipmaps)) ==
            (kMetalSurfaceFlagMipmapped | kMetalSurfaceFlagAutoMipmaps)) {
        mtl::BlitCommandEncoder* blit = mtl::blitCommandEncoder(m.commandBuffer);
        mtl::generateMipmapsForTexture(blit, color->texture);
        mtl::endEncoding(blit);
    }
    mtl::commit(m.commandBuffer);
    // The CPU blocks until the GPU is done. Without the wait, getBytes below could copy pixels
    // from before the pending draws.
    mtl::waitUntilCompleted(m.commandBuffer);
    if (surface == nullptr || width <= 0 || height <= 0) return false;
    // For a multisampled color surface the second texture is the single-sample one, and that is
    // the one the CPU can read. On a depth surface the same field holds stencil, so this function
    // is meant for color surfaces, which is what its callers pass.
    mtl::Texture* texture = surface->secondTexture != nullptr ? surface->secondTexture : surface->texture;
    if (texture == nullptr) return false;
    outFormat = MetalReadbackTextureFormat(texture->pixelFormat);
    int pixelBytes = GetTextureFormatBytesPerPixel(outFormat);
    outPixels.assign(size_t(height) * size_t(width) * size_t(pixelBytes), 0);
    // Metal counts rows from the top while y counts from the bottom. In a surface 600 high, a
    // rectangle with y 10 and height 100 starts at row 600 - 10 - 100 = 490.
    int top = surface->height - y - height;
    mtl::Region region{{uint64_t(std::max(0, x)), uint64_t(std::max(0, top)), 0},
                       {uint64_t(width), uint64_t(height), 1}};
    mtl::getBytes(texture, outPixels.data(), uint64_t(width) * uint64_t(pixelBytes), region, 0);
    return true;
}

// The frame goes on in a new command buffer after a read.
void RestartMetalCommandBuffer() {
    // A committed command buffer cannot take more work, so it is released and another is taken
    // from the same queue. The queue hands out a buffer the caller does not own, hence the retain.
    // The targets are still set but no encoder is open, which is what the pass state records.
    MetalModuleState& m = GetMetalModuleState();
    mtl::release(m.commandBuffer);
    m.commandBuffer = mtl::retainAs(mtl::commandBuffer(m.commandQueue));
    m.passState = kMetalTargetsSet;
}
}  // namespace

// Makes a color surface with one texture, or two when it is multisampled: the multisample texture
// that is drawn to and a single-sample one that reads, grabs and ResolveColorSurface use. A dummy
// returns before any texture is made.
RenderSurfaceHandle GfxDeviceMetal::CreateRenderColorSurface(int textureID, int width, int height, int samples,
                                                             int dimension, int format, uint32_t createFlags) {
    RenderSurfaceMetal* surface = NewMetalDeviceSurface(true, textureID, width, height, samples, createFlags);
    surface->format = int16_t(format);
    if ((createFlags & kMetalSurfaceFlagDummy) != 0) return surface;
    mtl::TextureDescriptor* descriptor = CreateMetalSurfaceTexture(
        *this, *surface, dimension, MetalColorSurfacePixelFormat(format, (createFlags & kMetalSurfaceFlagSRGB) != 0));
    surface->secondTexture = nullptr;
    // The descriptor is reused, so the single-sample texture gets the same size, pixel format and
    // level count. Sample count and texture type have to change together, since Metal does not
    // accept a plain 2D type with several samples.
    if (surface->samples > 1 && descriptor != nullptr) {
        descriptor->sampleCount = 1;
        descriptor->textureType = mtl::TextureType2D;
        surface->secondTexture = mtl::newTextureWithDescriptor(GetMetalModuleState().device, descriptor);
    }
    mtl::release(descriptor);
    return surface;
}

// Depth and stencil live in separate textures. Depth format 0 makes no depth texture, any other
// value makes a 32-bit float one, and format 2 adds a stencil texture of the same shape in
// secondTexture.
RenderSurfaceHandle GfxDeviceMetal::CreateRenderDepthSurface(int textureID, int width, int height, int samples,
                                                             int dimension, int depthFormat, uint32_t createFlags) {
    RenderSurfaceMetal* surface = NewMetalDeviceSurface(false, textureID, width, height, samples, createFlags);
    surface->format = int16_t(depthFormat);
    if ((createFlags & kMetalSurfaceFlagDummy) != 0) return surface;
    mtl::TextureDescriptor* descriptor = CreateMetalSurfaceTexture(
        *this, *surface, dimension, depthFormat != 0 ? mtl::PixelFormatDepth32Float : mtl::PixelFormatInvalid);
    if (depthFormat == 2 && descriptor != nullptr) {
        descriptor->pixelFormat = mtl::PixelFormatStencil8;
        surface->secondTexture = mtl::newTextureWithDescriptor(GetMetalModuleState().device, descriptor);
    }
    mtl::release(descriptor);
    return surface;
}

void GfxDeviceMetal::DestroyRenderSurface(RenderSurfaceHandle handle) {
    auto* surface = static_cast<RenderSurfaceMetal*>(handle);
    // Back buffer surfaces are left alone. The color one is a member of the module state and not a
    // heap object, so deleting it here would be invalid.
    if (surface == nullptr || surface->isBackbuffer != 0) return;
    MetalModuleState& m = GetMetalModuleState();
    // A destroyed surface must not stay a current target.
    for (RenderSurfaceMetal*& target : m.targets.color)
        if (target == surface) target = nullptr;
    if (m.targets.depth == surface) m.targets.depth = nullptr;
    // DeleteTexture drops only the reference held by the ID's record. The surface's own references
    // are released separately below.
    if (surface->textureID != 0) DeleteTexture(surface->textureID);
    mtl::release(surface->texture);
    mtl::release(surface->secondTexture);
    delete surface;
}

// No pixels are copied: the destination drops its texture and shares the source's single-sample
// one. A source without a second texture, such as one with a single sample, leaves the destination
// unchanged.
void GfxDeviceMetal::ResolveColorSurface(RenderSurfaceHandle sourceHandle, RenderSurfaceHandle destinationHandle) {
    auto* source = static_cast<RenderSurfaceMetal*>(sourceHandle);
    auto* destination = static_cast<RenderSurfaceMetal*>(destinationHandle);
    if (source == nullptr || destination == nullptr || source->secondTexture == nullptr) return;
    // Retained before the old texture is released, because on a repeated resolve both can be the
    // same object and releasing first could free it.
    mtl::Texture* resolved = mtl::retainAs(source->secondTexture);
    mtl::release(destination->texture);
    destination->texture = resolved;
    // The destination's ID has to be pointed at the shared texture too, or shaders sampling that
    // ID would go on reading the old one.
    if (destination->textureID != 0) RegisterMetalTexture(destination->textureID, resolved, false);
}

// Reads the back buffer, whatever target is current, and converts the result to RGBA32. The
// caller's buffer has to hold width * height * 4 bytes, with rows packed without padding.
bool GfxDeviceMetal::CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) {
    std::vector<uint8_t> pixels;
    TextureFormat format = kTexFormatBGRA32;
    MetalModuleState& m = GetMetalModuleState();
    if (ReadMetalTargetPixels(&m.backBufferColor, left, bottom, width, height, pixels, format) && rgba32 != nullptr) {
        ImageReference read(width, height, width * GetTextureFormatBytesPerPixel(format), format, pixels.data());
        ConvertReadbackImage(read);
        ImageReference destination(width, height, width * 4, kTexFormatRGBA32, rgba32);
        destination.BlitImage(read);
    }
    RestartMetalCommandBuffer();
    return true;
}

// Reads the requested rectangle of the current color target in full, then copies only the part
// that lands inside the image. Source and destination are clipped by the same amounts, so the
// visible pixels keep their place.
bool GfxDeviceMetal::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                                   int destY) {
    std::vector<uint8_t> pixels;
    TextureFormat format = kTexFormatBGRA32;
    MetalModuleState& m = GetMetalModuleState();
    // The destination rectangle is clipped to the image: writing outside it would overrun its memory.
    int x0 = std::max(0, destX), y0 = std::max(0, destY);
    // Example: destX -10 and width 100 in an image 64 wide give x0 = 0 and x1 = min(64, 90) = 64.
    // The part copied then starts at column 0 - (-10) = 10 of the pixels read and is 64 wide.
    int x1 = std::min(image.GetWidth(), destX + width), y1 = std::min(image.GetHeight(), destY + height);
    if (ReadMetalTargetPixels(m.targets.color[0], left, bottom, width, height, pixels, format) &&
        image.IsValidImage() && x1 > x0 && y1 > y0) {
        int rowBytes = width * GetTextureFormatBytesPerPixel(format);
        ImageReference read(width, height, rowBytes, format, pixels.data());
        ConvertReadbackImage(read);
        ImageReference visible = read.GetSubImage(x0 - destX, y0 - destY, x1 - x0, y1 - y0);
        // The destination is a window into the image's own memory: it starts at pixel (x0, y0) but
        // keeps the image's full row stride, so pixels beside the window are not touched.
        uint8_t* start = image.GetRowPtr(y0) + CalculateImageSize(x0, 1, image.GetFormat());
        ImageReference destination(x1 - x0, y1 - y0, image.GetRowBytes(), image.GetFormat(), start);
        destination.BlitImage(visible);
    }
    RestartMetalCommandBuffer();
    // The next encoder starts with no textures or samplers bound, while SetTexture skips an ID it
    // believes is bound. Cached state must not outlive the pass that ended.
    InvalidateState();
    return true;
}

// Copies part of the current color target into another surface's texture. It needs an open pass
// and does nothing without one. Equal pixel formats are copied on the GPU; different ones go
// through CPU memory.
void GfxDeviceMetal::GrabIntoRenderTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle, int x, int y,
                                           int width, int height) {
    MetalModuleState& m = GetMetalModuleState();
    auto* target = static_cast<RenderSurfaceMetal*>(colorHandle);
    RenderSurfaceMetal* current = m.targets.color[0];
    if (m.encoder == nullptr || current == nullptr || target == nullptr) return;
    mtl::Texture* source = current->secondTexture != nullptr ? current->secondTexture : current->texture;
    mtl::Texture* destination = target->texture;
    if (source == nullptr || destination == nullptr) return;
    // A Metal texture blit does not convert, so it is used only for equal formats. It is encoded
    // into the current command buffer after the pass has ended, runs after the draws already
    // recorded there, and needs no wait.
    if (source->pixelFormat == destination->pixelFormat) {
        for (RenderSurfaceMetal* surface : {m.targets.color[0], m.targets.depth})
            if (surface != nullptr) surface->dontStore = 0;
        mtl::endEncoding(m.encoder);
        mtl::release(m.encoder);
        m.encoder = nullptr;
        mtl::BlitCommandEncoder* blit = mtl::blitCommandEncoder(m.commandBuffer);
        mtl::copyFromTexture(blit, source, 0, 0, mtl::Origin{uint64_t(std::max(0, x)), uint64_t(std::max(0, y)), 0},
                             mtl::Size{uint64_t(std::max(0, width)), uint64_t(std::max(0, height)), 1}, destination, 0,
                             0, mtl::Origin{0, 0, 0});
        mtl::endEncoding(blit);
    } else {
        // This way is much slower: it commits the frame's work so far, waits for the GPU, converts
        // the pixels to half floats and writes them into the texture from the CPU.
        std::vector<uint8_t> pixels;
        TextureFormat format = kTexFormatBGRA32;
        if (ReadMetalTargetPixels(current, x, y, width, height, pixels, format)) {
            ImageReference read(width, height, width * GetTextureFormatBytesPerPixel(format), format, pixels.data());
            Morva::Image halves(width, height, kTexFormatRGBAHalf);
            halves.BlitImage(read);
            mtl::Region region{{0, 0, 0}, {uint64_t(width), uint64_t(height), 1}};
            mtl::replaceRegion(destination, region, 0, 0, halves.GetImageData(), uint64_t(halves.GetRowBytes()),
                               uint64_t(height) * uint64_t(halves.GetRowBytes()));
        }
        RestartMetalCommandBuffer();
    }
    // The blit branch keeps its command buffer and does not go through RestartMetalCommandBuffer,
    // so the pass state is set here for both branches.
    m.passState = kMetalTargetsSet;
    InvalidateState();
}

// --- The shell's surface records ------------------------------------------------------------------
RenderSurfaceMetal* InitMetalRenderSurface(RenderSurfaceMetal* surface, bool color, int textureID,
                                           const MetalSurfaceDescription& description, uint32_t flags) {
    if ((flags & kMetalSurfaceFlagDummy) != 0) {
        if (surface == nullptr) return CreateDummyMetalSurface(color, description);
        // The record is about to be overwritten as a whole, so its texture references have to be
        // released first or they would be lost.
        mtl::release(surface->texture);
        mtl::release(surface->secondTexture);
        *surface = RenderSurfaceMetal();
        surface->samples = 1;
        surface->isColor = color ? 1 : 0;
        surface->width = description.width;
        surface->height = description.height;
        surface->isBackbuffer = description.backBuffer != 0 ? 1 : 0;
        surface->flags = int32_t(kMetalSurfaceFlagDummy);
        return surface;
    }
    // An existing record is updated in place and keeps the textures it holds; only the dummy
    // branch above releases them. A null surface gets a new heap record, so callers have to use
    // the returned pointer.
    if (surface == nullptr) surface = new RenderSurfaceMetal();
    surface->samples = std::clamp(description.samples, 1, 4);
    surface->isColor = color ? 1 : 0;
    surface->width = description.width;
    surface->height = description.height;
    surface->flags = int32_t(flags);
    surface->isBackbuffer = description.backBuffer != 0 ? 1 : 0;
    surface->textureID = textureID;
    return surface;
}

// The record comes from the heap without textures or a texture ID, and the caller owns it.
RenderSurfaceMetal* CreateDummyMetalSurface(bool color, const MetalSurfaceDescription& description) {
    RenderSurfaceMetal* surface = new RenderSurfaceMetal();
    surface->samples = 1;
    surface->isColor = color ? 1 : 0;
    surface->width = description.width;
    surface->height = description.height;
    surface->isBackbuffer = description.backBuffer != 0 ? 1 : 0;
    surface->flags = int32_t(kMetalSurfaceFlagDummy);
    return surface;
}

// Puts the texture under the surface's own ID. Without a surface a new ID is created, but only for
// a texture that exists. A surface whose ID is 0 registers nothing and 0 is returned.
int RegisterMetalSurfaceTexture(RenderSurfaceMetal* surface, mtl::Texture* texture) {
    GfxDeviceMetal* device = GetActiveGfxDeviceMetal();
    int textureID = surface != nullptr ? surface->textureID : 0;
    if (surface == nullptr && texture != nullptr && device != nullptr) textureID = device->CreateTextureID();
    if (textureID != 0 && device != nullptr) device->RegisterMetalTexture(textureID, texture, true);
    return textureID;
}

// Unlike DestroyRenderSurface, this neither detaches the surface from the current targets nor
// deletes its texture ID, and it does not spare back buffers. It suits only heap records that are
// no longer a target.
void FreeMetalSurfaceRecord(RenderSurfaceMetal* surface) {
    if (surface == nullptr) return;
    mtl::release(surface->texture);
    mtl::release(surface->secondTexture);
    delete surface;
}

// Answers from the dummy flag and not from the texture pointer; null counts as false.
bool IsSurfaceWithoutTexture(const RenderSurfaceMetal* surface) {
    return surface != nullptr && (surface->flags & kMetalSurfaceFlagDummy) != 0;
}
