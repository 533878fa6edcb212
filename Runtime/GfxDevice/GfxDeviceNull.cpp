/*
 * Implements a graphics device that draws nothing but keeps enough state for callers to run
 * headless and inspect the result. Macros generate a default body for each pure operation, which
 * drops its arguments and returns an empty value. NullGfxDevice overrides some of them to remember
 * matrices, rectangles, texture sizes, frame counts and, on request, uploaded bytes.
 * InstallNullGfxDevice makes it the current device when there is none yet.
 */
#include "Runtime/GfxDevice/GfxDeviceNull.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/NullVBO.h"
#include "Runtime/Shaders/runtime/ShaderProgram.h"

namespace {
// Only its address matters: it serves as the non-null handle returned for every texture combiner
// request.
int s_NullDeviceCombiners = 0;
const float kNullDeviceIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Picks the return value for a generated body: nothing for void, otherwise a value-initialized T
// such as false, 0 or a null pointer. The compile-time branches are required, since T{} would not
// compile for a reference such as DynamicVBO&.
template <class T>
T NullDeviceResult() {
    if constexpr (std::is_void_v<T>) {
        return;
    } else if constexpr (std::is_reference_v<T>) {
        // A reference result has no neutral value: the device that answers it must override it.
        ErrorString("The headless device has no object to answer this operation with");
        std::abort();
    } else {
        return T{};
    }
}
}  // namespace

// The generated bodies take every argument and drop it.
template <class... A>
inline void NullDeviceDropArguments(const A&...) {}

// args arrives with its own parentheses, so placing it after the function name forms the call.
#define MORVA_GFX_NULL_DEFINE_PURE(result, name, params, args) \
    result GfxDeviceNullDefaults::name params {                \
        NullDeviceDropArguments args;                          \
        return NullDeviceResult<result>();                     \
    }
// These two kinds expand to nothing, so no body is generated for them here.
#define MORVA_GFX_NULL_DEFINE_PURE_T(result, name, params, args)
#define MORVA_GFX_NULL_DEFINE_BASE(result, name, params, args)
// Pastes the kind from the operation list onto the macro name to choose one of the three
// definitions above.
#define MORVA_GFX_NULL_DEFINE(kind, result, name, params, args) MORVA_GFX_NULL_DEFINE_##kind(result, name, params, args)
MORVA_GFX_DEVICE_OPERATIONS(MORVA_GFX_NULL_DEFINE)
MORVA_GFX_THREADABLE_OPERATIONS(MORVA_GFX_NULL_DEFINE)

NullGfxDevice::NullGfxDevice() {
    m_Renderer = kGfxRendererNull;
    m_IsThreadable = true;
    m_UsesOpenGLTextureCoords = true;
    // Starting from identity lets GetMatrix give a valid result before any matrix is set.
    std::memcpy(m_World, kNullDeviceIdentity, sizeof(m_World));
    std::memcpy(m_View, kNullDeviceIdentity, sizeof(m_View));
    std::memcpy(m_Projection, kNullDeviceIdentity, sizeof(m_Projection));
}

// The dynamic VBO is created on first use; if that never happened, this deletes a null pointer,
// which does nothing.
NullGfxDevice::~NullGfxDevice() { delete m_DynamicVBO; }

VBO* NullGfxDevice::CreateVBO() {
    NullVBO* vbo = new NullVBO();
    vbo->LinkToList(GetVBOList());
    ++m_LiveVBOs;
    return vbo;
}

// Buffers from CreateVBO should come back through here, or the live count stays too high. Null
// returns early so that it does not lower the count.
void NullGfxDevice::DeleteVBO(VBO* vbo) {
    if (vbo == nullptr) return;
    --m_LiveVBOs;
    delete vbo;
}

void NullGfxDevice::SetWorldMatrix(const float* matrix) { std::memcpy(m_World, matrix, sizeof(m_World)); }

void NullGfxDevice::SetViewMatrix(const float* matrix) {
    std::memcpy(m_View, matrix, sizeof(m_View));
    // View and projection are also copied to the built-in shader parameters; the world matrix is
    // kept only in the device.
    GetBuiltinParamValues().GetMatrixParam(kShaderMatView) = Matrix4x4f(matrix);
}

void NullGfxDevice::SetProjectionMatrix(const float* matrix) {
    std::memcpy(m_Projection, matrix, sizeof(m_Projection));
    GetBuiltinParamValues().GetMatrixParam(kShaderMatProj) = Matrix4x4f(matrix);
}

