#pragma once
// GPU program objects, the kinds of program text recognised by their prefixes, the creation output
// record, and the parameter list that says which property values a program reads.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"

class ShaderErrors;
struct GfxPatchLists;

// The property IDs a pass's programs read (sorted, without duplicates) and the bytes of their values.
struct GpuProgramUsedNames {
    std::vector<int> names;
    int byteCount = 0;
    // True when the ID was new.
    bool Insert(int id);
};

class GpuProgram {
  public:
    GpuProgram() = default;
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;
    virtual ~GpuProgram();
    virtual void ApplyGpuProgram(const GpuProgramParameters& params, const uint8_t* buffer) = 0;
    virtual bool IsSupported() const { return !m_NotSupported; }

    int GetStageKind() const { return m_StageKind; }
    int GetFamily() const { return m_Family; }

  protected:
    int32_t m_StageKind = -1;
    bool m_NotSupported = false;
    bool m_SecondFlag = false;
    int32_t m_Family = 0;
};

class GpuProgramGL : public GpuProgram {
  public:
    ~GpuProgramGL() override;

  protected:
    std::string m_SourceText;
    uint64_t m_Words[2] = {0, 0};
};

// Program text kinds, in the order the prefixes are tested.
enum GpuProgramTextKind {
    kGpuProgramTextDesktopGL,
    kGpuProgramTextGLES3,
    kGpuProgramTextGLES2,
    kGpuProgramTextATIfs,
    kGpuProgramTextDirect3D,
    kGpuProgramTextOtherPlatform,
    kGpuProgramTextMetal,
    kGpuProgramTextUnknown,
};
GpuProgramTextKind GetGpuProgramTextKind(const char* text);

struct CreateGpuProgramOutput {
    CreateGpuProgramOutput() = default;
    CreateGpuProgramOutput(const CreateGpuProgramOutput&) = delete;
    CreateGpuProgramOutput& operator=(const CreateGpuProgramOutput&) = delete;
    ~CreateGpuProgramOutput();

    int32_t perFogModeParameters = 0;
    GpuProgramParameters* parameters = nullptr;
    ShaderErrors* errors = nullptr;
    ChannelAssigns* channels = nullptr;
    GpuProgramUsedNames* usedNames = nullptr;  // owned by the caller
};
GpuProgramParameters& GetOrCreateParameters(CreateGpuProgramOutput& output);
ChannelAssigns& GetOrCreateChannels(CreateGpuProgramOutput& output);
ShaderErrors& GetOrCreateErrors(CreateGpuProgramOutput& output);

// The program back ends register their constructors (the text after the prefix for OpenGL ES, the whole
// text for Metal); a kind without one is refused as on a renderer that cannot run it.
typedef GpuProgram* (*GpuProgramConstructor)(const char* text, CreateGpuProgramOutput& output);
void RegisterGpuProgramConstructor(GpuProgramTextKind kind, GpuProgramConstructor constructor);
// The program for the text on the renderer, or null (see the kind table).
GpuProgram* CreateGpuProgramFromText(const char* text, CreateGpuProgramOutput& output, int renderer);
// Whether the global device's renderer accepts the text (renderer 4 accepts every text).
bool IsProgramTextSupported(const char* text);

struct ValueParameter {
    int32_t name;
    int32_t gpuIndex;
    int32_t arraySize;
    int32_t type;
    uint8_t rows;
    uint8_t cols;
};
struct TextureParameter {
    int32_t name;
    int32_t index;
    int32_t samplerIndex;
    int32_t dim;
};
struct BufferParameter {
    int32_t name;
    int32_t index;
};

class GpuProgramParameters {
  public:
    struct NameIndexEntry {
        int32_t name;
        int16_t cbIndex;  // -1 the main list
        uint16_t position;
    };
    struct ConstantBuffer {
        int32_t name;
        std::vector<ValueParameter> values;
        int32_t size;
        int32_t bindPoint = -1;
    };
    enum Status { kStatusNew = 0, kStatusChanged = 1, kStatusReady = 2 };

    GpuProgramParameters();

    void AddVectorParam(int gpuIndex, int type, int dimension, const char* name, int cbIndex,
                        GpuProgramUsedNames* usedNames);
    void AddMatrixParam(int gpuIndex, int type, const char* name, int rows, int cols, int cbIndex,
                        GpuProgramUsedNames* usedNames);
    void AddTextureParam(int index, int samplerIndex, const char* name, int dimension, GpuProgramUsedNames* usedNames);
    void AddBufferParam(int index, const char* name, GpuProgramUsedNames* usedNames);
    int AddConstantBuffer(const char* name, int size);
    void SetConstantBufferBindPoint(int index, int bindPoint) {
        if (index >= 0 && size_t(index) < m_ConstantBuffers.size())
            m_ConstantBuffers[size_t(index)].bindPoint = bindPoint;
    }

    void MakeReady();
    // After the program was linked again: every value (by name) and built-in takes the location the new link gave
    // it, -1 for one it no longer has. Both sets are ready. The stamp says which link the locations are of.
    void TakeLocationsOf(const GpuProgramParameters& relinked);
    uint32_t GetLocationsStamp() const { return m_LocationsStamp; }
    void SetLocationsStamp(uint32_t stamp) { m_LocationsStamp = stamp; }
    void EnsureReady() {
        if (m_Status == kStatusChanged) MakeReady();
    }
    const ValueParameter* FindValueParam(int name, int* outCBIndex = nullptr) const;
    const TextureParameter* FindTextureParam(int name, int dimension) const;

    const std::vector<ValueParameter>& GetValueParams() const { return m_Values; }
    const std::vector<TextureParameter>& GetTextureParams() const { return m_Textures; }
    const std::vector<BufferParameter>& GetBufferParams() const { return m_Buffers; }
    const std::vector<ConstantBuffer>& GetConstantBuffers() const { return m_ConstantBuffers; }
    const BuiltinShaderParamIndices& GetBuiltinParams() const { return m_BuiltinParams; }
    int GetValuesSize() const { return m_ValuesSize; }
    int GetStatus() const { return m_Status; }

  private:
    std::vector<ValueParameter>& ValueList(int cbIndex);
    std::vector<ValueParameter> m_Values;
    std::vector<NameIndexEntry> m_NameIndex;
    std::vector<TextureParameter> m_Textures;
    std::vector<BufferParameter> m_Buffers;
    std::vector<ConstantBuffer> m_ConstantBuffers;
    BuiltinShaderParamIndices m_BuiltinParams;
    int32_t m_ValuesSize = 0;
    int32_t m_Status = kStatusNew;
    uint32_t m_LocationsStamp = 0;
};

// Writes the values the parameters read from the sheet (with fallback) into buffer, in the layout whose
// size GetValuesSize reports: 16 bytes per vector, a count and up to 16 floats per matrix, 88 bytes per
// texture, 8 per buffer. With patch lists (a display list being recorded), every value that comes from the
// global sheet, a built-in or a default is noted at its byte offset from start (null: buffer). Returns the
// end of the written bytes; missingTexture (may be null) is set when a texture fell back to the default.
uint8_t* PrepareValues(GpuProgramParameters& params, const Tintora::PropertySheet* sheet, uint8_t* buffer,
                       const uint8_t* start = nullptr, GfxPatchLists* patches = nullptr,
                       bool* missingTexture = nullptr);
