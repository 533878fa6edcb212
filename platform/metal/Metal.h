#pragma once
// A stand-in for the GPU framework the Metal device talks to. It is shaped like the calls the device
// makes (one free function per message, named after it), keeps buffer and texture contents in
// memory and records what every encoder was asked to do, in order, so tests can read a frame back.
// It draws no pixels. Sending a message to a nil handle does nothing and answers 0, as the real
// framework does.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mtl {

// --- Published enumeration values ------------------------------------------------------------------
enum PixelFormat : uint64_t {
    PixelFormatInvalid = 0,
    PixelFormatA8Unorm = 1,
    PixelFormatR8Unorm = 10,
    PixelFormatR16Float = 25,
    PixelFormatRG8Unorm = 30,
    PixelFormatB5G6R5Unorm = 40,
    PixelFormatA1BGR5Unorm = 41,
    PixelFormatABGR4Unorm = 42,
    PixelFormatBGR5A1Unorm = 43,
    PixelFormatR32Sint = 54,
    PixelFormatR32Float = 55,
    PixelFormatRG16Float = 65,
    PixelFormatRGBA8Unorm = 70,
    PixelFormatRGBA8Unorm_sRGB = 71,
    PixelFormatBGRA8Unorm = 80,
    PixelFormatBGRA8Unorm_sRGB = 81,
    PixelFormatRG32Sint = 104,
    PixelFormatRG32Float = 105,
    PixelFormatRGBA16Float = 115,
    PixelFormatRGBA32Sint = 124,
    PixelFormatRGBA32Float = 125,
    PixelFormatPVRTC_RGB_2BPP = 160,
    PixelFormatPVRTC_RGB_2BPP_sRGB = 161,
    PixelFormatPVRTC_RGB_4BPP = 162,
    PixelFormatPVRTC_RGB_4BPP_sRGB = 163,
    PixelFormatPVRTC_RGBA_2BPP = 164,
    PixelFormatPVRTC_RGBA_2BPP_sRGB = 165,
    PixelFormatPVRTC_RGBA_4BPP = 166,
    PixelFormatPVRTC_RGBA_4BPP_sRGB = 167,
    PixelFormatEAC_R11Unorm = 170,
    PixelFormatEAC_R11Snorm = 172,
    PixelFormatEAC_RG11Unorm = 174,
    PixelFormatEAC_RG11Snorm = 176,
    PixelFormatEAC_RGBA8 = 178,
    PixelFormatEAC_RGBA8_sRGB = 179,
    PixelFormatETC2_RGB8 = 180,
    PixelFormatETC2_RGB8_sRGB = 181,
    PixelFormatETC2_RGB8A1 = 182,
    PixelFormatETC2_RGB8A1_sRGB = 183,
    PixelFormatDepth32Float = 252,
    PixelFormatStencil8 = 253,
    PixelFormatDepth24Unorm_Stencil8 = 255,
    PixelFormatDepth32Float_Stencil8 = 260,
};
enum LoadAction : uint64_t { LoadActionDontCare = 0, LoadActionLoad = 1, LoadActionClear = 2 };
enum StoreAction : uint64_t { StoreActionDontCare = 0, StoreActionStore = 1, StoreActionMultisampleResolve = 2 };
enum PrimitiveType : uint64_t {
    PrimitiveTypePoint = 0,
    PrimitiveTypeLine = 1,
    PrimitiveTypeLineStrip = 2,
    PrimitiveTypeTriangle = 3,
    PrimitiveTypeTriangleStrip = 4
};
enum IndexType : uint64_t { IndexTypeUInt16 = 0, IndexTypeUInt32 = 1 };
enum TextureType : uint64_t {
    TextureType1D = 0,
    TextureType1DArray = 1,
    TextureType2D = 2,
    TextureType2DArray = 3,
    TextureType2DMultisample = 4,
    TextureTypeCube = 5,
    TextureType3D = 7
};
enum TextureUsage : uint64_t { TextureUsageShaderRead = 1, TextureUsageShaderWrite = 2, TextureUsageRenderTarget = 4 };
enum CompareFunction : uint64_t {
    CompareFunctionNever = 0,
    CompareFunctionLess = 1,
    CompareFunctionEqual = 2,
    CompareFunctionLessEqual = 3,
    CompareFunctionGreater = 4,
    CompareFunctionNotEqual = 5,
    CompareFunctionGreaterEqual = 6,
    CompareFunctionAlways = 7
};
enum BlendFactor : uint64_t {
    BlendFactorZero = 0,
    BlendFactorOne = 1,
    BlendFactorSourceColor = 2,
    BlendFactorOneMinusSourceColor = 3,
    BlendFactorSourceAlpha = 4,
    BlendFactorOneMinusSourceAlpha = 5,
    BlendFactorDestinationColor = 6,
    BlendFactorOneMinusDestinationColor = 7,
    BlendFactorDestinationAlpha = 8,
    BlendFactorOneMinusDestinationAlpha = 9,
    BlendFactorSourceAlphaSaturated = 10
};
enum BlendOperation : uint64_t {
    BlendOperationAdd = 0,
    BlendOperationSubtract = 1,
    BlendOperationReverseSubtract = 2,
    BlendOperationMin = 3,
    BlendOperationMax = 4
};
enum StencilOperation : uint64_t {
    StencilOperationKeep = 0,
    StencilOperationZero = 1,
    StencilOperationReplace = 2,
    StencilOperationIncrementClamp = 3,
    StencilOperationDecrementClamp = 4,
    StencilOperationInvert = 5,
    StencilOperationIncrementWrap = 6,
    StencilOperationDecrementWrap = 7
};
enum CullMode : uint64_t { CullModeNone = 0, CullModeFront = 1, CullModeBack = 2 };
enum Winding : uint64_t { WindingClockwise = 0, WindingCounterClockwise = 1 };
enum TriangleFillMode : uint64_t { TriangleFillModeFill = 0, TriangleFillModeLines = 1 };
enum VertexStepFunction : uint64_t { VertexStepFunctionConstant = 0, VertexStepFunctionPerVertex = 1 };
enum SamplerMinMagFilter : uint64_t { SamplerMinMagFilterNearest = 0, SamplerMinMagFilterLinear = 1 };
enum SamplerMipFilter : uint64_t {
    SamplerMipFilterNotMipmapped = 0,
    SamplerMipFilterNearest = 1,
    SamplerMipFilterLinear = 2
};
enum SamplerAddressMode : uint64_t { SamplerAddressModeClampToEdge = 0, SamplerAddressModeRepeat = 2 };
enum CommandBufferStatus : uint64_t {
    CommandBufferStatusNotEnqueued = 0,
    CommandBufferStatusCommitted = 2,
    CommandBufferStatusCompleted = 4
};

