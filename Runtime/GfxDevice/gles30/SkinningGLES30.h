#pragma once
// GPU skinning on the OpenGL ES 3.0 device by transform feedback. Each skinned mesh owns a
// TransformFeedbackSkinningInfo: its source vertices interleaved with bone weights and indices in a
// GL buffer, the bone matrices uploaded by one of three methods (plain uniforms, a uniform buffer or
// a float texture), and a generated "#version 300 es" vertex shader run over the vertices as points
// with rasterisation discarded, capturing the skinned position, normal and tangent straight into
// stream 0 of the mesh's GLES3VBO. Skins are queued and run in one batch ordered by program.
// GL thread only; the program cache and the queue are process-wide.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GPUSkinningInfo.h"

class DataBufferGLES30;
struct SkinningProgramGLES30;

// How bone matrices reach the skinning shader.
class TFMethod {
  public:
    enum Kind { kUniforms = 0, kUniformBuffer = 1, kTexture = 2 };
    explicit TFMethod(int kind) : m_Kind(kind) {}
    virtual ~TFMethod() {}
    TFMethod(const TFMethod&) = delete;
    TFMethod& operator=(const TFMethod&) = delete;

    // Room for floatCount floats of bone rows (12 per bone).
    virtual float* Prepare(int floatCount) = 0;
    virtual void Commit() = 0;
    virtual void BindForDraw(int location) = 0;
    virtual void AfterDraw() = 0;
    virtual bool IsSupported(int boneCount) const = 0;
    int GetKind() const { return m_Kind; }

  private:
    int m_Kind;
};

class UniformTFMethod : public TFMethod {
  public:
    UniformTFMethod() : TFMethod(kUniforms) {}
    float* Prepare(int floatCount) override;
    void Commit() override {}
    void BindForDraw(int location) override;
    void AfterDraw() override {}
    bool IsSupported(int boneCount) const override;

  private:
    std::vector<float> m_Data;
};

class UniformBufferTFMethod : public TFMethod {
  public:
    UniformBufferTFMethod() : TFMethod(kUniformBuffer) {}
    ~UniformBufferTFMethod() override;
    float* Prepare(int floatCount) override;
    void Commit() override;
    void BindForDraw(int location) override;
    void AfterDraw() override;
    bool IsSupported(int boneCount) const override;
    DataBufferGLES30* GetBuffer() const { return m_Buffer; }

  private:
    DataBufferGLES30* m_Buffer = nullptr;
    int64_t m_ByteSize = 0;
    bool m_Mapped = false;
};

class TextureTFMethod : public TFMethod {
  public:
    TextureTFMethod();
    ~TextureTFMethod() override;
    float* Prepare(int floatCount) override;
    void Commit() override;
    void BindForDraw(int location) override;
    void AfterDraw() override;
    bool IsSupported(int boneCount) const override;
    int GetCurrent() const { return m_Current; }
    uint32_t GetTexture(int index) const { return m_Textures[index]; }

  private:
    uint32_t m_Textures[3] = {};
    int m_Current = 0;
    int64_t m_Rows = 0;
    int64_t m_AllocatedRows[3] = {};
};

class TransformFeedbackSkinningInfo : public GPUSkinningInfo {
  public:
    TransformFeedbackSkinningInfo();
    ~TransformFeedbackSkinningInfo() override;

    void UpdateSourceData(const void* vertices, const void* influences, bool dirty) override;
    void UpdateSourceBones(int boneCount, const Matrix4x4f* matrices) override;
    void SkinOnGPU(bool flush) override;

    // False when the skinning program could not be built: such an info is never queued or drawn,
    // and its renderer skins on the CPU instead.
    bool HasProgram() const { return m_Program != nullptr; }
    uint32_t GetSourceBuffer() const { return m_SourceBuffer; }
    int GetSourceBufferSize() const { return m_SourceBufferSize; }
    int GetBoneCount() const { return m_BoneCount; }
    uint32_t GetVertexArray() const { return m_VertexArray; }
    uint32_t GetTransformFeedback() const { return m_TransformFeedback; }
    TFMethod* GetMethod() const { return m_Method; }
    uint32_t GetProgramName() const;
    // 32-bit words per source vertex: the vertex, then 1, 4 or 8 words of bone data.
    int GetSourceWords() const;

    // Runs one queued skin (rasterisation is already off).
    void DrawSkinning();
    // The device's programs went: the info forgets its program and vertex array.
    void ForgetProgram();
    // The context was lost: every name of the info died with it; the next update makes them again.
    void ForgetObjectsAfterContextLoss();

  private:
    void EnsureProgramAndVertexArray();
    void ChooseMethod();

    uint32_t m_SourceBuffer = 0;
    int32_t m_SourceBufferSize = 0;
    TFMethod* m_Method = nullptr;
    int32_t m_BoneCount = 0;
    uint32_t m_VertexArray = 0;
    uint32_t m_TransformFeedback = 0;
    const SkinningProgramGLES30* m_Program = nullptr;
    // The layout the vertex array was built for (channels, bones per vertex, stride).
    uint64_t m_VertexArrayLayout = 0;
};

// Runs every queued skin in program order with rasterisation off, then empties the queue.
void FlushPendingSkinning();
// Queued skins not yet run.
size_t GetPendingSkinningCount();
// Deletes every cached skinning program and the shared fragment shader (the device's end).
void ReleaseSkinningPrograms();
// After a lost context, before anything is made in the new one: the programs and every info's objects are forgotten.
void ForgetSkinningAfterContextLoss();
size_t GetSkinningProgramCount();
// The vertex shader text for the key (exposed for tests of the generated source).
std::string BuildSkinningVertexShaderGLES30(uint32_t channelMap, int bonesPerVertex, int methodKind, int boneCount);
