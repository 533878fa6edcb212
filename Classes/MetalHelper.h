#pragma once
// The Metal displays: a layer that hands out drawables over the Metal framework's textures, the
// Metal surface record of a display, the functions that create, start, present and end its frames,
// and the shell services the Metal device is made over. Main thread, except the completion reports,
// which arrive on the framework's thread.

#include <cstdint>

#include "Classes/DisplayManager.h"

namespace mtl {
class Bundle;
class CommandBuffer;
class CommandQueue;
class Device;
class Texture;
}  // namespace mtl
struct RenderSurfaceMetal;

constexpr uint32_t kMetalDisplayColorFormat = 80;     // BGRA8Unorm
constexpr uint32_t kMetalDisplayDepthFormat = 252;    // Depth32Float
constexpr uint32_t kMetalDisplayStencilFormat = 253;  // Stencil8

// One frame's screen image: its texture, and the command buffer that presented it.
struct MorvaMetalDrawable {
    mtl::Texture* texture = nullptr;            // strong
    mtl::CommandBuffer* presentedBy = nullptr;  // not retained; set by the present
    int serial = 0;
};

// The view's layer: its settings, and the drawables it hands out at its drawable size.
class MorvaMetalLayer {
  public:
    ~MorvaMetalLayer();
    // The next drawable (owned by the layer until the frame ends); null without a device or a size.
    MorvaMetalDrawable* nextDrawable();
    // Gives back a drawable the frame is done with.
    void releaseDrawable(MorvaMetalDrawable* drawable);

    mtl::Device* device = nullptr;  // not retained
    uint32_t pixelFormat = kMetalDisplayColorFormat;
    bool framebufferOnly = true;
    bool presentsWithTransaction = true;
    bool drawsAsynchronously = false;
    bool opaque = false;
    float backgroundColor[4] = {0, 0, 0, 0};
    unsigned drawableWidth = 0, drawableHeight = 0;
    int drawablesMade = 0;
    int presents = 0;
    int lastPresentedSerial = 0;                    // the drawable the last present named
    mtl::CommandBuffer* lastPresentedBy = nullptr;  // not retained
    int framesShown = 0;                            // presents whose buffer completed

  private:
    MorvaMetalDrawable* m_InFlight[3] = {};
};

// Presents the drawable when the buffer is scheduled (recorded on the drawable and its layer).
void MorvaPresentDrawable(mtl::CommandBuffer* buffer, MorvaMetalLayer* layer, MorvaMetalDrawable* drawable);

struct MorvaDisplaySurfaceMTL : MorvaDisplaySurfaceBase {
    MorvaMetalLayer* layer;
    mtl::Device* device;
    mtl::CommandQueue* commandQueue;  // strong
    MorvaMetalDrawable* drawable;     // this frame's
    mtl::Texture* systemColorTex;     // the drawable's texture (strong)
    mtl::Texture* targetColorRT;
    mtl::Texture* targetAAColorRT;
    mtl::Texture* depthTex;
    mtl::Texture* stencilTex;
    unsigned colorFormat, depthFormat;
};

void CreateSystemRenderingSurfaceMTL(MorvaDisplaySurfaceMTL* surface);
void CreateRenderingSurfaceMTL(MorvaDisplaySurfaceMTL* surface);
void DestroyRenderingSurfaceMTL(MorvaDisplaySurfaceMTL* surface);
void CreateSharedDepthbufferMTL(MorvaDisplaySurfaceMTL* surface);
void DestroySharedDepthbufferMTL(MorvaDisplaySurfaceMTL* surface);
void CreateEngineSurfacesMTL(MorvaDisplaySurfaceMTL* surface);
void DestroyEngineSurfacesMTL(MorvaDisplaySurfaceMTL* surface);
void StartFrameRenderingMTL(MorvaDisplaySurfaceMTL* surface);
void EndFrameRenderingMTL(MorvaDisplaySurfaceMTL* surface);
void PreparePresentMTL(MorvaDisplaySurfaceMTL* surface);
void PresentMTL(MorvaDisplaySurfaceMTL* surface);
// A new Metal display surface record for a view (the shell's device, a new command queue).
MorvaDisplaySurfaceMTL* CreateDisplaySurfaceMTL(ios::View* view);
void DestroyDisplaySurfaceMTL(MorvaDisplaySurfaceMTL* surface);

// The frame loop's Metal steps: the next frame index (atomic; the completion handler reads it on the
// framework's thread) and StartMetalFrame with the display's pair; at teardown, a completion handler
// on the frame's command buffer that reports its index, then the commit.
int MetalPrepareFrame(MorvaDisplaySurfaceMTL* mainSurface);
void MetalCommitFrame();
int MetalLastFrameIndex();
// The last frame index a completion handler reported (-1 before any).
int MetalLastCompletedFrame();

// The engine's Metal display records.
RenderSurfaceMetal* RegisterMetalDisplayTexture(RenderSurfaceMetal* surface, mtl::Texture* texture, mtl::Texture* extra,
                                                int width, int height, int samples, bool backBuffer);
RenderSurfaceMetal* RegisterMetalDisplayDepth(RenderSurfaceMetal* surface, mtl::Texture* texture, mtl::Texture* extra,
                                              int width, int height, int samples, bool backBuffer);
RenderSurfaceMetal* CreateMetalPlaceholderSurface(RenderSurfaceMetal* surface, bool isColor, int width, int height,
                                                  bool backBuffer);
void DestroyMetalDisplaySurface(RenderSurfaceMetal* surface);
void SetMetalBackBuffer(RenderSurfaceMetal* color, RenderSurfaceMetal* depth);
// Ends the current render encoder (the previous target's mipmaps are made when it asks for them) and
// opens a pass into the pair, cleared on load.
void SetMetalRenderTarget(RenderSurfaceMetal* color, RenderSurfaceMetal* depth);
// Copies an off-screen target onto the current render target (the screen), scaled from width x height
// to the window, with the engine's copy blit; the render encoder is ended afterwards.
void BlitMetalDisplayTexture(mtl::Texture* texture, int width, int height, int windowWidth, int windowHeight);
void MetalFrameCompleted(int frame);

// The services the Metal device asks of the shell, installed when Metal is chosen: the framework's
// device and bundle (made here once), the main display's command queue, frame start and present.
void InstallMetalShellServices();
mtl::Device* MorvaShellMetalDevice();
// The main display's command queue (null until it has a Metal surface); the device's frames take their
// command buffers from it.
mtl::CommandQueue* MorvaMainDisplayMetalCommandQueue();
// The frame's command buffer, autoreleased, and forgotten by the device so the shell can commit it.
mtl::CommandBuffer* CurrentMetalCommandBuffer();