struct Viewport {
    double originX, originY, width, height, znear, zfar;
};
struct ScissorRect {
    uint64_t x, y, width, height;
};
struct ClearColor {
    double red, green, blue, alpha;
};
struct Origin {
    uint64_t x, y, z;
};
struct Size {
    uint64_t width, height, depth;
};
struct Region {
    Origin origin;
    Size size;
};

// --- Objects -------------------------------------------------------------------------------------
// Reference counted: a new... or alloc/init result is owned by its caller (count 1).
class Object {
  public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();
    int refCount = 1;
    std::string label;
};
// retain/release/autorelease on a nil handle do nothing; retainCount of nil is 0.
Object* retain(Object* object);
template <class T>
T* retainAs(T* object) {
    retain(object);
    return object;
}
void release(Object* object);
Object* autorelease(Object* object);
int retainCount(const Object* object);
void setLabel(Object* object, const std::string& label);
// The per-frame autorelease pool: drained by whoever runs the frame (the shell, a test).
void drainAutoreleasePool();
size_t autoreleasePoolSize();
// Objects alive now (tests check nothing leaks).
size_t liveObjectCount();

class Buffer;
class Texture;
class Function;

// A class reference of the framework bundle; alloc/init on it makes one descriptor.
struct Class {
    const char* name;
    int kind;
};
// The framework bundle the shell loads at run time.
class Bundle : public Object {
  public:
    bool enabled = true;
};
// The 14 descriptor classes by name; nil when the bundle is nil or switched off or the name unknown.
const Class* classNamed(const Bundle* bundle, const char* name);
// alloc then init of the class: a new descriptor of the class's kind (nil for a nil class).
Object* allocInit(const Class* cls);

// Descriptors ------------------------------------------------------------------------------------
class RenderPassAttachmentDescriptor : public Object {
  public:
    Texture* texture = nullptr;  // retained
    uint64_t level = 0, slice = 0;
    LoadAction loadAction = LoadActionDontCare;
    StoreAction storeAction = StoreActionDontCare;
    Texture* resolveTexture = nullptr;  // retained
    ClearColor clearColor{0, 0, 0, 1};
    double clearDepth = 1.0;
    uint32_t clearStencil = 0;
    ~RenderPassAttachmentDescriptor() override;
    void CopyFrom(const RenderPassAttachmentDescriptor& other);
};
void setTexture(RenderPassAttachmentDescriptor* attachment, Texture* texture);
void setResolveTexture(RenderPassAttachmentDescriptor* attachment, Texture* texture);