void NullGfxDevice::GetMatrix(float* outMatrix) {
    // The model-view matrix: view times world, column-major.
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            // With a view translation of 5 and a world translation of 2 along x, element 12 is 1 *
            // 2 + 5 * 1 = 7.
            for (int k = 0; k < 4; ++k) sum += m_View[k * 4 + row] * m_World[column * 4 + k];
            outMatrix[column * 4 + row] = sum;
        }
}

void NullGfxDevice::SetViewport(int x, int y, int width, int height) {
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
}

void NullGfxDevice::GetViewport(int* outValues) { std::memcpy(outValues, m_Viewport, sizeof(m_Viewport)); }

void NullGfxDevice::SetScissorRect(int x, int y, int width, int height) {
    m_Scissor[0] = x;
    m_Scissor[1] = y;
    m_Scissor[2] = width;
    m_Scissor[3] = height;
    // Setting a rectangle also turns the scissor on.
    m_ScissorEnabled = true;
}

void NullGfxDevice::GetScissorRect(int* outValues) { std::memcpy(outValues, m_Scissor, sizeof(m_Scissor)); }

void NullGfxDevice::SetLight(int light, const VertexLightData& data) {
    // Light indices outside 0 to 7 are ignored without a message.
    if (light >= 0 && light < 8) SetupVertexLightParams(*this, light, data);
}

DynamicVBO& NullGfxDevice::GetDynamicVBO() {
    if (m_DynamicVBO == nullptr) m_DynamicVBO = new NullDynamicVBO();
    return *m_DynamicVBO;
}

void NullGfxDevice::UploadTexture2D(int textureID, int, const uint8_t* data, size_t dataSize, int width, int height,
                                    int format, int mipCount, uint32_t, int, int, int) {
    // A side equal to the maximum is accepted. A rejected texture leaves no trace in the size
    // table or the recorded uploads.
    if (width > m_MaxTextureSize || height > m_MaxTextureSize || width < 0 || height < 0) {
        std::string message = "Texture " + std::to_string(textureID) + " of " + std::to_string(width) + "x" +
                              std::to_string(height) + " exceeds the maximum texture size " +
                              std::to_string(m_MaxTextureSize);
        ErrorString(message);
        return;
    }
    // Only the byte count is kept, and uploading the same texture again replaces it.
    m_Textures[textureID] = dataSize;
    if (!m_RecordUploads) return;
    TextureUpload upload{textureID, width, height, format, mipCount, {}};
    // Null data is still recorded, as an upload without bytes.
    if (data != nullptr) upload.bytes.assign(data, data + dataSize);
    m_Uploads.push_back(std::move(upload));
}

void NullGfxDevice::SetRecordUploads(bool record) {
    m_RecordUploads = record;
    if (record) return;
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the
    // capacity.
    std::vector<TextureUpload>().swap(m_Uploads);
    std::vector<TextureSubUpload>().swap(m_SubUploads);
}

void NullGfxDevice::UploadTextureSubData2D(int textureID, const uint8_t* data, size_t dataSize, int mipLevel, int x,
                                           int y, int width, int height, int format) {
    // Unlike a full upload, this never changes the size table, so with recording off it has no
    // effect.
    if (!m_RecordUploads) return;
    TextureSubUpload upload{textureID, mipLevel, x, y, width, height, format, {}};
    if (data != nullptr) upload.bytes.assign(data, data + dataSize);
    m_SubUploads.push_back(std::move(upload));
}

void NullGfxDevice::BeginFrame() {
    m_InsideFrame = true;
    ++m_BeginFrameCount;
}

void NullGfxDevice::EndFrame() { m_InsideFrame = false; }

void NullGfxDevice::PresentToScreen() {
    ++m_PresentCount;
    if (m_PresentCallback != nullptr) m_PresentCallback();
}

bool NullGfxDevice::HandleInvalidState() {
    // A recoverable loss is repaired by the first call, which already returns true; any other loss
    // keeps returning false.
    if (m_Lost && m_Recoverable) m_Lost = false;
    return !m_Lost;
}

// If a device already exists, it stays and the present callback is ignored. The result is null
// when that device is not a NullGfxDevice.
NullGfxDevice* InstallNullGfxDevice(void (*present)()) {
    if (!IsGfxDevice()) {
        NullGfxDevice* device = new NullGfxDevice();
        device->SetPresentCallback(present);
        SetGfxDevice(device);
    }
    return dynamic_cast<NullGfxDevice*>(GetUncheckedGfxDevice());
}

TextureCombinersHandle* NullGfxDevice::CreateTextureCombiners(int, const Tintora::TextureBinding*,
                                                              const Tintora::PropertySheet*) {
    return reinterpret_cast<TextureCombinersHandle*>(&s_NullDeviceCombiners);
}

void NullGfxDevice::DestroySubProgram(SubProgram* subprogram) { delete subprogram; }
