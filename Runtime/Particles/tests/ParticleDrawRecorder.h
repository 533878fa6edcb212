#pragma once
// A headless device whose dynamic buffer keeps every chunk it lends (bytes, counts, topology and the view
// matrix at its draw), for the particle, trail and line renderer cases.

#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Particles/ParticleGeometry.h"

namespace particletest {

// A dynamic buffer that keeps every chunk it lends, with the view matrix at each draw.
class ParticleChunkRecorder final : public DynamicVBO {
  public:
    struct Chunk {
        uint32_t mask = 0, vertices = 0, indices = 0, writtenVertices = 0, writtenIndices = 0;
        int mode = 0;
        bool drawn = false;
        Matrix4x4f viewAtDraw;
        Matrix4x4f worldAtDraw;
        std::vector<uint8_t> bytes;
        std::vector<uint16_t> indexValues;
    };
    bool GetChunk(uint32_t mask, uint32_t maxVertices, uint32_t maxIndices, int mode, void** outVertices,
                  void** outIndices) override {
        if (refuseFrom >= 0 && int(chunks.size()) >= refuseFrom) return false;
        Chunk chunk;
        chunk.mask = mask;
        chunk.vertices = maxVertices;
        chunk.indices = maxIndices;
        chunk.mode = mode;
        chunk.bytes.assign(size_t(GetDefaultVertexStride(mask)) * maxVertices, 0);
        chunk.indexValues.assign(maxIndices, 0);
        chunks.push_back(std::move(chunk));
        *outVertices = chunks.back().bytes.data();
        *outIndices = chunks.back().indexValues.data();
        return true;
    }
    void ReleaseChunk(uint32_t vertices, uint32_t indices) override {
        chunks.back().writtenVertices = vertices;
        chunks.back().writtenIndices = indices;
    }
    void DrawChunk(const ChannelAssigns&) override {
        chunks.back().drawn = true;
        chunks.back().viewAtDraw = Matrix4x4f(GetGfxDevice().GetViewMatrix());
        chunks.back().worldAtDraw = Matrix4x4f(GetGfxDevice().GetWorldMatrix());
    }
    const Morva::ParticleVertex* Quads(size_t chunk) const {
        return reinterpret_cast<const Morva::ParticleVertex*>(chunks[chunk].bytes.data());
    }
    std::vector<Chunk> chunks;
    int refuseFrom = -1;
};

class ParticleRecordingDevice final : public NullGfxDevice {
  public:
    DynamicVBO& GetDynamicVBO() override { return recorder; }
    ParticleChunkRecorder recorder;
};

}  // namespace particletest