class RenderPassDescriptor : public Object {
  public:
    RenderPassAttachmentDescriptor* colorAttachments[4] = {};  // copies, owned
    RenderPassAttachmentDescriptor* depthAttachment = nullptr;
    RenderPassAttachmentDescriptor* stencilAttachment = nullptr;
    ~RenderPassDescriptor() override;
};
// colorAttachments[index] = attachment (the descriptor keeps a copy).
void setColorAttachment(RenderPassDescriptor* pass, int index, const RenderPassAttachmentDescriptor* attachment);
void setDepthAttachment(RenderPassDescriptor* pass, const RenderPassAttachmentDescriptor* attachment);
void setStencilAttachment(RenderPassDescriptor* pass, const RenderPassAttachmentDescriptor* attachment);

class RenderPipelineColorAttachmentDescriptor : public Object {
  public:
    PixelFormat pixelFormat = PixelFormatInvalid;
    bool blendingEnabled = false;
    BlendFactor sourceRGBBlendFactor = BlendFactorOne, destinationRGBBlendFactor = BlendFactorZero;
    BlendFactor sourceAlphaBlendFactor = BlendFactorOne, destinationAlphaBlendFactor = BlendFactorZero;
    BlendOperation rgbBlendOperation = BlendOperationAdd, alphaBlendOperation = BlendOperationAdd;
    uint64_t writeMask = 15;
};
class VertexAttributeDescriptor : public Object {
  public:
    uint64_t format = 0, offset = 0, bufferIndex = 0;
};
class VertexBufferLayoutDescriptor : public Object {
  public:
    uint64_t stride = 0, stepFunction = VertexStepFunctionPerVertex, stepRate = 1;
};
class VertexDescriptor : public Object {
  public:
    static constexpr int kMaxAttributes = 31;
    static constexpr int kMaxLayouts = 31;
    VertexAttributeDescriptor attributes[kMaxAttributes];
    bool attributeSet[kMaxAttributes] = {};
    VertexBufferLayoutDescriptor layouts[kMaxLayouts];
    bool layoutSet[kMaxLayouts] = {};
};
void setAttribute(VertexDescriptor* descriptor, int index, const VertexAttributeDescriptor* attribute);
void setLayout(VertexDescriptor* descriptor, int index, const VertexBufferLayoutDescriptor* layout);

class RenderPipelineDescriptor : public Object {
  public:
    RenderPipelineColorAttachmentDescriptor colorAttachments[4];
    PixelFormat depthAttachmentPixelFormat = PixelFormatInvalid;
    PixelFormat stencilAttachmentPixelFormat = PixelFormatInvalid;
    uint64_t sampleCount = 1;
    Function* vertexFunction = nullptr;    // retained
    Function* fragmentFunction = nullptr;  // retained
    VertexDescriptor vertexDescriptor;
    ~RenderPipelineDescriptor() override;
};
void setColorAttachment(RenderPipelineDescriptor* pipeline, int index,
                        const RenderPipelineColorAttachmentDescriptor* attachment);
void setVertexFunction(RenderPipelineDescriptor* pipeline, Function* function);
void setFragmentFunction(RenderPipelineDescriptor* pipeline, Function* function);
void setVertexDescriptor(RenderPipelineDescriptor* pipeline, const VertexDescriptor* descriptor);

class StencilDescriptor : public Object {
  public:
    CompareFunction stencilCompareFunction = CompareFunctionAlways;
    StencilOperation stencilFailureOperation = StencilOperationKeep;
    StencilOperation depthFailureOperation = StencilOperationKeep;
    StencilOperation depthStencilPassOperation = StencilOperationKeep;
    uint32_t readMask = 0xFFFFFFFF, writeMask = 0xFFFFFFFF;
};
class DepthStencilDescriptor : public Object {
  public:
    CompareFunction depthCompareFunction = CompareFunctionAlways;
    bool depthWriteEnabled = false;
    bool hasFront = false, hasBack = false;
    StencilDescriptor frontFaceStencil, backFaceStencil;
};
void setFrontFaceStencil(DepthStencilDescriptor* descriptor, const StencilDescriptor* stencil);
void setBackFaceStencil(DepthStencilDescriptor* descriptor, const StencilDescriptor* stencil);

class SamplerDescriptor : public Object {
  public:
    SamplerMinMagFilter minFilter = SamplerMinMagFilterNearest, magFilter = SamplerMinMagFilterNearest;
    SamplerMipFilter mipFilter = SamplerMipFilterNotMipmapped;
    SamplerAddressMode sAddressMode = SamplerAddressModeClampToEdge, tAddressMode = SamplerAddressModeClampToEdge,
                       rAddressMode = SamplerAddressModeClampToEdge;
    uint64_t maxAnisotropy = 1;
    float lodMinClamp = 0.0f, lodMaxClamp = 3.4e38f;
};

