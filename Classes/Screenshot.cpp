/*
 * Takes a requested picture of the window and hands it to a background PNG write.
 * CaptureScreenshot takes the request, CaptureScreenshotImage checks the size and reads the
 * pixels, either straight from the back buffer or through CaptureSuperSized, and
 * StartScreenshotWriter passes the finished image on. The heap image changes hands along this
 * path: the step that fails deletes it, and after a good start the writer thread does. Super-sized
 * passes change cameras, texture settings and the anisotropy limits, and CaptureSuperSized puts
 * them back before it returns.
 */
#include "Classes/Screenshot.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/ImageDecoding.h"
#include "Runtime/Textures/Texture.h"
#include "platform/ios/DeviceInfo.h"
#include "platform/ios/Screen.h"

namespace {

// What the writer thread owns until it has stored the file.
struct ScreenshotWriteRequest {
    std::string path;
    Morva::Image* image;
};

// One writer for the program; a new write first waits for the previous one.
Thread& ScreenshotWriterThread() {
    static Thread s_Writer;
    return s_Writer;
}

// Thread entry. The request comes from StartScreenshotWriter, and both it and its image are
// deleted here whether or not the file was written.
void* ScreenshotWriterMain(void* data) {
    ScreenshotWriteRequest* request = static_cast<ScreenshotWriteRequest*>(data);
    Morva::Image* image = request->image;
    // The file has no alpha: the captured RGBA32 pixels become RGB24 of the same size.
    image->ReformatImage(image->GetWidth(), image->GetHeight(), kTexFormatRGB24);
    // The order of the tests matters: an image that the conversion left invalid is not given to
    // the encoder.
    if (!image->IsValidImage() || !WriteImageToPNGFile(*image, request->path))
        ErrorString("Failed to store screen shot");
    delete image;
    delete request;
    return nullptr;
}

void StartScreenshotWriter(const std::string& path, Morva::Image* image) {
    // Waiting comes first because the same Thread object is about to be renamed and run again.
    WaitForScreenshotWriter();
    ScreenshotWriteRequest* request = new ScreenshotWriteRequest{path, image};
    Thread& writer = ScreenshotWriterThread();
    writer.SetName("Screenshot Writer");
    // When the thread does not start, ScreenshotWriterMain never sees the request, so it and the
    // image still belong here and are deleted here.
    if (!writer.Run(&ScreenshotWriterMain, request)) {
        ErrorString("Failed to store screen shot");
        delete image;
        delete request;
    }
}

// The device writes straight into the image's memory, so the image must be RGBA32 and of the
// rectangle's size. The tests in front keep the call from running without a device or a valid
// buffer.
bool ReadBackScreenshotTile(const RectInt& rect, Morva::Image& image) {
    return IsGfxDevice() && image.IsValidImage() &&
           GetGfxDevice().CaptureScreenshot(rect.x, rect.y, rect.width, rect.height, image.GetImageData());
}

// An instance ID rather than a pointer: a camera destroyed while a pass renders is then simply not
// found and skipped.
struct ScreenshotCameraState {
    int32_t instanceID;
    Rectf viewport;
};
struct ScreenshotTextureState {
    int32_t instanceID;
    float mipBias;
};

// The camera's computed projection moved by a fraction of a pixel: column i and row j of n.
void ShiftCameraProjection(Morva::Camera& camera, int i, int j, int n) {
    // Each pass starts from the unshifted projection; otherwise the offsets of successive passes
    // would add up.
    camera.ResetProjectionMatrix();
    const Rectf viewport = camera.GetScreenViewportRect();
    Matrix4x4f projection = camera.GetProjectionMatrix();
    // Clip space spans 2 units across the viewport, so dividing by half its size turns pixels into
    // clip units. With n = 4, i = 1 and a width of 100 this is (0.25 - 0.5) / 50 = -0.005, a
    // quarter of a pixel. An empty viewport gets no shift instead of a division by zero.
    const float dx = viewport.width > 0 ? (float(i) / float(n) - 0.5f) / (viewport.width * 0.5f) : 0.0f;
    const float dy = viewport.height > 0 ? (float(j) / float(n) - 0.5f) / (viewport.height * 0.5f) : 0.0f;
    // An orthographic projection has w = 1, so the shift is a plain translation. In a perspective
    // one x is later divided by w = -z, so the term must grow with z and takes the opposite sign;
    // both branches move the picture the same way.
    if (camera.GetOrthographic()) {
        projection.Get(0, 3) -= dx;
        projection.Get(1, 3) -= dy;
    } else {
        projection.Get(0, 2) += dx;
        projection.Get(1, 2) += dy;
    }
    camera.SetProjectionMatrix(projection);
}

// Draws one pass in layers, each over the last: cameras, GUI, canvases, system views. A callback
// that is not set is skipped.
void RenderScreenshotPass() {
    GetRenderManager().RenderCameras();
    if (void (*repaint)() = GetPlayerSeams().guiRepaint) repaint();
    if (PlayerLoopFunction overlays = GetPlayerLoopCallbacks().CanvasRenderOverlays) overlays();
    if (void (*systemViews)() = GetPlayerSeams().drawSystemViews) systemViews();
}

// Renders the n x n passes into result; false when a pass could not be read back (the result is then
// incomplete and must not be written).
bool CaptureSuperSized(const RectInt& rect, int n, Morva::Image& result, Morva::Image& tile) {
    RenderManager& renderManager = GetRenderManager();
    std::vector<ScreenshotCameraState> cameras;
    for (int32_t id : renderManager.GetOnscreenCameras())
        if (Morva::Camera* camera = FindCameraFromInstanceID(id))
            cameras.push_back({id, camera->GetNormalizedViewportRect()});

    // Finer mip levels for the finer sampling of the passes.
    const float biasDrop = 1.0f + std::log2(float(n));
    std::vector<ScreenshotTextureState> textures;
    std::vector<Morva::Object*> objects;
    FindObjectsOfClass(Morva::Texture::kClassID, &objects, false);
    for (Morva::Object* object : objects) {
        Morva::Texture* texture = dynamic_object_cast<Morva::Texture>(object);
        if (texture == nullptr) continue;
        textures.push_back({texture->GetInstanceID(), texture->GetSettings().m_MipBias});
        // The bias was stored just above, before this change. For n = 4 the drop is 1 + log2(4) =
        // 3, so a bias of 0 becomes -3 during the passes.
        if (texture->HasMipMap()) texture->GetSettings().m_MipBias -= biasDrop;
        texture->ApplySettings();
    }
    int minAniso = 1, maxAniso = 1;
    // Read before they are overwritten, because these are the values restored at the end.
    GetGlobalAnisoLimits(minAniso, maxAniso);
    SetGlobalAnisoLimits(16, 16);

    bool complete = true;
    const int width = rect.width, height = rect.height;
    for (int j = 0; j < n && complete; ++j) {
        for (int i = 0; i < n && complete; ++i) {
            for (const ScreenshotCameraState& remembered : cameras)
                if (Morva::Camera* camera = FindCameraFromInstanceID(remembered.instanceID))
                    ShiftCameraProjection(*camera, i, j, n);
            RenderScreenshotPass();
            if (!ReadBackScreenshotTile(rect, tile)) {
                complete = false;
                break;
            }
            // Pixel (x, y) of pass (i, j) lands at column x * n + i and row y * n + j. With n = 2,
            // pixel (5, 3) of pass i = 1, j = 0 goes to column 11, row 6, so the n x n passes fill
            // the result without gaps or overlaps.
            for (int y = 0; y < height; ++y) {
                const uint32_t* source = reinterpret_cast<const uint32_t*>(tile.GetRowPtr(y));
                uint32_t* target = reinterpret_cast<uint32_t*>(result.GetRowPtr(y * n + j)) + i;
                for (int x = 0; x < width; ++x) std::memcpy(target + size_t(x) * n, source + x, 4);
            }
        }
    }

    // Reached after a failed pass too, which is why the loops above leave through the flag and not
    // by returning.
    SetGlobalAnisoLimits(minAniso, maxAniso);
    for (const ScreenshotTextureState& remembered : textures) {
        Morva::Texture* texture = dynamic_object_cast<Morva::Texture>(FindObjectFromInstanceID(remembered.instanceID));
        if (texture == nullptr) continue;
        texture->GetSettings().m_MipBias = remembered.mipBias;
        texture->ApplySettings();
    }
    for (const ScreenshotCameraState& remembered : cameras) {
        if (Morva::Camera* camera = FindCameraFromInstanceID(remembered.instanceID)) {
            camera->SetNormalizedViewportRect(remembered.viewport);
            camera->ResetProjectionMatrix();
        }
    }
    return complete;
}

// The captured image, or null when nothing could be captured.
Morva::Image* CaptureScreenshotImage(int superSize) {
    if (!IsGfxDevice() || !IsRenderManagerCreated()) return nullptr;
    const Rectf window = GetRenderManager().GetWindowRect();
    const RectInt rect(int(window.x), int(window.y), int(window.width), int(window.height));
    const int n = superSize < 2 ? 1 : superSize;
    // A result that this device cannot hold is a failed capture, not an allocation that takes the
    // process down (a super size of 16 holds 256 screens).
    const uint64_t bytes = ScreenshotCaptureBytes(rect.width, rect.height, superSize);
    // Megabytes to bytes. A reported size of 0 means unknown and switches the memory test off.
    const uint64_t available = uint64_t(ios::PhysicalMemoryMB()) << 20;
    if (bytes == 0 || (available != 0 && bytes > available)) return nullptr;

    Morva::Image* result = new Morva::Image(rect.width * n, rect.height * n, kTexFormatRGBA32);
    bool captured = false;
    if (result->IsValidImage()) {
        // A single-size capture needs no tile: the back buffer is read directly into the result.
        if (n == 1) {
            captured = ReadBackScreenshotTile(rect, *result);
        } else {
            Morva::Image tile(rect.width, rect.height, kTexFormatRGBA32);
            captured = tile.IsValidImage() && CaptureSuperSized(rect, n, *result, tile);
        }
    }
    if (!captured) {
        delete result;
        return nullptr;
    }
    return result;
}

}  // namespace

