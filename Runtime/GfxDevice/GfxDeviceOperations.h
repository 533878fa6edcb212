/*
 * Supplies two list macros that produce no code by themselves: each takes the name of another
 * macro as X and applies it once per row, so the user of a list decides what a row turns into. The
 * user defines X, expands the list where the output belongs, such as a class body, and then
 * undefines its helpers. Pasting the kind onto a helper's name lets one pass treat the kinds
 * differently. The second list carries the extra rows for threadable devices, and a class covering
 * both levels expands the two one after the other, as the null device's defaults do.
 */
#pragma once
// The device operations, written once in the order of the device's virtual table. The interface,
// the headless device's defaults, the recording test device and the threaded client's records are
// all generated from these lists, so they cannot drift apart.
//
// X(kind, result, name, (parameters), (arguments))
//   PURE    every back end supplies it
//   BASE    the base behaviour in GfxDeviceBase.cpp, which back ends inherit unless they override it
//   PURE_T  pure in GfxDevice; GfxThreadableDevice supplies it for every real back end
// Parameter names are the callers' words; a result type is never a reference except GetDynamicVBO.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// Rows are positional: arguments must repeat the parameter names in order, and the parentheses
// keep their commas from splitting the row. With the null device's X, the GetWireframe row becomes
// "bool GetWireframe() override;", while the BASE row SetInverseScale becomes nothing and stays
// inherited. A new kind needs a matching helper in each X that pastes it.
// UpdateComputeConstantBuffers and UpdateComputeResources each appear twice with different
// parameters, so an identifier built from the name alone would collide. Each row except the last
// ends in a backslash, and a line comment inside the list would swallow the rows after it.
#define MORVA_GFX_DEVICE_OPERATIONS(X)                                                                                 \
    X(PURE, void, InvalidateState, (), ())                                                                             \
    X(BASE, void, BeforePluginRender, (), ())                                                                          \
    X(BASE, void, AfterPluginRender, (), ())                                                                           \
    X(BASE, void, SetDeviceIntOption, (int value), (value))                                                            \
    X(PURE, void, Clear, (uint32_t clearFlags, const float* color, float depth, int stencil),                          \
      (clearFlags, color, depth, stencil))                                                                             \
    X(BASE, void, SetInvertProjectionMatrix, (bool invert), (invert))                                                  \
    X(PURE, DeviceBlendState*, CreateBlendState, (const GfxBlendState& state), (state))                                \
    X(PURE, DeviceDepthState*, CreateDepthState, (const GfxDepthState& state), (state))                                \
    X(PURE, DeviceStencilState*, CreateStencilState, (const GfxStencilState& state), (state))                          \
    X(PURE, DeviceRasterState*, CreateRasterState, (const GfxRasterState& state), (state))                             \
    X(BASE, void, RecordSetBlendState,                                                                                 \
      (const DeviceBlendState* state, const Tintora::FloatVal& alphaRef, const Tintora::PropertySheet* props),         \
      (state, alphaRef, props))                                                                                        \
    X(PURE, void, SetBlendState, (const DeviceBlendState* state, float alphaRef), (state, alphaRef))                   \
    X(PURE, void, SetRasterState, (const DeviceRasterState* state), (state))                                           \
    X(PURE, void, SetDepthState, (const DeviceDepthState* state), (state))                                             \
    X(PURE, void, SetStencilState, (const DeviceStencilState* state, int stencilRef), (state, stencilRef))             \
    X(PURE, void, SetSRGBWrite, (bool enable), (enable))                                                               \
    X(PURE, bool, GetSRGBWrite, (), ())                                                                                \
    X(PURE, void, SetUserBackfaceMode, (bool enable), (enable))                                                        \
    X(PURE, void, SetWireframe, (bool wire), (wire))                                                                   \
    X(PURE, bool, GetWireframe, (), ())                                                                                \
    X(BASE, void, SetWorldMatrixAndType, (const float* matrix, int transformType), (matrix, transformType))            \
    X(PURE, void, SetWorldMatrix, (const float* matrix), (matrix))                                                     \
    X(PURE, void, SetViewMatrix, (const float* matrix), (matrix))                                                      \
    X(PURE, void, SetProjectionMatrix, (const float* matrix), (matrix))                                                \
    X(PURE, void, GetMatrix, (float* outMatrix), (outMatrix))                                                          \
    X(PURE, const float*, GetWorldMatrix, (), ())                                                                      \
    X(PURE, const float*, GetViewMatrix, (), ())                                                                       \
    X(PURE, const float*, GetProjectionMatrix, (), ())                                                                 \
    X(PURE, const float*, GetDeviceProjectionMatrix, (), ())                                                           \
    X(BASE, void, SetInverseScale, (float invScale), (invScale))                                                       \
    X(PURE, void, SetNormalizationBackface, (int mode, bool backface), (mode, backface))                               \
    X(PURE, void, SetFFLighting, (bool on, bool separateSpecular, int colorMaterial),                                  \
      (on, separateSpecular, colorMaterial))                                                                           \
    X(BASE, void, RecordSetMaterial,                                                                                   \
      (const Tintora::VectorVal& ambient, const Tintora::VectorVal& diffuse, const Tintora::VectorVal& specular,       \
       const Tintora::VectorVal& emissive, const Tintora::FloatVal& shininess, const Tintora::PropertySheet* props),   \
      (ambient, diffuse, specular, emissive, shininess, props))                                                        \
    X(PURE, void, SetMaterial,                                                                                         \
      (const float* ambient, const float* diffuse, const float* specular, const float* emissive, float shininess),     \
      (ambient, diffuse, specular, emissive, shininess))                                                               \
    X(BASE, void, RecordSetColor, (const Tintora::VectorVal& color, const Tintora::PropertySheet* props),              \
      (color, props))                                                                                                  \
    X(PURE, void, SetColor, (const float* color), (color))                                                             \
    X(PURE, void, SetViewport, (int x, int y, int width, int height), (x, y, width, height))                           \
    X(PURE, void, GetViewport, (int* outValues), (outValues))                                                          \
    X(PURE, void, SetScissorRect, (int x, int y, int width, int height), (x, y, width, height))                        \
    X(PURE, void, DisableScissor, (), ())                                                                              \
    X(PURE, bool, IsScissorEnabled, (), ())                                                                            \
    X(PURE, void, GetScissorRect, (int* outValues), (outValues))                                                       \
    X(PURE, TextureCombinersHandle*, CreateTextureCombiners,                                                           \
      (int count, const Tintora::TextureBinding* texEnvs, const Tintora::PropertySheet* props),                        \
      (count, texEnvs, props))                                                                                         \
    X(PURE, void, DeleteTextureCombiners, (TextureCombinersHandle * &combiners), (combiners))                          \
    X(PURE, void, SetTextureCombiners, (TextureCombinersHandle * combiners, const Tintora::PropertySheet* props),      \
      (combiners, props))                                                                                              \
    X(PURE, void, SetTexture,                                                                                          \
      (int shaderType, int unit, int samplerUnit, int textureID, int dimension, float mipBias),                        \
      (shaderType, unit, samplerUnit, textureID, dimension, mipBias))                                                  \
    X(PURE, void, SetTextureParams,                                                                                    \
      (int textureID, int dimension, int filterMode, int wrapMode, int anisoLevel, bool hasMipMap, bool flag),         \
      (textureID, dimension, filterMode, wrapMode, anisoLevel, hasMipMap, flag))                                       \
    X(PURE, void, SetTextureTransform, (int unit, int dimension, int texGen, bool identity, const float* matrix),      \
      (unit, dimension, texGen, identity, matrix))                                                                     \
    X(PURE, void, SetTextureName, (int textureID, const char* name), (textureID, name))                                \
    X(BASE, void, SetMaterialProperties, (const MaterialPropertyBlock& block), (block))                                \
    X(BASE, GpuProgram*, CreateGpuProgram, (const char* source, CreateGpuProgramOutput& output), (source, output))     \
    X(PURE_T, void, SetShadersMainThread, (SubProgram* const* programs, const Tintora::PropertySheet* props),          \
      (programs, props))                                                                                               \
    X(PURE, bool, IsShaderActive, (int shaderType), (shaderType))                                                      \
    X(PURE, void, DestroySubProgram, (SubProgram * subprogram), (subprogram))                                          \
    X(BASE, void, DeleteGpuProgramObject, (GpuProgram * program), (program))                                           \
    X(BASE, void, SetConstantBufferInfo, (int bufferID, int size), (bufferID, size))                                   \
    X(PURE, void, DisableLights, (int startLight), (startLight))                                                       \
    X(PURE, void, SetLight, (int light, const VertexLightData& data), (light, data))                                   \
    X(PURE, void, SetAmbient, (const float* ambient), (ambient))                                                       \
    X(BASE, void, RecordEnableFog,                                                                                     \
      (int fogMode, const Tintora::FloatVal& fogStart, const Tintora::FloatVal& fogEnd,                                \
       const Tintora::FloatVal& fogDensity, const Tintora::VectorVal& fogColor, const Tintora::PropertySheet* props),  \
      (fogMode, fogStart, fogEnd, fogDensity, fogColor, props))                                                        \
    X(PURE, void, EnableFog, (const GfxFogParams& fog), (fog))                                                         \
    X(PURE, void, DisableFog, (), ())                                                                                  \
    X(PURE, VBO*, CreateVBO, (), ())                                                                                   \
    X(PURE, void, DeleteVBO, (VBO * vbo), (vbo))                                                                       \
    X(PURE, DynamicVBO&, GetDynamicVBO, (), ())                                                                        \
    X(BASE, void, BeginSkinning, (int maxSkinCount), (maxSkinCount))                                                   \
    X(BASE, bool, SkinMesh, (const SkinMeshInfo& skin, VBO* vbo), (skin, vbo))                                         \
    X(BASE, void, EndSkinning, (), ())                                                                                 \
    X(BASE, void, BeginStaticBatching, (const ChannelAssigns& channels, int topology), (channels, topology))           \
    X(BASE, void, StaticBatchMesh,                                                                                     \
      (uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices, uint32_t firstIndex, uint32_t indexCount), \
      (firstVertex, vertexCount, indices, firstIndex, indexCount))                                                     \
    X(BASE, void, EndStaticBatching, (VBO & vbo, const Matrix4x4f& matrix, int transformType, int sourceChannels),     \
      (vbo, matrix, transformType, sourceChannels))                                                                    \
    X(BASE, void, BeginDynamicBatching,                                                                                \
      (const ChannelAssigns& channels, uint32_t channelMask, size_t stride, size_t maxVertices, size_t maxIndices,     \
       int topology),                                                                                                  \
      (channels, channelMask, stride, maxVertices, maxIndices, topology))                                              \
    X(BASE, void, DynamicBatchMesh,                                                                                    \
      (const Matrix4x4f& matrix, const void* vertices, uint32_t firstVertex, uint32_t vertexCount,                     \
       const uint16_t* indices, uint32_t firstIndex, uint32_t indexCount),                                             \
      (matrix, vertices, firstVertex, vertexCount, indices, firstIndex, indexCount))                                   \
    X(BASE, void, EndDynamicBatching, (int transformType), (transformType))                                            \
    X(BASE, void, DynamicBatchSprite,                                                                                  \
      (const Matrix4x4f* matrix, const SpriteRenderData* sprite, uint32_t vertexCount, const uint16_t* indices,        \
       uint32_t indexCount, uint32_t color),                                                                           \
      (matrix, sprite, vertexCount, indices, indexCount, color))                                                       \
    X(BASE, void, AddBatchingStats, (int batchedTris, int batchedVerts, int batchedCalls),                             \
      (batchedTris, batchedVerts, batchedCalls))                                                                       \
    X(PURE, GPUSkinningInfo*, CreateGPUSkinningInfo, (), ())                                                           \
    X(PURE, void, DeleteGPUSkinningInfo, (GPUSkinningInfo * info), (info))                                             \
    X(PURE, void, SkinOnGPU, (GPUSkinningInfo * info, bool lastThisFrame), (info, lastThisFrame))                      \
    X(PURE, void, UpdateSkinSourceData,                                                                                \
      (GPUSkinningInfo * info, const void* vertData, const void* influences, bool meshChanged),                        \
      (info, vertData, influences, meshChanged))                                                                       \
    X(PURE, void, UpdateSkinBonePoses, (GPUSkinningInfo * info, int boneCount, const Matrix4x4f* poses),               \
      (info, boneCount, poses))                                                                                        \
    X(PURE, RenderSurfaceHandle, CreateRenderColorSurface,                                                             \
      (int textureID, int width, int height, int samples, int dimension, int format, uint32_t createFlags),            \
      (textureID, width, height, samples, dimension, format, createFlags))                                             \
    X(PURE, RenderSurfaceHandle, CreateRenderDepthSurface,                                                             \
      (int textureID, int width, int height, int samples, int dimension, int depthFormat, uint32_t createFlags),       \
      (textureID, width, height, samples, dimension, depthFormat, createFlags))                                        \
    X(PURE, void, DestroyRenderSurface, (RenderSurfaceHandle surface), (surface))                                      \
    X(PURE, void, SetRenderTargets,                                                                                    \
      (int count, const RenderSurfaceHandle* colorSurfaces, RenderSurfaceHandle depthSurface, int mipLevel,            \
       int cubeFace),                                                                                                  \
      (count, colorSurfaces, depthSurface, mipLevel, cubeFace))                                                        \
    X(BASE, void, SetRenderTarget,                                                                                     \
      (int count, const RenderSurfaceHandle* colorSurfaces, RenderSurfaceHandle depthSurface, int mipLevel,            \
       int cubeFace, uint32_t flags),                                                                                  \
      (count, colorSurfaces, depthSurface, mipLevel, cubeFace, flags))                                                 \
    X(PURE, void, ResolveColorSurface, (RenderSurfaceHandle source, RenderSurfaceHandle destination),                  \
      (source, destination))                                                                                           \
    X(PURE, void, DiscardContents, (RenderSurfaceHandle surface), (surface))                                           \
    X(BASE, void, MarkActiveSurfacesRestoreExpected, (), ())                                                           \
    X(BASE, void, MarkSurfaceRestoreExpected, (RenderSurfaceHandle surface), (surface))                                \
    X(BASE, void, ResolveDepthIntoTexture, (RenderSurfaceHandle colorSurface, RenderSurfaceHandle depthSurface),       \
      (colorSurface, depthSurface))                                                                                    \
    X(PURE, RenderSurfaceHandle, GetActiveRenderColorSurface, (int index), (index))                                    \
    X(PURE, RenderSurfaceHandle, GetActiveRenderDepthSurface, (), ())                                                  \
    X(BASE, RenderSurfaceHandle, GetBackBufferColorSurface, (), ())                                                    \
    X(BASE, RenderSurfaceHandle, GetBackBufferDepthSurface, (), ())                                                    \
    X(BASE, void, SetBackBufferColorSurface, (RenderSurfaceHandle surface), (surface))                                 \
    X(BASE, void, SetBackBufferDepthSurface, (RenderSurfaceHandle surface), (surface))                                 \
    X(BASE, bool, IsRenderTextureSizeSupported, (int width, int height), (width, height))                              \
    X(PURE, void, SetSurfaceFlags, (RenderSurfaceHandle surface, uint32_t flags, uint32_t keepFlags),                  \
      (surface, flags, keepFlags))                                                                                     \
    X(BASE, int, CreateTextureID, (), ())                                                                              \
    X(BASE, void, FreeTextureID, (int textureID), (textureID))                                                         \
    X(BASE, intptr_t, WrapNativeTexture, (intptr_t nativeTexture), (nativeTexture))                                    \
    X(BASE, void, RegisterNativeTexture, (int textureID, intptr_t nativeTexture), (textureID, nativeTexture))          \
    X(PURE, void, UploadTexture2D,                                                                                     \
      (int textureID, int dimension, const uint8_t* data, size_t dataSize, int width, int height, int format,          \
       int mipCount, uint32_t uploadFlags, int skipMipLevels, int usageMode, int colorSpace),                          \
      (textureID, dimension, data, dataSize, width, height, format, mipCount, uploadFlags, skipMipLevels, usageMode,   \
       colorSpace))                                                                                                    \
    X(PURE, void, UploadTextureSubData2D,                                                                              \
      (int textureID, const uint8_t* data, size_t dataSize, int mipLevel, int x, int y, int width, int height,         \
       int format),                                                                                                    \
      (textureID, data, dataSize, mipLevel, x, y, width, height, format))                                              \
    X(BASE, void, UpdateStreamingTexture2D,                                                                            \
      (int textureID, const uint8_t* image, size_t imageSize, int width, int height, int format,                       \
       const RectInt* regions, int regionCount),                                                                       \
      (textureID, image, imageSize, width, height, format, regions, regionCount))                                      \
    X(PURE, void, UploadTextureCube,                                                                                   \
      (int textureID, const uint8_t* data, size_t dataSize, int faceDataSize, int size, int format, int mipCount,      \
       uint32_t uploadFlags, int colorSpace),                                                                          \
      (textureID, data, dataSize, faceDataSize, size, format, mipCount, uploadFlags, colorSpace))                      \
    X(PURE, void, UploadTexture3D,                                                                                     \
      (int textureID, const uint8_t* data, size_t dataSize, int width, int height, int depth, int format,              \
       int mipCount, uint32_t uploadFlags),                                                                            \
      (textureID, data, dataSize, width, height, depth, format, mipCount, uploadFlags))                                \
    X(PURE, void, DeleteTexture, (int textureID), (textureID))                                                         \
    X(BASE, uint64_t, ReservedPairQuery, (uint64_t handle, int a, int b, int c, int d, int e),                         \
      (handle, a, b, c, d, e))                                                                                         \
    X(BASE, void, ReservedDataUpload,                                                                                  \
      (uint64_t handle, int a, int b, int c, const void* data, size_t dataSize, int e),                                \
      (handle, a, b, c, data, dataSize, e))                                                                            \
    X(PURE, int, GetPresentMode, (), ())                                                                               \
    X(PURE, void, BeginFrame, (), ())                                                                                  \
    X(PURE, void, EndFrame, (), ())                                                                                    \
    X(PURE, void, PresentToScreen, (), ())                                                                             \
    X(BASE, void, PresentFrame, (const void* presentRecord), (presentRecord))                                          \
    X(PURE, bool, IsValidState, (), ())                                                                                \
    X(BASE, bool, HandleInvalidState, (), ())                                                                          \
    X(BASE, void, ReservedDirectCall, (), ())                                                                          \
    X(PURE, void, FinishRendering, (), ())                                                                             \
    X(BASE, GfxCPUFence, InsertCPUFence, (), ())                                                                       \
    X(BASE, GfxCPUFence, GetNextCPUFence, (), ())                                                                      \
    X(BASE, void, WaitOnCPUFence, (GfxCPUFence fence), (fence))                                                        \
    X(BASE, void, AcquireThreadOwnership, (), ())                                                                      \
    X(BASE, void, ReleaseThreadOwnership, (), ())                                                                      \
    X(BASE, void, ImmediateShape, (int shape, float x, float y, float z, float size), (shape, x, y, z, size))          \
    X(PURE, void, ImmediateVertex, (float x, float y, float z), (x, y, z))                                             \
    X(PURE, void, ImmediateNormal, (float x, float y, float z), (x, y, z))                                             \
    X(PURE, void, ImmediateColor, (float r, float g, float b, float a), (r, g, b, a))                                  \
    X(PURE, void, ImmediateTexCoordAll, (float x, float y, float z), (x, y, z))                                        \
    X(PURE, void, ImmediateTexCoord, (int unit, float x, float y, float z), (unit, x, y, z))                           \
    X(PURE, void, ImmediateBegin, (int topology), (topology))                                                          \
    X(PURE, void, ImmediateEnd, (), ())                                                                                \
    X(PURE, bool, CaptureScreenshot, (int left, int bottom, int width, int height, uint8_t* rgba32),                   \
      (left, bottom, width, height, rgba32))                                                                           \
    X(PURE, bool, ReadbackImage,                                                                                       \
      (ImageReference & image, int left, int bottom, int width, int height, int destX, int destY),                     \
      (image, left, bottom, width, height, destX, destY))                                                              \
    X(PURE, void, GrabIntoRenderTexture,                                                                               \
      (RenderSurfaceHandle colorSurface, RenderSurfaceHandle depthSurface, int x, int y, int width, int height),       \
      (colorSurface, depthSurface, x, y, width, height))                                                               \
    X(PURE, void, BeforeDrawCall, (bool immediateMode), (immediateMode))                                               \
    X(BASE, void, ReservedHook, (), ())                                                                                \
    X(PURE, bool, IsPositionRequiredForTexGenUnit, (int unit), (unit))                                                 \
    X(PURE, bool, IsNormalRequiredForTexGenUnit, (int unit), (unit))                                                   \
    X(PURE, bool, IsPositionRequiredForTexGen, (), ())                                                                 \
    X(PURE, bool, IsNormalRequiredForTexGen, (), ())                                                                   \
    X(BASE, void, ReservedSyncCall, (uint64_t value), (value))                                                         \
    X(BASE, void, ResetFrameStats, (), ())                                                                             \
    X(BASE, void, BeginFrameStats, (), ())                                                                             \
    X(BASE, void, EndFrameStats, (), ())                                                                               \
    X(BASE, void, SaveStats, (), ())                                                                                   \
    X(BASE, void, RestoreStats, (), ())                                                                                \
    X(BASE, void, SynchronizeStats, (), ())                                                                            \
    X(BASE, int, GetCurrentTargetWidth, (), ())                                                                        \
    X(BASE, int, GetCurrentTargetHeight, (), ())                                                                       \
    X(BASE, void, ReservedHook2, (), ())                                                                               \
    X(BASE, void, ReservedHook3, (), ())                                                                               \
    X(PURE, void, ReloadResources, (), ())                                                                             \
    X(BASE, int, GetDefaultRenderTextureFormat, (), ())                                                                \
    X(BASE, int, GetDefaultHDRRenderTextureFormat, (), ())                                                             \
    X(BASE, void*, GetNativeDevicePointer, (), ())                                                                     \
    X(BASE, void*, GetNativeTexturePointer, (int textureID), (textureID))                                              \
    X(BASE, uint32_t, GetNativeTextureID, (int textureID), (textureID))                                                \
    X(BASE, void, IssuePluginEvent, (int eventID), (eventID))                                                          \
    X(BASE, ComputeBufferID, CreateComputeBufferID, (), ())                                                            \
    X(BASE, void, FreeComputeBufferID, (ComputeBufferID id), (id))                                                     \
    X(BASE, void, SetComputeBufferData, (ComputeBufferID id, const void* data, size_t size), (id, data, size))         \
    X(BASE, void, GetComputeBufferData, (ComputeBufferID id, void* destination, size_t size), (id, destination, size)) \
    X(BASE, void, CopyComputeBufferCount, (ComputeBufferID source, ComputeBufferID destination, uint32_t offset),      \
      (source, destination, offset))                                                                                   \
    X(BASE, void, SetRandomWriteTargetTexture, (int index, int textureID), (index, textureID))                         \
    X(BASE, void, SetRandomWriteTargetBuffer, (int index, ComputeBufferID id), (index, id))                            \
    X(BASE, void, ClearRandomWriteTargets, (), ())                                                                     \
    X(BASE, ComputeProgramHandle, CreateComputeProgram, (const uint8_t* code, size_t codeSize), (code, codeSize))      \
    X(BASE, void, DestroyComputeProgram, (ComputeProgramHandle & program), (program))                                  \
    X(BASE, void, CreateComputeConstantBuffers, (int count, const uint32_t* sizes, ConstantBufferHandle* outBuffers),  \
      (count, sizes, outBuffers))                                                                                      \
    X(BASE, void, DestroyComputeConstantBuffers, (int count, ConstantBufferHandle* buffers), (count, buffers))         \
    X(BASE, void, CreateComputeBuffer, (ComputeBufferID id, size_t count, size_t stride, uint32_t flags),              \
      (id, count, stride, flags))                                                                                      \
    X(BASE, void, DestroyComputeBuffer, (ComputeBufferID id), (id))                                                    \
    X(BASE, void, UpdateComputeConstantBuffers,                                                                        \
      (int count, ConstantBufferHandle* buffers, uint32_t bindMask, const uint32_t* sizes, const uint8_t* data,        \
       uint32_t dirtyMask),                                                                                            \
      (count, buffers, bindMask, sizes, data, dirtyMask))                                                              \
    X(BASE, void, UpdateComputeConstantBuffers,                                                                        \
      (int count, ConstantBufferHandle* buffers, uint32_t bindMask, size_t dataSize, const uint8_t* data,              \
       const int* offsets, const int* sizes, const int* bindPoints),                                                   \
      (count, buffers, bindMask, dataSize, data, offsets, sizes, bindPoints))                                          \
    X(BASE, void, UpdateComputeResources,                                                                              \
      (int textureCount, const int* textures, const int* samplers, int bufferCount, const ComputeBufferID* buffers,    \
       const int* bindPoints),                                                                                         \
      (textureCount, textures, samplers, bufferCount, buffers, bindPoints))                                            \
    X(BASE, void, UpdateComputeResources,                                                                              \
      (int textureCount, const uint64_t* textures, const int* textureBindPoints, int samplerCount,                     \
       const uint32_t* samplers, int bufferCount, const uint64_t* buffers, const int* bufferBindPoints,                \
       int targetCount, const uint64_t* targetTextures, const uint64_t* targetBuffers, const int* targetBindPoints),   \
      (textureCount, textures, textureBindPoints, samplerCount, samplers, bufferCount, buffers, bufferBindPoints,      \
       targetCount, targetTextures, targetBuffers, targetBindPoints))                                                  \
    X(BASE, void, DispatchComputeProgram, (ComputeProgramHandle & program, int x, int y, int z), (program, x, y, z))   \
    X(BASE, void, DrawProcedural, (int topology, int vertexCount, int instanceCount),                                  \
      (topology, vertexCount, instanceCount))                                                                          \
    X(BASE, void, DrawProceduralIndirect, (int topology, ComputeBufferID buffer, uint32_t offset),                     \
      (topology, buffer, offset))                                                                                      \
    X(BASE, void, SetStereoTarget, (int eye), (eye))                                                                   \
    X(BASE, int, ReservedQuery, (), ())                                                                                \
    X(BASE, int, ApplyCameraTargetHint, (int value), (value))

// The six operations GfxThreadableDevice adds after the list above.
#define MORVA_GFX_THREADABLE_OPERATIONS(X)                                                                     \
    X(BASE, void, OnDeviceCreated, (bool calledOnRenderThread), (calledOnRenderThread))                        \
    X(PURE, bool, IsCombineModeSupported, (uint32_t combiner), (combiner))                                     \
    X(PURE, void, SetTextureCombinersThreadable,                                                               \
      (TextureCombinersHandle * combiners, const Tintora::TexEnvData* texEnvData, const float* texColors),     \
      (combiners, texEnvData, texColors))                                                                      \
    X(PURE, void, SetShadersThreadable,                                                                        \
      (const ChannelAssigns* channels, GpuProgram* const* programs, const GpuProgramParameters* const* params, \
       const uint8_t* const* paramsBuffer),                                                                    \
      (channels, programs, params, paramsBuffer))                                                              \
    X(BASE, void, CreateShaderParameters, (SubProgram * program, int fogMode), (program, fogMode))             \
    X(PURE, void, RegisterNativeTextureOnDevice, (int textureID, intptr_t nativeTexture), (textureID, nativeTexture))

// Counts: 181 operations after the two destructors; six more on threadable devices.