class TextureDescriptor : public Object {
  public:
    TextureType textureType = TextureType2D;
    PixelFormat pixelFormat = PixelFormatRGBA8Unorm;
    uint64_t width = 1, height = 1, depth = 1, mipmapLevelCount = 1, sampleCount = 1, arrayLength = 1;
    uint64_t usage = TextureUsageShaderRead;
};

// Resources and states ---------------------------------------------------------------------------
class Buffer : public Object {
  public:
    std::vector<uint8_t> bytes;
};
void* contents(Buffer* buffer);
uint64_t length(const Buffer* buffer);

// Bytes per pixel (uncompressed) or per 4x4 block (block formats; PVRTC 2 bpp blocks are 8x4); 0 unknown.
uint32_t bytesPerPixelOrBlock(PixelFormat format);
bool isBlockCompressed(PixelFormat format);
// Bytes of one image of the format at that size.
size_t imageByteSize(PixelFormat format, uint64_t width, uint64_t height);

class Texture : public Object {
  public:
    TextureType textureType = TextureType2D;
    PixelFormat pixelFormat = PixelFormatInvalid;
    uint64_t width = 0, height = 0, depth = 1, mipmapLevelCount = 1, sampleCount = 1, arrayLength = 1;
    uint64_t usage = 0;
    // images[slice * mipmapLevelCount + level]: slices are cube faces, array layers or 3D depth layers
    // (a 3D level keeps its layers in one image).
    std::vector<std::vector<uint8_t>> images;
    // Regions written with replaceRegion, in order: (level, slice, x, y, width, height).
    struct Write {
        uint64_t level, slice, x, y, width, height;
    };
    std::vector<Write> writes;
    int mipmapsGenerated = 0;
    uint64_t levelWidth(uint64_t level) const;
    uint64_t levelHeight(uint64_t level) const;
    std::vector<uint8_t>* image(uint64_t level, uint64_t slice);
};
void replaceRegion(Texture* texture, const Region& region, uint64_t level, uint64_t slice, const void* bytes,
                   uint64_t bytesPerRow, uint64_t bytesPerImage);
void replaceRegion(Texture* texture, const Region& region, uint64_t level, const void* bytes, uint64_t bytesPerRow);
void getBytes(Texture* texture, void* destination, uint64_t bytesPerRow, const Region& region, uint64_t level);

class SamplerState : public Object {
  public:
    SamplerDescriptor descriptor;
};
class DepthStencilState : public Object {
  public:
    DepthStencilDescriptor descriptor;
};
class Function : public Object {
  public:
    std::string name;
};
class RenderPipelineState : public Object {
  public:
    RenderPipelineDescriptor descriptor;
};
// An error of a call with an error out-parameter (autoreleased).
class Error : public Object {
  public:
    std::string localizedDescription;
    std::string localizedFailureReason;
};
class Library : public Object {
  public:
    std::string source;
    std::vector<std::string> functionNames;
};
Function* newFunctionWithName(Library* library, const std::string& name);

// Encoders record each call as one text line ("setViewport 0 0 64 32 0 1") with the object it names.
struct Command {
    std::string text;
    const Object* object = nullptr;
};
class CommandBuffer;
class CommandEncoder : public Object {
  public:
    std::vector<Command> commands;
    bool ended = false;
    CommandBuffer* commandBuffer = nullptr;  // not retained
};
class RenderCommandEncoder : public CommandEncoder {
  public:
    RenderPassDescriptor pass;  // the descriptor as it was when the encoder was made
    ~RenderCommandEncoder() override;
};
class BlitCommandEncoder : public CommandEncoder {};

class CommandBuffer : public Object {
  public:
    CommandBufferStatus status = CommandBufferStatusNotEnqueued;
    std::vector<CommandEncoder*> encoders;  // retained, in the order made
    std::vector<std::function<void(CommandBuffer*)>> completedHandlers;
    ~CommandBuffer() override;
};
class CommandQueue : public Object {
  public:
    std::vector<CommandBuffer*> committed;  // retained, in commit order
    ~CommandQueue() override;
};

class Device : public Object {
  public:
    std::string name = "Stand-in GPU";
    // Injected failures of the next pipeline creation.
    std::string nextPipelineError;
    // Every source given to newLibraryWithSource, in order, while recordCompiledSources is set (tests
    // read them; a long run such as a fuzzer's keeps nothing).
    bool recordCompiledSources = false;
    std::vector<std::string> compiledSources;
};

