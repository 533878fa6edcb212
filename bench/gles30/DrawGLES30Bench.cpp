// The ES 3 device drawing on Mesa: (1) one small draw through the dynamic buffer with the device's
// draw preparation (fixed-function program, matrices) against the raw GL calls of the same draw with
// a program of its own (goal: at least 0.8 of raw GL's rate); (2) a frame of 500 small quads
// dynamically batched into one draw against the same quads drawn one by one through the device
// (goal: batched frame time at most 0.3 of the one-by-one frame).
#include <benchmark/benchmark.h>

#include <cstring>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"
#include "Runtime/GfxDevice/gles30/GfxDeviceGLES30.h"
#include "bench/RawGLProgram.h"
#include "platform/ios/MainGLContext.h"

namespace {

// Two pairs of benchmarks draw small red quads through one shared device, set up once with a
// projection in pixels of a 64 x 64 viewport. The submission pair times single draws and drains
// the GPU only after its loop; the frame pair puts glFinish and the device's EndFrame inside the
// loop, so whole frames are timed. Device draws without batching take a chunk, fill it, release it
// and then draw it. Raw GL changes state the device tracks, so that case must invalidate the
// device's state before it returns.
struct DrawBenchES3 {
    GfxDeviceGLES30* device = nullptr;
    ChannelAssigns channels;
    GLuint rawProgram = 0;
    // -1 is what glGetUniformLocation returns for a name it can't find, and glUniform calls ignore
    // that location.
    GLint rawMatrix = -1;