uint64_t ScreenshotCaptureBytes(int32_t width, int32_t height, int32_t superSize) {
    if (width <= 0 || height <= 0) return 0;
    const uint64_t n = superSize < 2 ? 1 : uint64_t(superSize);
    // Worked out in 64 bits before the limit test, since the product of two ints may not fit an
    // int.
    const uint64_t resultWidth = uint64_t(width) * n, resultHeight = uint64_t(height) * n;
    // Images keep their sides and row sizes in ints.
    if (resultWidth * 4 > uint64_t(INT_MAX) || resultHeight > uint64_t(INT_MAX)) return 0;
    const uint64_t screen = uint64_t(width) * uint64_t(height) * 4;
    // The result is n * n screens and the tile one more. For 750 x 1334 a screen is 4,002,000
    // bytes, so a super size of 2 needs 5 of them, 20,010,000 bytes.
    return n == 1 ? screen : screen * (n * n + 1);
}

bool IsScreenshotPending() { return ios::IsScreenCapturePending(); }

void CaptureScreenshot() {
    std::string path;
    int32_t superSize = 0;
    // Without a pending request nothing is captured or logged.
    if (!ios::TakePendingScreenCapture(path, superSize)) return;
    if (Morva::Image* image = CaptureScreenshotImage(superSize))
        StartScreenshotWriter(path, image);
    else
        ErrorString("Failed to capture screen shot");
}

void WaitForScreenshotWriter() { ScreenshotWriterThread().WaitForExit(); }

void InstallScreenshotSeams() { GetPlayerSeams().waitForScreenshotWriter = &WaitForScreenshotWriter; }