// --- Messages ------------------------------------------------------------------------------------
CommandQueue* newCommandQueue(Device* device);
Buffer* newBufferWithLength(Device* device, uint64_t length, uint64_t options);
Buffer* newBufferWithBytes(Device* device, const void* bytes, uint64_t length, uint64_t options);
Texture* newTextureWithDescriptor(Device* device, const TextureDescriptor* descriptor);
SamplerState* newSamplerStateWithDescriptor(Device* device, const SamplerDescriptor* descriptor);
DepthStencilState* newDepthStencilStateWithDescriptor(Device* device, const DepthStencilDescriptor* descriptor);
// Fails (nil, with an autoreleased error) when either function is nil or a failure was injected.
RenderPipelineState* newRenderPipelineStateWithDescriptor(Device* device, const RenderPipelineDescriptor* descriptor,
                                                          Error** outError);
// Compiles nothing: scans the source for functions declared "vertex", "fragment" or "kernel" and
// keeps their names. Injected errors fail it (nil); injected warnings come back with a library.
Library* newLibraryWithSource(Device* device, const std::string& source, Error** outError);
void injectLibraryError(const std::string& message);
void injectLibraryWarning(const std::string& message);

CommandBuffer* commandBuffer(CommandQueue* queue);  // autoreleased
void commit(CommandBuffer* buffer);
// Nothing runs, so the wait completes the buffer at once (committing it first when needed).
void waitUntilCompleted(CommandBuffer* buffer);
void addCompletedHandler(CommandBuffer* buffer, std::function<void(CommandBuffer*)> handler);
// Test step: the GPU finished the buffer; its handlers run.
void completeCommandBuffer(CommandBuffer* buffer);
RenderCommandEncoder* renderCommandEncoderWithDescriptor(CommandBuffer* buffer,
                                                         const RenderPassDescriptor* descriptor);  // autoreleased
BlitCommandEncoder* blitCommandEncoder(CommandBuffer* buffer);                                     // autoreleased
void endEncoding(CommandEncoder* encoder);

void setViewport(RenderCommandEncoder* encoder, const Viewport& viewport);
void setScissorRect(RenderCommandEncoder* encoder, const ScissorRect& rect);
void setRenderPipelineState(RenderCommandEncoder* encoder, RenderPipelineState* state);
void setDepthStencilState(RenderCommandEncoder* encoder, DepthStencilState* state);
void setStencilReferenceValue(RenderCommandEncoder* encoder, uint32_t value);
void setCullMode(RenderCommandEncoder* encoder, CullMode mode);
void setFrontFacingWinding(RenderCommandEncoder* encoder, Winding winding);
void setDepthBias(RenderCommandEncoder* encoder, float bias, float slopeScale, float clamp);
void setTriangleFillMode(RenderCommandEncoder* encoder, TriangleFillMode mode);
void setVertexBuffer(RenderCommandEncoder* encoder, Buffer* buffer, uint64_t offset, uint64_t index);
void setFragmentBuffer(RenderCommandEncoder* encoder, Buffer* buffer, uint64_t offset, uint64_t index);
void setVertexTexture(RenderCommandEncoder* encoder, Texture* texture, uint64_t index);
void setFragmentTexture(RenderCommandEncoder* encoder, Texture* texture, uint64_t index);
void setVertexSamplerState(RenderCommandEncoder* encoder, SamplerState* sampler, uint64_t index);
void setFragmentSamplerState(RenderCommandEncoder* encoder, SamplerState* sampler, uint64_t index);
void drawPrimitives(RenderCommandEncoder* encoder, PrimitiveType type, uint64_t vertexStart, uint64_t vertexCount);
void drawIndexedPrimitives(RenderCommandEncoder* encoder, PrimitiveType type, uint64_t indexCount, IndexType indexType,
                           Buffer* indexBuffer, uint64_t indexBufferOffset);

void generateMipmapsForTexture(BlitCommandEncoder* encoder, Texture* texture);
// Copies the region's bytes between textures of one pixel format.
void copyFromTexture(BlitCommandEncoder* encoder, Texture* source, uint64_t sourceSlice, uint64_t sourceLevel,
                     Origin sourceOrigin, Size sourceSize, Texture* destination, uint64_t destinationSlice,
                     uint64_t destinationLevel, Origin destinationOrigin);

// Every encoder command of a command buffer's encoders, one line each, with "--" lines between
// encoders ("render" or "blit" first) — what the table tests compare against.
std::vector<std::string> describe(const CommandBuffer* buffer);

}  // namespace mtl
