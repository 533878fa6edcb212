/*
 * Models Metal objects in plain memory: buffers and textures are byte vectors, and state and draw
 * calls only add text to an encoder's command list. Texture uploads and texture copies do move
 * bytes. Descriptors are copied into the states and passes built from them, a command buffer keeps
 * its encoders, and describe() turns their commands into lines of text. Objects are reference
 * counted: creation calls hand the caller a reference, while command buffers, encoders and errors
 * go through the autorelease pool and must be retained to outlive a drain. A command buffer
 * completes only when a caller asks for it.
 */
#include "platform/metal/Metal.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <regex>

namespace mtl {

namespace {
// The counter is atomic, but the pool and the two message queues below are plain vectors without a
// lock, so calls that touch them must not overlap.
std::atomic<size_t> s_MetalLiveObjects{0};
// Each entry stands for one release still owed. An object added twice is released twice by the
// drain.
std::vector<Object*> s_MetalAutoreleasePool;
// Messages for coming calls of newLibraryWithSource, which takes them from the front, at most one
// per call.
std::vector<std::string> s_MetalLibraryErrors;
std::vector<std::string> s_MetalLibraryWarnings;

// Links an entry of the class table to its case in allocInit. A new kind needs both.
enum MetalClassKind {
    kClassDepthStencilDescriptor,
    kClassStencilDescriptor,
    kClassRenderPipelineDescriptor,
    kClassRenderPipelineColorAttachmentDescriptor,
    kClassRenderPassDescriptor,
    kClassRenderPassAttachmentDescriptor,
    kClassRenderPassColorAttachmentDescriptor,
    kClassRenderPassDepthAttachmentDescriptor,
    kClassRenderPassStencilAttachmentDescriptor,
    kClassSamplerDescriptor,
    kClassVertexDescriptor,
    kClassVertexAttributeDescriptor,
    kClassVertexBufferLayoutDescriptor,
    kClassTextureDescriptor,
};
// classNamed returns pointers into this table, so callers may keep them for the life of the
// program.
const Class kMetalClasses[] = {
    {"MTLDepthStencilDescriptor", kClassDepthStencilDescriptor},
    {"MTLStencilDescriptor", kClassStencilDescriptor},
    {"MTLRenderPipelineDescriptor", kClassRenderPipelineDescriptor},
    {"MTLRenderPipelineColorAttachmentDescriptor", kClassRenderPipelineColorAttachmentDescriptor},
    {"MTLRenderPassDescriptor", kClassRenderPassDescriptor},
    {"MTLRenderPassAttachmentDescriptor", kClassRenderPassAttachmentDescriptor},
    {"MTLRenderPassColorAttachmentDescriptor", kClassRenderPassColorAttachmentDescriptor},
    {"MTLRenderPassDepthAttachmentDescriptor", kClassRenderPassDepthAttachmentDescriptor},
    {"MTLRenderPassStencilAttachmentDescriptor", kClassRenderPassStencilAttachmentDescriptor},
    {"MTLSamplerDescriptor", kClassSamplerDescriptor},
    {"MTLVertexDescriptor", kClassVertexDescriptor},
    {"MTLVertexAttributeDescriptor", kClassVertexAttributeDescriptor},
    {"MTLVertexBufferLayoutDescriptor", kClassVertexBufferLayoutDescriptor},
    {"MTLTextureDescriptor", kClassTextureDescriptor},
};

// The format attribute lets the compiler check the arguments against the format string. It sits on
// a separate declaration because GCC does not take it in this position on a definition.
std::string MetalFormatCommand(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string MetalFormatCommand(const char* format, ...) {
    // Longer text is cut at 255 characters and still terminated. The longest command here,
    // copyFromTexture with six numbers, needs at most 15 + 6 * 21 = 141.
    char text[256];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

// Ignoring a null encoder here is what lets the setters below skip that check. No reference to the
// object is taken, so whoever looks at it through the command must keep it alive.
void MetalRecord(CommandEncoder* encoder, std::string text, const Object* object = nullptr) {
    if (encoder == nullptr) return;
    encoder->commands.push_back(Command{std::move(text), object});
}

// Puts value into an owning slot and drops the old reference. Either side may be null.
void MetalReplace(Object*& slot, Object* value) {
    if (slot == value) return;
    // Retaining comes first: releasing the old object may destroy something that held the last
    // other reference to the new one.
    retain(value);
    release(slot);
    slot = value;
}
template <class T>
void MetalReplaceAs(T*& slot, T* value) {
    // A T*& cannot bind to an Object*&, so the pointer goes through a local. The cast back is
    // sound because the local holds either the old slot value or value, both of type T.
    Object* object = slot;
    MetalReplace(object, value);
    slot = static_cast<T*>(object);
}
}  // namespace

// Counting in the base class covers every object type, so a test can compare liveObjectCount()
// before and after to find leaks.
Object::Object() { ++s_MetalLiveObjects; }
Object::~Object() { --s_MetalLiveObjects; }

// Returns its argument, null included, so it can be used inside an expression.
Object* retain(Object* object) {
    if (object != nullptr) ++object->refCount;
    return object;
}
// The last release deletes the object, whose destructor may in turn release the objects it holds.
void release(Object* object) {
    if (object != nullptr && --object->refCount == 0) delete object;
}
// Hands the caller's reference to the pool without adding one. The pointer stays usable until the
// next drain, or longer if someone retains it.
Object* autorelease(Object* object) {
    if (object != nullptr) s_MetalAutoreleasePool.push_back(object);
    return object;
}
int retainCount(const Object* object) { return object != nullptr ? object->refCount : 0; }
void setLabel(Object* object, const std::string& label) {
    if (object != nullptr) object->label = label;
}
// Gives back one reference for each entry in the pool.
void drainAutoreleasePool() {
    std::vector<Object*> pool;
    // Swapping the list out first keeps the loop valid if a destructor calls autorelease: that
    // object lands in the now empty pool and waits for the next drain.
    pool.swap(s_MetalAutoreleasePool);
    for (Object* object : pool) release(object);
}
size_t autoreleasePoolSize() { return s_MetalAutoreleasePool.size(); }
size_t liveObjectCount() { return s_MetalLiveObjects.load(); }

// A null or disabled bundle gives the same answer as an unknown name, so a caller sees only that
// the class is not available. Names must match exactly, including case.
const Class* classNamed(const Bundle* bundle, const char* name) {
    if (bundle == nullptr || !bundle->enabled || name == nullptr) return nullptr;
    for (const Class& cls : kMetalClasses)
        if (std::strcmp(cls.name, name) == 0) return &cls;
    return nullptr;
}

// Turns a class from classNamed into a new object that the caller must release. A null class gives
// null, so the two calls can be chained without a check between them.
Object* allocInit(const Class* cls) {
    if (cls == nullptr) return nullptr;
    switch (cls->kind) {
        case kClassDepthStencilDescriptor:
            return new DepthStencilDescriptor();
        case kClassStencilDescriptor:
            return new StencilDescriptor();
        case kClassRenderPipelineDescriptor:
            return new RenderPipelineDescriptor();
        case kClassRenderPipelineColorAttachmentDescriptor:
            return new RenderPipelineColorAttachmentDescriptor();
        case kClassRenderPassDescriptor:
            return new RenderPassDescriptor();
        case kClassSamplerDescriptor:
            return new SamplerDescriptor();
        case kClassVertexDescriptor:
            return new VertexDescriptor();
        case kClassVertexAttributeDescriptor:
            return new VertexAttributeDescriptor();
        case kClassVertexBufferLayoutDescriptor:
            return new VertexBufferLayoutDescriptor();
        case kClassTextureDescriptor:
            return new TextureDescriptor();
        // The general, color, depth and stencil attachment kinds share one C++ type and land here.
        // So would a new kind without a case of its own.
        default:
            return new RenderPassAttachmentDescriptor();
    }
}

// --- Descriptors ---------------------------------------------------------------------------------
RenderPassAttachmentDescriptor::~RenderPassAttachmentDescriptor() {
    // These give back the references that setTexture and setResolveTexture took.
    release(texture);
    release(resolveTexture);
}
// The textures go through the setters so that this attachment holds its own references; copying
// the bare pointers would lead to a release too many in the destructor.
void RenderPassAttachmentDescriptor::CopyFrom(const RenderPassAttachmentDescriptor& other) {
    setTexture(this, other.texture);
    setResolveTexture(this, other.resolveTexture);
    level = other.level;
    slice = other.slice;
    loadAction = other.loadAction;
    storeAction = other.storeAction;
    clearColor = other.clearColor;
    clearDepth = other.clearDepth;
    clearStencil = other.clearStencil;
}
// A null texture clears the slot and drops the old reference.
void setTexture(RenderPassAttachmentDescriptor* attachment, Texture* texture) {
    if (attachment != nullptr) MetalReplaceAs(attachment->texture, texture);
}
void setResolveTexture(RenderPassAttachmentDescriptor* attachment, Texture* texture) {
    if (attachment != nullptr) MetalReplaceAs(attachment->resolveTexture, texture);
}

RenderPassDescriptor::~RenderPassDescriptor() {
    // The pass owns these descriptors, as the setters below fill the slots with copies. Slots
    // never filled are null, which release ignores.
    for (RenderPassAttachmentDescriptor* attachment : colorAttachments) release(attachment);
    release(depthAttachment);
    release(stencilAttachment);
}
namespace {
// Fills an attachment slot with a private copy, so later changes to the caller's descriptor do not
// reach the pass. A null attachment leaves the slot empty.
void MetalCopyAttachment(RenderPassAttachmentDescriptor*& slot, const RenderPassAttachmentDescriptor* attachment) {
    release(slot);
    slot = nullptr;
    if (attachment == nullptr) return;
    // The new object's first reference belongs to the slot; CopyFrom adds references only to the
    // textures.
    slot = new RenderPassAttachmentDescriptor();
    slot->CopyFrom(*attachment);
}
}  // namespace
// A pass has four color slots. An index outside 0 to 3 is ignored without a report.
void setColorAttachment(RenderPassDescriptor* pass, int index, const RenderPassAttachmentDescriptor* attachment) {
    if (pass != nullptr && index >= 0 && index < 4) MetalCopyAttachment(pass->colorAttachments[index], attachment);
}
void setDepthAttachment(RenderPassDescriptor* pass, const RenderPassAttachmentDescriptor* attachment) {
    if (pass != nullptr) MetalCopyAttachment(pass->depthAttachment, attachment);
}
void setStencilAttachment(RenderPassDescriptor* pass, const RenderPassAttachmentDescriptor* attachment) {
    if (pass != nullptr) MetalCopyAttachment(pass->stencilAttachment, attachment);
}

// Copies the values into the slot, so the caller may reuse one attribute object for several
// indices. A null attribute changes nothing; it does not clear the slot.
void setAttribute(VertexDescriptor* descriptor, int index, const VertexAttributeDescriptor* attribute) {
    if (descriptor == nullptr || attribute == nullptr || index < 0 || index >= VertexDescriptor::kMaxAttributes) return;
    descriptor->attributes[index].format = attribute->format;
    descriptor->attributes[index].offset = attribute->offset;
    descriptor->attributes[index].bufferIndex = attribute->bufferIndex;
    // The mark is what makes MetalCopyVertexDescriptor carry this slot over to a pipeline.
    descriptor->attributeSet[index] = true;
}
// Works like setAttribute, with the limit and marks of the layouts: the values are copied, and
// null or an index out of range is ignored.
void setLayout(VertexDescriptor* descriptor, int index, const VertexBufferLayoutDescriptor* layout) {
    if (descriptor == nullptr || layout == nullptr || index < 0 || index >= VertexDescriptor::kMaxLayouts) return;
    descriptor->layouts[index].stride = layout->stride;
    descriptor->layouts[index].stepFunction = layout->stepFunction;
    descriptor->layouts[index].stepRate = layout->stepRate;
    descriptor->layoutSet[index] = true;
}

RenderPipelineDescriptor::~RenderPipelineDescriptor() {
    // Only the functions are held by reference. The color attachments and the vertex descriptor
    // are members by value and go with the pipeline.
    release(vertexFunction);
    release(fragmentFunction);
}
namespace {
// Copying field by field leaves the target's reference count and label alone, which belong to it
// as an object. A field added to the descriptor must be added here as well, or pipeline states
// will miss it.
void MetalCopyColorAttachment(RenderPipelineColorAttachmentDescriptor& to,
                              const RenderPipelineColorAttachmentDescriptor& from) {
    to.pixelFormat = from.pixelFormat;
    to.blendingEnabled = from.blendingEnabled;
    to.sourceRGBBlendFactor = from.sourceRGBBlendFactor;
    to.destinationRGBBlendFactor = from.destinationRGBBlendFactor;
    to.sourceAlphaBlendFactor = from.sourceAlphaBlendFactor;
    to.destinationAlphaBlendFactor = from.destinationAlphaBlendFactor;
    to.rgbBlendOperation = from.rgbBlendOperation;
    to.alphaBlendOperation = from.alphaBlendOperation;
    to.writeMask = from.writeMask;
}
// Carries over only the slots marked as set, through the public setters so that the marks are set
// in the target too. Slots unset in the source leave the target's slot as it is.
void MetalCopyVertexDescriptor(VertexDescriptor& to, const VertexDescriptor& from) {
    for (int i = 0; i < VertexDescriptor::kMaxAttributes; ++i)
        if (from.attributeSet[i]) setAttribute(&to, i, &from.attributes[i]);
    for (int i = 0; i < VertexDescriptor::kMaxLayouts; ++i)
        if (from.layoutSet[i]) setLayout(&to, i, &from.layouts[i]);
}
// Shared by the face setters and by the creation of depth-stencil states, so both see the same set
// of fields.
void MetalCopyStencil(StencilDescriptor& to, const StencilDescriptor& from) {
    to.stencilCompareFunction = from.stencilCompareFunction;
    to.stencilFailureOperation = from.stencilFailureOperation;
    to.depthFailureOperation = from.depthFailureOperation;
    to.depthStencilPassOperation = from.depthStencilPassOperation;
    to.readMask = from.readMask;
    to.writeMask = from.writeMask;
}
}  // namespace
// The pipeline keeps its attachments by value, so null has no empty slot to stand for and is
// ignored, unlike in the render pass overload.
void setColorAttachment(RenderPipelineDescriptor* pipeline, int index,
                        const RenderPipelineColorAttachmentDescriptor* attachment) {
    if (pipeline != nullptr && attachment != nullptr && index >= 0 && index < 4)
        MetalCopyColorAttachment(pipeline->colorAttachments[index], *attachment);
}
void setVertexFunction(RenderPipelineDescriptor* pipeline, Function* function) {
    if (pipeline != nullptr) MetalReplaceAs(pipeline->vertexFunction, function);
}
void setFragmentFunction(RenderPipelineDescriptor* pipeline, Function* function) {
    if (pipeline != nullptr) MetalReplaceAs(pipeline->fragmentFunction, function);
}
// Copies the contents, so the pipeline holds no link to the caller's descriptor.
void setVertexDescriptor(RenderPipelineDescriptor* pipeline, const VertexDescriptor* descriptor) {
    if (pipeline != nullptr && descriptor != nullptr)
        MetalCopyVertexDescriptor(pipeline->vertexDescriptor, *descriptor);
}
// Null turns the front face off through hasFront and leaves the old values in place, so readers
// must look at the flag before the fields.
void setFrontFaceStencil(DepthStencilDescriptor* descriptor, const StencilDescriptor* stencil) {
    if (descriptor == nullptr) return;
    descriptor->hasFront = stencil != nullptr;
    if (stencil != nullptr) MetalCopyStencil(descriptor->frontFaceStencil, *stencil);
}
void setBackFaceStencil(DepthStencilDescriptor* descriptor, const StencilDescriptor* stencil) {
    if (descriptor == nullptr) return;
    // The back face has its own flag, so either face can be on without the other.
    descriptor->hasBack = stencil != nullptr;
    if (stencil != nullptr) MetalCopyStencil(descriptor->backFaceStencil, *stencil);
}

// --- Buffers and textures ------------------------------------------------------------------------
void* contents(Buffer* buffer) { return buffer != nullptr ? buffer->bytes.data() : nullptr; }
uint64_t length(const Buffer* buffer) { return buffer != nullptr ? buffer->bytes.size() : 0; }

// A range test on the enum values: it holds only as long as the block formats are numbered in one
// unbroken run with no plain format inside.
bool isBlockCompressed(PixelFormat format) { return format >= PixelFormatPVRTC_RGB_2BPP && format <= 183; }

// The unit is a pixel for plain formats and a block for compressed ones, so callers must ask
// isBlockCompressed before they multiply.
uint32_t bytesPerPixelOrBlock(PixelFormat format) {
    switch (format) {
        case PixelFormatA8Unorm:
        case PixelFormatR8Unorm:
        case PixelFormatStencil8:
            return 1;
        case PixelFormatR16Float:
        case PixelFormatRG8Unorm:
        case PixelFormatB5G6R5Unorm:
        case PixelFormatA1BGR5Unorm:
        case PixelFormatABGR4Unorm:
        case PixelFormatBGR5A1Unorm:
            return 2;
        case PixelFormatR32Sint:
        case PixelFormatR32Float:
        case PixelFormatRG16Float:
        case PixelFormatRGBA8Unorm:
        case PixelFormatRGBA8Unorm_sRGB:
        case PixelFormatBGRA8Unorm:
        case PixelFormatBGRA8Unorm_sRGB:
        case PixelFormatDepth32Float:
        case PixelFormatDepth24Unorm_Stencil8:
            return 4;
        case PixelFormatRG32Sint:
        case PixelFormatRG32Float:
        case PixelFormatRGBA16Float:
        case PixelFormatDepth32Float_Stencil8:
            return 8;
        case PixelFormatRGBA32Sint:
        case PixelFormatRGBA32Float:
        case PixelFormatEAC_RG11Unorm:
        case PixelFormatEAC_RG11Snorm:
        case PixelFormatEAC_RGBA8:
        case PixelFormatEAC_RGBA8_sRGB:
            return 16;
        default:
            // Block formats not listed above count as 8 bytes per block. A plain format not listed
            // gives 0, so its images come out empty.
            return isBlockCompressed(format) ? 8 : 0;
    }
}

// Gives the size of one tightly packed image. Compressed sizes round up to whole blocks: 10x10
// pixels in 4x4 blocks of 8 bytes take 3 * 3 * 8 = 72 bytes.
size_t imageByteSize(PixelFormat format, uint64_t width, uint64_t height) {
    if (!isBlockCompressed(format)) return size_t(bytesPerPixelOrBlock(format)) * width * height;
    bool pvrtc2 = format == PixelFormatPVRTC_RGB_2BPP || format == PixelFormatPVRTC_RGB_2BPP_sRGB ||
                  format == PixelFormatPVRTC_RGBA_2BPP || format == PixelFormatPVRTC_RGBA_2BPP_sRGB;
    bool pvrtc = format >= PixelFormatPVRTC_RGB_2BPP && format <= PixelFormatPVRTC_RGBA_4BPP_sRGB;
    // The 2 bits per pixel PVRTC formats use blocks 8 pixels wide, the others 4. The height of a
    // block is 4 in both cases.
    uint64_t blockWidth = pvrtc2 ? 8 : 4;
    uint64_t blocksX = (width + blockWidth - 1) / blockWidth, blocksY = (height + 3) / 4;
    // PVRTC images are at least 2x2 blocks.
    if (pvrtc) {
        // A 4x4 image in a 4 bits per pixel PVRTC format would need one block, but is raised to
        // 2x2 blocks, so 32 bytes.
        blocksX = std::max<uint64_t>(blocksX, 2);
        blocksY = std::max<uint64_t>(blocksY, 2);
    }
    return size_t(blocksX * blocksY * bytesPerPixelOrBlock(format));
}

// Each level halves the size, rounding down but never below 1: a width of 5 gives 5, 2, 1, 1.
uint64_t Texture::levelWidth(uint64_t level) const { return std::max<uint64_t>(1, width >> level); }
uint64_t Texture::levelHeight(uint64_t level) const { return std::max<uint64_t>(1, height >> level); }
// Images are stored slice by slice, with the levels of a slice together: with 3 levels, level 1 of
// slice 2 is image 2 * 3 + 1 = 7. The returned pointer is into the texture's own storage.
std::vector<uint8_t>* Texture::image(uint64_t level, uint64_t slice) {
    size_t index = size_t(slice * mipmapLevelCount + level);
    // The level needs its own check. With 3 levels, level 3 of slice 0 would otherwise give index
    // 3, which is level 0 of slice 1.
    return level < mipmapLevelCount && index < images.size() ? &images[index] : nullptr;
}

// Copies caller memory into one level of one slice and notes the write. What lies outside the
// level is dropped without a report.
void replaceRegion(Texture* texture, const Region& region, uint64_t level, uint64_t slice, const void* bytes,
                   uint64_t bytesPerRow, uint64_t bytesPerImage) {
    (void)bytesPerImage;
    if (texture == nullptr || bytes == nullptr) return;
    std::vector<uint8_t>* image = texture->image(level, slice);
    if (image == nullptr) return;
    // The write is noted before the region is checked or clipped, so the list shows what the
    // caller asked for, even where fewer bytes or none are stored.
    texture->writes.push_back(
        Texture::Write{level, slice, region.origin.x, region.origin.y, region.size.width, region.size.height});
    uint64_t levelWidth = texture->levelWidth(level), levelHeight = texture->levelHeight(level);
    if (isBlockCompressed(texture->pixelFormat)) {
        // Block images are replaced whole: the stand-in keeps their bytes, it never decodes them.
        size_t size =
            std::min(image->size(), imageByteSize(texture->pixelFormat, region.size.width, region.size.height));
        // The copy starts at the first byte of the image whatever the region's origin, and takes
        // the source as packed blocks without looking at bytesPerRow. The smaller of the two sizes
        // keeps it inside the image.
        std::memcpy(image->data(), bytes, size);
        return;
    }
    uint64_t pixel = bytesPerPixelOrBlock(texture->pixelFormat);
    // This has to come before the subtractions below. The values are unsigned, so an origin of 6
    // in a level 4 wide would wrap to a huge width.
    if (region.origin.x >= levelWidth || region.origin.y >= levelHeight) return;
    // A volume level keeps its layers one after another in its image.
    uint64_t layerBytes = levelWidth * levelHeight * pixel;
    // For an 8x8 layer with 4 bytes per pixel, z = 2 starts at byte 512. One call fills one layer,
    // since the region's depth is not used.
    uint64_t layerOffset = texture->textureType == TextureType3D ? region.origin.z * layerBytes : 0;
    // A layer past the end of the volume is ignored. The check also covers formats whose image is
    // smaller than the level's size suggests.
    if (layerOffset + layerBytes > image->size()) return;
    // The region is clipped at the right and bottom edges. Source rows still advance by
    // bytesPerRow, so the remaining pixels keep their places.
    uint64_t width = std::min(region.size.width, levelWidth - region.origin.x);
    uint64_t height = std::min(region.size.height, levelHeight - region.origin.y);
    // Rows in the image are levelWidth pixels apart with no padding, whatever spacing the source
    // uses.
    for (uint64_t row = 0; row < height; ++row)
        std::memcpy(image->data() + layerOffset + ((region.origin.y + row) * levelWidth + region.origin.x) * pixel,
                    static_cast<const uint8_t*>(bytes) + row * bytesPerRow, size_t(width * pixel));
}
// The short form writes to slice 0. The last 0 is bytesPerImage, which has no effect.
void replaceRegion(Texture* texture, const Region& region, uint64_t level, const void* bytes, uint64_t bytesPerRow) {
    replaceRegion(texture, region, level, 0, bytes, bytesPerRow, 0);
}
// Reads back from slice 0, and from the first layer of a volume. Compressed formats, levels out of
// range and origins outside the level leave the destination untouched.
void getBytes(Texture* texture, void* destination, uint64_t bytesPerRow, const Region& region, uint64_t level) {
    if (texture == nullptr || destination == nullptr || isBlockCompressed(texture->pixelFormat)) return;
    std::vector<uint8_t>* image = texture->image(level, 0);
    if (image == nullptr) return;
    uint64_t levelWidth = texture->levelWidth(level), levelHeight = texture->levelHeight(level);
    uint64_t pixel = bytesPerPixelOrBlock(texture->pixelFormat);
    if (region.origin.x >= levelWidth || region.origin.y >= levelHeight) return;
    // Clipped the same way as in replaceRegion; destination bytes for the clipped part keep their
    // old values.
    uint64_t width = std::min(region.size.width, levelWidth - region.origin.x);
    uint64_t height = std::min(region.size.height, levelHeight - region.origin.y);
    for (uint64_t row = 0; row < height; ++row)
        std::memcpy(static_cast<uint8_t*>(destination) + row * bytesPerRow,
                    image->data() + ((region.origin.y + row) * levelWidth + region.origin.x) * pixel,
                    size_t(width * pixel));
}

// Finds only names that newLibraryWithSource picked out of the source. Each call makes a new
// object that the caller must release, even for the same name.
Function* newFunctionWithName(Library* library, const std::string& name) {
    if (library == nullptr) return nullptr;
    if (std::find(library->functionNames.begin(), library->functionNames.end(), name) == library->functionNames.end())
        return nullptr;
    Function* function = new Function();
    function->name = name;
    return function;
}

// --- Command buffers and encoders ----------------------------------------------------------------
RenderCommandEncoder::~RenderCommandEncoder() = default;
CommandBuffer::~CommandBuffer() {
    // Gives back the reference the buffer took when each encoder was created. An encoder that
    // someone else retained lives on.
    for (CommandEncoder* encoder : encoders) release(encoder);
}
CommandQueue::~CommandQueue() {
    for (CommandBuffer* buffer : committed) release(buffer);
}

CommandQueue* newCommandQueue(Device* device) { return device != nullptr ? new CommandQueue() : nullptr; }

// The contents start as zeros. The last argument, the options, has no effect.
Buffer* newBufferWithLength(Device* device, uint64_t length, uint64_t) {
    if (device == nullptr) return nullptr;
    Buffer* buffer = new Buffer();
    buffer->bytes.assign(size_t(length), 0);
    return buffer;
}
// Null bytes are allowed and leave the buffer zeroed. Otherwise bytes must hold at least length
// bytes.
Buffer* newBufferWithBytes(Device* device, const void* bytes, uint64_t length, uint64_t options) {
    Buffer* buffer = newBufferWithLength(device, length, options);
    if (buffer != nullptr && bytes != nullptr && length > 0) std::memcpy(buffer->bytes.data(), bytes, size_t(length));
    return buffer;
}
// Builds the texture with zeroed storage for each level of each slice, so image() finds a vector
// for any valid pair.
Texture* newTextureWithDescriptor(Device* device, const TextureDescriptor* descriptor) {
    if (device == nullptr || descriptor == nullptr) return nullptr;
    Texture* texture = new Texture();
    texture->textureType = descriptor->textureType;
    texture->pixelFormat = descriptor->pixelFormat;
    texture->width = descriptor->width;
    texture->height = descriptor->height;
    texture->depth = descriptor->depth;
    // A level count of 0 is raised to 1, so there is a base level; image() also relies on the
    // count for its index.
    texture->mipmapLevelCount = std::max<uint64_t>(1, descriptor->mipmapLevelCount);
    texture->sampleCount = descriptor->sampleCount;
    texture->arrayLength = descriptor->arrayLength;
    texture->usage = descriptor->usage;
    // A cube has six faces whatever arrayLength says, so a cube with 3 levels gets 18 images.
    uint64_t slices = descriptor->textureType == TextureTypeCube ? 6 : descriptor->arrayLength;
    texture->images.resize(size_t(slices * texture->mipmapLevelCount));
    for (uint64_t slice = 0; slice < slices; ++slice)
        for (uint64_t level = 0; level < texture->mipmapLevelCount; ++level) {
            // A volume keeps the layers of a level in one image, and their number halves with the
            // level too: a depth of 8 gives 8, 4, 2, 1. replaceRegion finds a layer by this
            // layout.
            uint64_t layers =
                descriptor->textureType == TextureType3D ? std::max<uint64_t>(1, texture->depth >> level) : 1;
            // The pointer needs no check: the vector was just resized to hold each level and slice
            // visited here. The size must be set after width, height and format, which the size
            // helpers read.
            texture->image(level, slice)
                ->assign(imageByteSize(texture->pixelFormat, texture->levelWidth(level), texture->levelHeight(level)) *
                             size_t(layers),
                         0);
        }
    return texture;
}
// The state takes a snapshot, so the descriptor can be changed or released afterwards. The label
// goes to the state itself.
SamplerState* newSamplerStateWithDescriptor(Device* device, const SamplerDescriptor* descriptor) {
    if (device == nullptr || descriptor == nullptr) return nullptr;
    SamplerState* state = new SamplerState();
    const SamplerDescriptor& d = *descriptor;
    state->descriptor.minFilter = d.minFilter;
    state->descriptor.magFilter = d.magFilter;
    state->descriptor.mipFilter = d.mipFilter;
    state->descriptor.sAddressMode = d.sAddressMode;
    state->descriptor.tAddressMode = d.tAddressMode;
    state->descriptor.rAddressMode = d.rAddressMode;
    state->descriptor.maxAnisotropy = d.maxAnisotropy;
    state->descriptor.lodMinClamp = d.lodMinClamp;
    state->descriptor.lodMaxClamp = d.lodMaxClamp;
    state->label = d.label;
    return state;
}
DepthStencilState* newDepthStencilStateWithDescriptor(Device* device, const DepthStencilDescriptor* descriptor) {
    if (device == nullptr || descriptor == nullptr) return nullptr;
    DepthStencilState* state = new DepthStencilState();
    state->descriptor.depthCompareFunction = descriptor->depthCompareFunction;
    state->descriptor.depthWriteEnabled = descriptor->depthWriteEnabled;
    state->descriptor.hasFront = descriptor->hasFront;
    state->descriptor.hasBack = descriptor->hasBack;
    // The stencil values are copied even for a face that is off; hasFront and hasBack tell whether
    // they count.
    MetalCopyStencil(state->descriptor.frontFaceStencil, descriptor->frontFaceStencil);
    MetalCopyStencil(state->descriptor.backFaceStencil, descriptor->backFaceStencil);
    state->label = descriptor->label;
    return state;
}
// Returns a state the caller owns, or null. Null with no error object means that device or
// descriptor was null.
RenderPipelineState* newRenderPipelineStateWithDescriptor(Device* device, const RenderPipelineDescriptor* descriptor,
                                                          Error** outError) {
    if (outError != nullptr) *outError = nullptr;
    if (device == nullptr || descriptor == nullptr) return nullptr;
    // A failure set on the device is used up by one call, so the next creation goes ahead
    // normally. It also takes precedence over the check for missing functions.
    std::string failure = device->nextPipelineError;
    device->nextPipelineError.clear();
    if (failure.empty() && (descriptor->vertexFunction == nullptr || descriptor->fragmentFunction == nullptr))
        failure = "a vertex and a fragment function are required";
    if (!failure.empty()) {
        if (outError != nullptr) {
            // The error belongs to the autorelease pool, so a caller who wants it after the next
            // drain must retain it.
            Error* error = new Error();
            error->localizedDescription = "Render pipeline creation failed";
            error->localizedFailureReason = failure;
            *outError = static_cast<Error*>(autorelease(error));
        }
        return nullptr;
    }
    RenderPipelineState* state = new RenderPipelineState();
    RenderPipelineDescriptor& copy = state->descriptor;
    // The state keeps its own copy of the descriptor for later inspection, separate from the one
    // the caller may go on changing.
    for (int i = 0; i < 4; ++i) MetalCopyColorAttachment(copy.colorAttachments[i], descriptor->colorAttachments[i]);
    copy.depthAttachmentPixelFormat = descriptor->depthAttachmentPixelFormat;
    copy.stencilAttachmentPixelFormat = descriptor->stencilAttachmentPixelFormat;
    copy.sampleCount = descriptor->sampleCount;
    // The setter retains the function, so the state stays valid after the caller releases the
    // function or the descriptor.
    setVertexFunction(&copy, descriptor->vertexFunction);
    setFragmentFunction(&copy, descriptor->fragmentFunction);
    MetalCopyVertexDescriptor(copy.vertexDescriptor, descriptor->vertexDescriptor);
    state->label = descriptor->label;
    return state;
}

// Makes one coming library creation fail with this message. Several queued messages are used in
// the order they were added.
void injectLibraryError(const std::string& message) { s_MetalLibraryErrors.push_back(message); }
void injectLibraryWarning(const std::string& message) { s_MetalLibraryWarnings.push_back(message); }

// Compiles nothing: it collects entry point names from the source and reports a queued message, if
// there is one. An error gives null; a warning gives a library together with an error object.
Library* newLibraryWithSource(Device* device, const std::string& source, Error** outError) {
    if (outError != nullptr) *outError = nullptr;
    if (device == nullptr) return nullptr;
    // The source is noted before a queued error is looked at, so refused sources appear in the
    // list as well.
    if (device->recordCompiledSources) device->compiledSources.push_back(source);
    std::string errorText, warningText;
    // Errors go before warnings, and one call takes one message. With one of each queued, the
    // first call fails with the error and the second succeeds with the warning. An empty message
    // is used up but counts as no message.
    if (!s_MetalLibraryErrors.empty()) {
        errorText = s_MetalLibraryErrors.front();
        s_MetalLibraryErrors.erase(s_MetalLibraryErrors.begin());
    } else if (!s_MetalLibraryWarnings.empty()) {
        warningText = s_MetalLibraryWarnings.front();
        s_MetalLibraryWarnings.erase(s_MetalLibraryWarnings.begin());
    }
    const std::string& message = errorText.empty() ? warningText : errorText;
    // An error object alone does not mean failure, as warnings arrive the same way. Callers must
    // judge by the returned library.
    if (!message.empty() && outError != nullptr) {
        Error* error = new Error();
        error->localizedDescription = message;
        *outError = static_cast<Error*>(autorelease(error));
    }
    if (!errorText.empty()) return nullptr;
    Library* library = new Library();
    library->source = source;
    // Matches a stage keyword, a return type of one word, a name and an opening parenthesis:
    // `vertex VertexOut vs_main(` yields vs_main. The character before the keyword must be white
    // space, `;` or `}`, so that longer identifiers ending in it do not match. Being static, the
    // pattern is built once.
    static const std::regex kEntryPattern(R"((?:^|[\s;}])(?:vertex|fragment|kernel)\s+[\w:<>]+\s+(\w+)\s*\()");
    for (std::sregex_iterator it(source.begin(), source.end(), kEntryPattern), end; it != end; ++it)
        library->functionNames.push_back((*it)[1].str());
    return library;
}

// The buffer belongs to the pool, so it goes at the next drain unless the caller retains it.
CommandBuffer* commandBuffer(CommandQueue* queue) {
    if (queue == nullptr) return nullptr;
    return static_cast<CommandBuffer*>(autorelease(new CommandBuffer()));
}
void commit(CommandBuffer* buffer) {
    // Only a buffer not yet committed may move forward, so committing twice, or after completion,
    // does not set the status back.
    if (buffer == nullptr || buffer->status != CommandBufferStatusNotEnqueued) return;
    buffer->status = CommandBufferStatusCommitted;
}
// Handlers must be added before completion; completeCommandBuffer returns early for a completed
// buffer and would not run a later one.
void addCompletedHandler(CommandBuffer* buffer, std::function<void(CommandBuffer*)> handler) {
    if (buffer != nullptr) buffer->completedHandlers.push_back(std::move(handler));
}
// Plays the part of the GPU finishing. It also completes a buffer that was never committed.
void completeCommandBuffer(CommandBuffer* buffer) {
    if (buffer == nullptr || buffer->status == CommandBufferStatusCompleted) return;
    // The status changes before the handlers run, so they see a completed buffer, and a nested
    // call from one of them returns at once.
    buffer->status = CommandBufferStatusCompleted;
    std::vector<std::function<void(CommandBuffer*)>> handlers;
    // Taking the list out first keeps the loop valid if a handler adds another one, and frees what
    // the handlers captured when this function ends.
    handlers.swap(buffer->completedHandlers);
    for (auto& handler : handlers) handler(buffer);
}
// Nothing is waited for: the buffer is committed if needed, then completed, and its handlers run
// inside this call.
void waitUntilCompleted(CommandBuffer* buffer) {
    if (buffer == nullptr) return;
    commit(buffer);
    completeCommandBuffer(buffer);
}
RenderCommandEncoder* renderCommandEncoderWithDescriptor(CommandBuffer* buffer,
                                                         const RenderPassDescriptor* descriptor) {
    if (buffer == nullptr || descriptor == nullptr) return nullptr;
    RenderCommandEncoder* encoder = new RenderCommandEncoder();
    // The encoder gets its own copy of the pass, so the caller may reuse the descriptor for the
    // next encoder with other textures.
    for (int i = 0; i < 4; ++i) setColorAttachment(&encoder->pass, i, descriptor->colorAttachments[i]);
    setDepthAttachment(&encoder->pass, descriptor->depthAttachment);
    setStencilAttachment(&encoder->pass, descriptor->stencilAttachment);
    // No reference is taken on the buffer. The buffer already owns the encoder, and a reference
    // back would form a cycle that keeps both alive.
    encoder->commandBuffer = buffer;
    buffer->encoders.push_back(encoder);
    // Two owners need two references: the one from new goes to the pool, this one to the buffer.
    // Without it the drain would leave a dangling pointer in encoders.
    retain(encoder);
    return static_cast<RenderCommandEncoder*>(autorelease(encoder));
}
BlitCommandEncoder* blitCommandEncoder(CommandBuffer* buffer) {
    if (buffer == nullptr) return nullptr;
    BlitCommandEncoder* encoder = new BlitCommandEncoder();
    encoder->commandBuffer = buffer;
    buffer->encoders.push_back(encoder);
    // As with render encoders, this reference is the buffer's, and the pool takes the first one.
    retain(encoder);
    return static_cast<BlitCommandEncoder*>(autorelease(encoder));
}
void endEncoding(CommandEncoder* encoder) {
    if (encoder != nullptr) encoder->ended = true;
}

void setViewport(RenderCommandEncoder* e, const Viewport& v) {
    // %g keeps six significant digits and drops trailing zeros: 1 is written as 1, and 1234567 as
    // 1.23457e+06. Anyone comparing the text has to expect that form.
    MetalRecord(e, MetalFormatCommand("setViewport %g %g %g %g %g %g", v.originX, v.originY, v.width, v.height, v.znear,
                                      v.zfar));
}
void setScissorRect(RenderCommandEncoder* e, const ScissorRect& r) {
    // The casts match %llu on each platform, since uint64_t may be unsigned long on some and
    // unsigned long long on others.
    MetalRecord(
        e, MetalFormatCommand("setScissorRect %llu %llu %llu %llu", (unsigned long long)r.x, (unsigned long long)r.y,
                              (unsigned long long)r.width, (unsigned long long)r.height));
}
void setRenderPipelineState(RenderCommandEncoder* e, RenderPipelineState* state) {
    // The text is the same for each state; the object stored with the command tells which one was
    // set.
    MetalRecord(e, "setRenderPipelineState", state);
}
void setDepthStencilState(RenderCommandEncoder* e, DepthStencilState* state) {
    MetalRecord(e, "setDepthStencilState", state);
}
void setStencilReferenceValue(RenderCommandEncoder* e, uint32_t value) {
    MetalRecord(e, MetalFormatCommand("setStencilReferenceValue %u", value));
}
void setCullMode(RenderCommandEncoder* e, CullMode mode) {
    // Enum values are recorded as numbers, so renumbering an enum changes the recorded text.
    MetalRecord(e, MetalFormatCommand("setCullMode %d", int(mode)));
}
void setFrontFacingWinding(RenderCommandEncoder* e, Winding winding) {
    MetalRecord(e, MetalFormatCommand("setFrontFacingWinding %d", int(winding)));
}
void setDepthBias(RenderCommandEncoder* e, float bias, float slopeScale, float clamp) {
    MetalRecord(e, MetalFormatCommand("setDepthBias %g %g %g", bias, slopeScale, clamp));
}
void setTriangleFillMode(RenderCommandEncoder* e, TriangleFillMode mode) {
    MetalRecord(e, MetalFormatCommand("setTriangleFillMode %d", int(mode)));
}
void setVertexBuffer(RenderCommandEncoder* e, Buffer* buffer, uint64_t offset, uint64_t index) {
    // The offset comes before the index, in the order of the parameters: offset 256 at index 1
    // reads setVertexBuffer 256 1. A null buffer is recorded too, with no object.
    MetalRecord(e,
                MetalFormatCommand("setVertexBuffer %llu %llu", (unsigned long long)offset, (unsigned long long)index),
                buffer);
}
void setFragmentBuffer(RenderCommandEncoder* e, Buffer* buffer, uint64_t offset, uint64_t index) {
    MetalRecord(
        e, MetalFormatCommand("setFragmentBuffer %llu %llu", (unsigned long long)offset, (unsigned long long)index),
        buffer);
}
void setVertexTexture(RenderCommandEncoder* e, Texture* texture, uint64_t index) {
    MetalRecord(e, MetalFormatCommand("setVertexTexture %llu", (unsigned long long)index), texture);
}
void setFragmentTexture(RenderCommandEncoder* e, Texture* texture, uint64_t index) {
    MetalRecord(e, MetalFormatCommand("setFragmentTexture %llu", (unsigned long long)index), texture);
}
void setVertexSamplerState(RenderCommandEncoder* e, SamplerState* sampler, uint64_t index) {
    MetalRecord(e, MetalFormatCommand("setVertexSamplerState %llu", (unsigned long long)index), sampler);
}
void setFragmentSamplerState(RenderCommandEncoder* e, SamplerState* sampler, uint64_t index) {
    MetalRecord(e, MetalFormatCommand("setFragmentSamplerState %llu", (unsigned long long)index), sampler);
}
void drawPrimitives(RenderCommandEncoder* e, PrimitiveType type, uint64_t vertexStart, uint64_t vertexCount) {
    // The numbers are the primitive type, the first vertex and the vertex count, in that order.
    MetalRecord(e, MetalFormatCommand("drawPrimitives %d %llu %llu", int(type), (unsigned long long)vertexStart,
                                      (unsigned long long)vertexCount));
}
void drawIndexedPrimitives(RenderCommandEncoder* e, PrimitiveType type, uint64_t indexCount, IndexType indexType,
                           Buffer* indexBuffer, uint64_t indexBufferOffset) {
    // The numbers are the primitive type, index count, index type and byte offset; the index
    // buffer is stored as the command's object.
    MetalRecord(e,
                MetalFormatCommand("drawIndexedPrimitives %d %llu %d %llu", int(type), (unsigned long long)indexCount,
                                   int(indexType), (unsigned long long)indexBufferOffset),
                indexBuffer);
}
void generateMipmapsForTexture(BlitCommandEncoder* e, Texture* texture) {
    // MetalRecord would ignore a null encoder by itself, but the counter below must not go up for
    // a call that recorded nothing.
    if (e == nullptr) return;
    MetalRecord(e, "generateMipmapsForTexture", texture);
    // Counts requests only; the bytes of the smaller levels are not computed.
    if (texture != nullptr) ++texture->mipmapsGenerated;
}
// Records the copy and carries it out at once, without waiting for the command buffer to be
// committed. Later uploads therefore do not affect what was copied.
void copyFromTexture(BlitCommandEncoder* e, Texture* source, uint64_t sourceSlice, uint64_t sourceLevel,
                     Origin sourceOrigin, Size sourceSize, Texture* destination, uint64_t destinationSlice,
                     uint64_t destinationLevel, Origin destinationOrigin) {
    if (e == nullptr) return;
    // The text has the origins and the size but leaves out slices and levels. It is recorded
    // before the checks below, so a copy that moves no bytes is listed as well.
    MetalRecord(e,
                MetalFormatCommand("copyFromTexture %llu %llu %llu %llu %llu %llu", (unsigned long long)sourceOrigin.x,
                                   (unsigned long long)sourceOrigin.y, (unsigned long long)sourceSize.width,
                                   (unsigned long long)sourceSize.height, (unsigned long long)destinationOrigin.x,
                                   (unsigned long long)destinationOrigin.y),
                destination);
    // Pixels are moved as raw bytes without conversion, so the formats must be equal. Compressed
    // images have no single pixels to address.
    if (source == nullptr || destination == nullptr || source->pixelFormat != destination->pixelFormat ||
        isBlockCompressed(source->pixelFormat))
        return;
    uint64_t pixel = bytesPerPixelOrBlock(source->pixelFormat);
    std::vector<uint8_t> rows(size_t(sourceSize.width * sourceSize.height * pixel));
    std::vector<uint8_t>* from = source->image(sourceLevel, sourceSlice);
    std::vector<uint8_t>* to = destination->image(destinationLevel, destinationSlice);
    // A slice or level that either texture does not have ends the copy here, with the command
    // already recorded.
    if (from == nullptr || to == nullptr) return;
    uint64_t sw = source->levelWidth(sourceLevel), sh = source->levelHeight(sourceLevel);
    uint64_t dw = destination->levelWidth(destinationLevel), dh = destination->levelHeight(destinationLevel);
    for (uint64_t y = 0; y < sourceSize.height; ++y)
        for (uint64_t x = 0; x < sourceSize.width; ++x) {
            uint64_t sx = sourceOrigin.x + x, sy = sourceOrigin.y + y;
            uint64_t dx = destinationOrigin.x + x, dy = destinationOrigin.y + y;
            // Each pixel is checked against both levels. Copying 4 pixels from x = 6 in a level 8
            // wide moves only x = 6 and 7; the others are skipped and the target keeps its old
            // bytes there.
            if (sx >= sw || sy >= sh || dx >= dw || dy >= dh) continue;
            std::memcpy(to->data() + (dy * dw + dx) * pixel, from->data() + (sy * sw + sx) * pixel, size_t(pixel));
        }
}

// Lists the encoders in the order they were created, each as a heading followed by its commands.
// Objects are not part of the text; a null buffer gives an empty list.
std::vector<std::string> describe(const CommandBuffer* buffer) {
    std::vector<std::string> lines;
    if (buffer == nullptr) return lines;
    for (const CommandEncoder* encoder : buffer->encoders) {
        // The type is found at run time, and an encoder that is not a render encoder is headed as
        // blit.
        lines.push_back(dynamic_cast<const RenderCommandEncoder*>(encoder) != nullptr ? "-- render" : "-- blit");
        for (const Command& command : encoder->commands) lines.push_back(command.text);
    }
    return lines;
}

}  // namespace mtl
