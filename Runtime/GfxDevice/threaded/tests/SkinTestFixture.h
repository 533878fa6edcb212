#pragma once
// Three positions in a buffer whose stream 0 a device can map (or not), and skins that move vertex 1 by
// bone 1 and the others by bone 0: the skinning tests of the threaded client and of the ES 3 device.

#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Meshes/SkinMeshInfo.h"

namespace skintest {

struct SkinFixture {
    float positions[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    int32_t bones[3] = {0, 1, 0};

    VBO* MakeBuffer(GfxDevice& device, int streamMode) {
        VertexBufferData data;
        data.channels[kShaderChannelVertex].dimension = 3;
        data.streams[0].channelMask = 1;
        data.streams[0].stride = 12;
        data.buffer = reinterpret_cast<uint8_t*>(positions);
        data.bufferSize = sizeof(positions);
        data.vertexCount = 3;
        VBO* vbo = device.CreateVBO();
        vbo->SetVertexStreamMode(0, streamMode);
        vbo->UpdateVertexData(data);
        return vbo;
    }
    // Bone 0 moves by moveX along x, bone 1 by moveY along y. A skin whose poses could not be allocated
    // fails the test and has none (check poseMatrices before skinning where that matters).
    SkinMeshInfo MakeSkin(float moveX, float moveY) {
        SkinMeshInfo skin;
        skin.bonesPerVertex = 1;
        skin.skin = bones;
        skin.boneCount = 2;
        skin.sourceVertices = positions;
        skin.sourceStride = skin.outputStride = 12;
        skin.vertexCount = 3;
        const bool allocated = skin.Allocate();
        EXPECT_TRUE(allocated);
        if (!allocated) return skin;
        skin.poseMatrices[0].SetTranslate(Vector3f(moveX, 0, 0));
        skin.poseMatrices[1].SetTranslate(Vector3f(0, moveY, 0));
        return skin;
    }
};

}  // namespace skintest