    DrawBenchES3() {
        if (!ios::StartMainGLContext(3, 64, 64) || !LoadGles3EntryPoints()) return;
        SetGLExtensionTextProvider(nullptr);
        InitGLES3Caps(GetGraphicsCaps());
        device = new GfxDeviceGLES30();
        SetGfxDevice(device);
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        device->SetBlendState(device->CreateBlendState(GfxBlendState()), 0.0f);
        GfxDepthState depth;
        depth.depthFunc = 8;
        // All quads lie at z 0; with depth writes off, none leaves a depth for later quads or
        // iterations to be tested against.
        depth.depthWrite = false;
        device->SetDepthState(device->CreateDepthState(depth));
        device->SetRasterState(device->CreateRasterState(GfxRasterState()));
        float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // Column-major, with the translation in the last four values: x becomes x * 2 / 64 - 1, so
        // pixel 0 maps to -1, 32 to 0 and 64 to 1.
        float ortho[16] = {2.0f / 64, 0, 0, 0, 0, 2.0f / 64, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
        device->SetProjectionMatrix(ortho);
        device->SetViewMatrix(identity);
        const float red[4] = {1, 0, 0, 1};
        device->SetColor(red);
        device->SetViewport(0, 0, 64, 64);
        rawProgram = MakeRawProgram();
        rawMatrix = glGetUniformLocation(rawProgram, "mvp");
    }

    static GLuint MakeRawProgram() {
        const char* vs = "#version 300 es\nin vec4 p;\nuniform mat4 mvp;\nvoid main() { gl_Position = mvp * p; }\n";
        const char* fs = "#version 300 es\nout lowp vec4 c;\nvoid main() { c = vec4(1.0, 0.0, 0.0, 1.0); }\n";
        GLuint program = LinkRawBenchProgram(vs, fs, {"p"});
        return program;
    }
};

DrawBenchES3& BenchDrawES3() {
    static DrawBenchES3 setup;
    return setup;
}

// A 2 x 2 pixel quad as two triangles, moved to the cell of index i.
void WriteQuadES3Bench(float* out, int i) {
    // The grid has 32 x 32 cells, two units apart: i = 35 gives x = 6, y = 2, and i = 1024 is back
    // at the origin. The corners span one unit, so neighbours never touch.
    float x = float(i % 32) * 2.0f, y = float((i / 32) % 32) * 2.0f;
    const float corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 6; ++k) {
        out[k * 3 + 0] = x + corners[k][0];
        out[k * 3 + 1] = y + corners[k][1];
        out[k * 3 + 2] = 0.0f;
    }
}

void DrawOneChunkES3Bench(GfxDeviceGLES30& device, const ChannelAssigns& channels, int i) {
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    if (!vbo.GetChunk(1, 6, 0, kDrawTriangleStrip, &vertices, nullptr)) return;
    WriteQuadES3Bench(static_cast<float*>(vertices), i);
    // The counts actually written, six vertices and no indices, are handed back before the chunk
    // is drawn.
    vbo.ReleaseChunk(6, 0);
    vbo.DrawChunk(channels);
}

void BM_ES3DeviceDrawSubmission(benchmark::State& state) {
    DrawBenchES3& s = BenchDrawES3();
    if (s.device == nullptr) return state.SkipWithError("no GL context");
    int i = 0;
    for (auto _ : state) DrawOneChunkES3Bench(*s.device, s.channels, i++);
    // Timing has stopped by now; this drains the queued draws so that they don't run into the next
    // benchmark.
    glFinish();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ES3DeviceDrawSubmission);

void BM_ES3RawGLDrawSubmission(benchmark::State& state) {
    DrawBenchES3& s = BenchDrawES3();
    if (s.device == nullptr) return state.SkipWithError("no GL context");
    float ortho[16] = {2.0f / 64, 0, 0, 0, 0, 2.0f / 64, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    float vertices[18];
    // With no array buffer bound, glVertexAttribPointer takes its last argument as an address in
    // client memory; with one bound it would be an offset.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    int i = 0;
    for (auto _ : state) {
        WriteQuadES3Bench(vertices, i++);
        glUseProgram(s.rawProgram);
        glUniformMatrix4fv(s.rawMatrix, 1, GL_FALSE, ortho);
        // Three floats feed a vec4 input, and GL fills w with 1, which the matrix's translation
        // needs.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, vertices);
        glEnableVertexAttribArray(0);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    glFinish();
    // Attribute 0 still points at the local vertices array, which is gone after the return, so no
    // later draw may read through it.
    glDisableVertexAttribArray(0);
    s.device->InvalidateState();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ES3RawGLDrawSubmission);

constexpr int kBatchBenchMeshes = 500;

// data.buffer points into this object's own positions, so a copy would still refer to the
// original's array. Keep the object alive and in place while data is in use.
struct QuadMeshES3Bench {
    float positions[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    VertexBufferData data;
    QuadMeshES3Bench() {
        data.channels[kShaderChannelVertex].dimension = 3;
        data.streams[0].channelMask = 1;
        data.streams[0].stride = 12;
        data.buffer = reinterpret_cast<uint8_t*>(positions);
        data.bufferSize = sizeof(positions);
        data.vertexCount = 4;
    }
};

void BM_ES3FrameOf500MeshesBatched(benchmark::State& state) {
    DrawBenchES3& s = BenchDrawES3();
    if (s.device == nullptr) return state.SkipWithError("no GL context");
    QuadMeshES3Bench mesh;
    for (auto _ : state) {
        // Room for 2000 vertices and 3000 indices; the mask 1 and stride 12 match the mesh's
        // stream.
        s.device->BeginDynamicBatching(s.channels, 1, 12, 4 * kBatchBenchMeshes, 6 * kBatchBenchMeshes, 0);
        for (int i = 0; i < kBatchBenchMeshes; ++i) {
            Matrix4x4f m;
            m.SetTranslate(Vector3f(float(i % 32) * 2.0f, float((i / 32) % 32) * 2.0f, 0.0f));
            // The placement is passed with the mesh instead of being set as the device's world
            // matrix, so meshes at different places can share one draw.
            s.device->DynamicBatchMesh(m, &mesh.data, 0, 4, mesh.indices, 0, 6);
        }
        s.device->EndDynamicBatching(0);
        // Waiting inside the loop makes the frame time include the drawing itself, not just its
        // submission.
        glFinish();
        // The frame's end lets the buffer pool hand this frame's chunk buffers out again.
        s.device->EndFrame();
    }
    state.SetItemsProcessed(state.iterations() * kBatchBenchMeshes);
}
BENCHMARK(BM_ES3FrameOf500MeshesBatched);

void BM_ES3FrameOf500MeshesOneByOne(benchmark::State& state) {
    DrawBenchES3& s = BenchDrawES3();
    if (s.device == nullptr) return state.SkipWithError("no GL context");
    QuadMeshES3Bench mesh;
    for (auto _ : state) {
        for (int i = 0; i < kBatchBenchMeshes; ++i) {
            Matrix4x4f m;
            m.SetTranslate(Vector3f(float(i % 32) * 2.0f, float((i / 32) % 32) * 2.0f, 0.0f));
            s.device->SetWorldMatrix(m.GetPtr());
            DynamicVBO& vbo = s.device->GetDynamicVBO();
            void* vertices = nullptr;
            void* indices = nullptr;
            if (!vbo.GetChunk(1, 4, 6, kDrawIndexedTriangles, &vertices, &indices)) continue;
            // The positions are copied unmoved, 48 bytes for four vertices; the world matrix set
            // above places the quad.
            std::memcpy(vertices, mesh.positions, sizeof(mesh.positions));
            std::memcpy(indices, mesh.indices, sizeof(mesh.indices));
            vbo.ReleaseChunk(4, 6);
            vbo.DrawChunk(s.channels);
        }
        glFinish();
        s.device->EndFrame();
    }
    // Both frame cases count 500 items a frame, so their item rates compare directly.
    state.SetItemsProcessed(state.iterations() * kBatchBenchMeshes);
}
BENCHMARK(BM_ES3FrameOf500MeshesOneByOne);

}  // namespace
