#pragma once
// Programs and their keyword variants: a Tintora::Program holds the compiled variants of one program
// kind of a pass, chooses one per keyword set by score and remembers the choice; a SubProgram owns the
// device's GPU program, its parameter sets (one per fog mode) and the vertex channels it reads.

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/ThreadSharedObject.h"

class GpuProgram;
class GpuProgramParameters;
class ShaderErrors;
struct GpuProgramUsedNames;

namespace Tintora {
struct ParserSubProgram;
class PropertySheet;
}  // namespace Tintora

// The device interface names sub-programs at global scope; the shader code knows them as Tintora::SubProgram.
class SubProgram {
  public:
    enum { kFogModeCount = 4 };
    // Asks the device for the GPU program of the text; messages of the creation go to errors, the
    // properties the parameters read to usedNames (both may be null).
    SubProgram(const Tintora::ParserSubProgram& parsed, ShaderErrors* errors, GpuProgramUsedNames* usedNames);
    SubProgram(const SubProgram&) = delete;
    SubProgram& operator=(const SubProgram&) = delete;
    ~SubProgram();

    // Replaces the parameter sets: four separate ones when perFogMode, else one shared by the four slots.
    void CreateParameters(bool perFogMode);
    // For passes with a fragment program but no vertex program: texture bindings wire texture coordinates
    // (or the normal for sphere and cube texgen) to the stage slots.
    void BindTextureChannels(ChannelAssigns& channels, const Tintora::PropertySheet* sheet) const;

    GpuProgram* GetGpuProgram() const { return m_GpuProgram; }
    GpuProgramParameters& GetParameters(int fogMode = 0) { return *m_Parameters[fogMode & 3]; }
    const GpuProgramParameters& GetParameters(int fogMode = 0) const { return *m_Parameters[fogMode & 3]; }
    bool HasPerFogModeParameters() const { return m_Parameters[1] != m_Parameters[0]; }
    // The device's threadable path fills the set of a fog mode on first use.
    bool HasParametersForFogMode(int fogMode) const { return m_ParametersReady[fogMode & 3]; }
    void MarkParametersForFogMode(int fogMode) { m_ParametersReady[fogMode & 3] = true; }
    ChannelAssigns& GetChannels() { return m_Channels; }
    const ChannelAssigns& GetChannels() const { return m_Channels; }
    // True when the device refused the program (or marked it not supported later).
    bool IsGpuProgramSupported() const;
    void MarkGpuProgramUnsupported() { m_ForcedUnsupported = true; }

  private:
    void DestroyParameters();

    GpuProgramParameters* m_Parameters[kFogModeCount] = {nullptr, nullptr, nullptr, nullptr};
    bool m_ParametersReady[kFogModeCount] = {true, false, false, false};
    ChannelAssigns m_Channels;
    GpuProgram* m_GpuProgram = nullptr;
    bool m_ForcedUnsupported = false;
};

namespace Tintora {

using ::SubProgram;

class Program : public ThreadSharedObject {
  public:
    Program(int capacity, int kind);
    void SetGpuProgramID(int id) { m_GpuProgramID = id; }
    int GetGpuProgramID() const { return m_GpuProgramID; }
    int GetKind() const { return m_Kind; }

    // Takes ownership: keeps the variant when the device supports it (every variant on the headless
    // renderer), else destroys it and remembers that a variant was dropped.
    void AddSubProgram(SubProgram* program, uint64_t keywordMask);
    bool IsUsable() const { return (m_ReceivedAny || m_GpuProgramID != -1) && !m_RejectedSome; }
    // The union of the variants' vertex channel masks; also notes whether some variant uses the shadow keywords.
    uint32_t FinishAndGetChannels();
    bool UsesShadowKeywords() const { return m_UsesShadowKeywords; }
    // The variant for the keyword set, chosen once per set and cached.
    SubProgram* GetSubProgram(uint64_t keywordMask);
    SubProgram* FindBestSubProgram(uint64_t keywordMask) const;
    void BindTextureChannels(ChannelAssigns& channels, const PropertySheet* sheet) const;

    int GetSubProgramCount() const { return int(m_SubPrograms.size()); }
    SubProgram* GetSubProgramAt(int index) const { return m_SubPrograms[size_t(index)]; }
    uint64_t GetKeywordMaskAt(int index) const { return m_KeywordMasks[size_t(index)]; }
    // How many searches FindBestSubProgram has run through GetSubProgram (the cache's misses).
    int GetSearchCount() const { return m_SearchCount; }

  protected:
    ~Program() override;

  private:
    struct CacheSlot {
        uint64_t key;
        SubProgram* value;
    };
    SubProgram** FindCacheSlot(uint64_t key, bool insert);
    void GrowCache();

    std::vector<SubProgram*> m_SubPrograms;
    std::vector<uint64_t> m_KeywordMasks;
    // Open addressing with triangular probing over a power-of-two table; the empty key is all ones.
    std::vector<CacheSlot> m_Cache;
    size_t m_CacheUsed = 0;
    int m_GpuProgramID = -1;
    int m_Kind;
    bool m_ReceivedAny = false;
    bool m_RejectedSome = false;
    bool m_UsesShadowKeywords = false;
    int m_SearchCount = 0;
};

}  // namespace Tintora
