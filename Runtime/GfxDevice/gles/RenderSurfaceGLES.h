#pragma once
// ES 2 render surfaces: colour and depth surface records, sets of up to four colour surfaces and one
// depth surface with one framebuffer each (made on first use and cached), lazy binding, discard and
// first-use clears in place of load and store actions, multisample resolves through the resolve
// extension, screen grabs, and the application shell's services for the main surfaces. GL thread
// only; the module state belongs to the one ES 2 device of the process.

#include <cstdint>

#include "Runtime/GfxDevice/RenderSurfaceBase.h"

struct RenderSurfaceGLES : RenderSurfaceBase {
    uint8_t discardPending = 0;
    uint8_t clearPending = 0;
    uint32_t renderbuffer = 0;  // 0 when texture-backed
    int32_t dimension = 2;      // colour: 2 (2D) or 4 (cube)
    uint8_t hasStencil = 0;     // depth: whether the buffer has stencil
};

struct RenderTargetSet {
    RenderSurfaceGLES* color[4] = {};
    RenderSurfaceGLES* depth = nullptr;
    int32_t count = 0;
    int32_t mipLevel = 0;
    int32_t cubeFace = -1;
    bool operator<(const RenderTargetSet& other) const;
    bool operator==(const RenderTargetSet& other) const;
};

// Device creation: empty placeholders, backbuffer records, main = current = applied on framebuffer 0.
void InitRenderSurfacesGLES();
// Context loss: every cached framebuffer is forgotten (no delete calls).
void ReloadRenderSurfacesGLES();
// The records of the main surfaces (owned by the shell, never deleted here).
RenderSurfaceGLES* GetBackbufferColorSurfaceGLES();
RenderSurfaceGLES* GetBackbufferDepthSurfaceGLES();

RenderSurfaceGLES* CreateRenderColorSurfaceGLES(int textureID, int width, int height, int dimension, int flags,
                                                int format, int samples);
RenderSurfaceGLES* CreateRenderDepthSurfaceGLES(int textureID, int width, int height, int flags, int depthFormat,
                                                int samples);
// Deletes its texture, every framebuffer of a set that holds it, and the record (backbuffer records
// are skipped). Destroying a surface of the current set falls back to the main surfaces.
void DestroyRenderSurfaceGLES(RenderSurfaceGLES* surface);

// Records the set (bound lazily); false when it equals the current one.
bool SetRenderTargetsGLES(int count, RenderSurfaceGLES* const* colors, RenderSurfaceGLES* depth, int mipLevel,
                          int face);
// Binds the current set when it is not yet, running its first-use clears.
void ApplyRenderTargetsGLES();
void BindCurrentFramebuffer();
void SetViewportGLES(int x, int y, int width, int height);
void SetScissorGLES(int x, int y, int width, int height);
void DiscardContentsGLES(RenderSurfaceGLES* surface);
void ResolveColorSurfaceGLES(RenderSurfaceGLES* source, RenderSurfaceGLES* destination);
void GrabIntoRenderTextureGLES(RenderSurfaceGLES* surface, int x, int y, int width, int height);

RenderSurfaceGLES* GetActiveRenderColorSurfaceGLES(int index);
RenderSurfaceGLES* GetActiveRenderDepthSurfaceGLES();
bool IsActiveRenderTargetColorGLES();
bool IsActiveRenderTargetMultisampledGLES();
int GetCurrentColorFormatGLES();
int GetSurfaceFormatGLES(const RenderSurfaceGLES* surface);
// The framebuffer the set is bound through (made when absent).
uint32_t GetFramebufferOfSetGLES(const RenderTargetSet& set);
const RenderTargetSet& GetCurrentRenderTargetSetGLES();

void BeginFrameGLES(bool clear);
void EndFrameGLES();

// Read-back of a multisampled target goes through a temporary resolved surface.
RenderSurfaceGLES* BeginReadbackResolveGLES();
void EndReadbackResolveGLES(RenderSurfaceGLES* temporary);

// The application shell's services for the main display.
RenderSurfaceGLES* WrapMainColorSurface(RenderSurfaceGLES* record, uint32_t glTexture, uint32_t renderbuffer, int width,
                                        int height, bool is32Bit, int samples, bool isBackbuffer);
RenderSurfaceGLES* WrapMainDepthSurface(RenderSurfaceGLES* record, uint32_t glTexture, uint32_t renderbuffer, int width,
                                        int height, bool hasStencil, int samples, bool isBackbuffer);
void RegisterFramebuffer(RenderSurfaceGLES* color, RenderSurfaceGLES* depth, uint32_t framebuffer);
void SetMainSurfaces(RenderSurfaceGLES* color, RenderSurfaceGLES* depth);
void DeleteMainSurfaceRecord(RenderSurfaceGLES* record);
