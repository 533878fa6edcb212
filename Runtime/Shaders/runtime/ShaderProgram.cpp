/*
 * Creates device programs for parsed variants and picks the variant that fits a keyword set. A
 * SubProgram asks the device for its GPU program on construction and copies out the parameters,
 * channels and messages; Program then keeps it, or drops it when unsupported. GetSubProgram
 * answers from a hash cache and falls back to a scored search over the kept variants. Variants
 * have to be added before the first lookup, because AddSubProgram leaves cached choices as they
 * are.
 */
#include "Runtime/Shaders/runtime/ShaderProgram.h"

#include <bit>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/language/ParseTree.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/ShaderErrors.h"
#include "Runtime/Shaders/runtime/ShaderKeywords.h"

SubProgram::SubProgram(const Tintora::ParserSubProgram& parsed, ShaderErrors* errors, GpuProgramUsedNames* usedNames) {
    CreateGpuProgramOutput output;
    output.usedNames = usedNames;
    if (IsGfxDevice()) m_GpuProgram = GetGfxDevice().CreateGpuProgram(parsed.text.c_str(), output);
    // The sets must exist before the copy below, which fills only set 0; with separate sets per
    // fog mode the other three stay as constructed and marked not ready.
    CreateParameters(output.perFogModeParameters != 0);
    if (output.parameters != nullptr) *m_Parameters[0] = *output.parameters;
    if (output.channels != nullptr) m_Channels = *output.channels;
    if (output.errors != nullptr && errors != nullptr)
        for (const ShaderErrors::Entry& entry : output.errors->GetEntries()) errors->AddShaderError(entry);
}

SubProgram::~SubProgram() {
    if (m_GpuProgram != nullptr) {
        if (IsGfxDevice())
            GetGfxDevice().DeleteGpuProgramObject(m_GpuProgram);
        else
            delete m_GpuProgram;
    }
    DestroyParameters();
}

void SubProgram::DestroyParameters() {
    GpuProgramParameters* first = m_Parameters[0];
    // Slots may share set 0, so the others are compared with it while it is still alive, and it is
    // deleted once, at the end. On the first call all four are null.
    for (int i = 1; i < kFogModeCount; ++i)
        if (m_Parameters[i] != first) delete m_Parameters[i];
    delete first;
    for (GpuProgramParameters*& parameters : m_Parameters) parameters = nullptr;
}

void SubProgram::CreateParameters(bool perFogMode) {
    DestroyParameters();
    m_Parameters[0] = new GpuProgramParameters();
    for (int i = 1; i < kFogModeCount; ++i) m_Parameters[i] = perFogMode ? new GpuProgramParameters() : m_Parameters[0];
    // Shared slots are ready at once because they are set 0; separate ones wait for
    // MarkParametersForFogMode.
    for (int i = 0; i < kFogModeCount; ++i) m_ParametersReady[i] = i == 0 || !perFogMode;
}

bool SubProgram::IsGpuProgramSupported() const {
    return m_GpuProgram != nullptr && !m_ForcedUnsupported && m_GpuProgram->IsSupported();
}

void SubProgram::BindTextureChannels(ChannelAssigns& channels, const Tintora::PropertySheet* sheet) const {
    const std::vector<TextureParameter>& textures = m_Parameters[0]->GetTextureParams();
    for (size_t i = 0; i < textures.size(); ++i) {
        int dimension, texGen;
        Tintora::PropertySheet::GetTexEnvDimensionAndTexGen(sheet, textures[i].name, &dimension, &texGen);
        // These modes need the normal and object texgen binds nothing. Otherwise texture i gets
        // the first texture coordinate channel at component TexCoord0 + i, where i is its position
        // in the parameter list.
        if (texGen == kTexGenSphereMap || texGen == kTexGenCubeReflect || texGen == kTexGenCubeNormal)
            channels.Bind(kShaderChannelNormal, kVertexCompNormal);
        else if (texGen != kTexGenObject)
            channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0 + int(i));
    }
}

namespace Tintora {

namespace {
constexpr uint64_t kEmptyKeywordKey = ~uint64_t(0);

size_t KeywordCacheBucket(uint64_t key, size_t mask) {
    uint64_t h = key * 4097u + 0x7ED55D16u;
    h = h ^ (h >> 19) ^ 0xC761C23Cu;
    h = h * 33u + 0x165667B1u;
    return size_t(h) & mask;
}
}  // namespace

Program::Program(int capacity, int kind) : m_Kind(kind) {
    if (capacity > 0) {
        m_SubPrograms.reserve(size_t(capacity));
        m_KeywordMasks.reserve(size_t(capacity));
    }
}

Program::~Program() {
    for (SubProgram* program : m_SubPrograms) {
        if (IsGfxDevice())
            GetGfxDevice().DestroySubProgram(program);
        else
            delete program;
    }
}

void Program::AddSubProgram(SubProgram* program, uint64_t keywordMask) {
    if (program == nullptr) return;
    m_ReceivedAny = true;
    bool headless = IsGfxDevice() && GetGfxDevice().GetRenderer() == kGfxRendererNull;
    if (headless || program->IsGpuProgramSupported()) {
        m_SubPrograms.push_back(program);
        m_KeywordMasks.push_back(keywordMask);
        return;
    }
    // One rejected variant is enough to make IsUsable false, even if others were kept.
    m_RejectedSome = true;
    delete program;
}

uint32_t Program::FinishAndGetChannels() {
    // Looked up once per process; the indices still hold after a keyword Cleanup because the
    // builtins are registered first again.
    static const int kShadowBits[3] = {ShaderKeyword::Create("SHADOWS_DEPTH"), ShaderKeyword::Create("SHADOWS_SCREEN"),
                                       ShaderKeyword::Create("SHADOWS_CUBE")};
    uint32_t channels = 0;
    m_UsesShadowKeywords = false;
    for (size_t i = 0; i < m_SubPrograms.size(); ++i) {
        for (int bit : kShadowBits)
            if (IsKeywordEnabled(m_KeywordMasks[i], bit)) m_UsesShadowKeywords = true;
        channels |= m_SubPrograms[i]->GetChannels().GetSourceMap();
    }
    return channels;
}

SubProgram* Program::FindBestSubProgram(uint64_t keywordMask) const {
    SubProgram* best = nullptr;
    int bestScore = 0;
    for (size_t i = 0; i < m_SubPrograms.size(); ++i) {
        uint64_t variant = m_KeywordMasks[i];
        // Each wanted keyword the variant has adds 1, and each one it has beyond the set costs 16.
        // For the set 0b011, variant 0b001 scores 1, 0b011 scores 2 and 0b111 scores 2 - 16 = -14.
        // A tie keeps the variant added first.
        int score = std::popcount(keywordMask & variant) - 16 * std::popcount(variant & ~keywordMask);
        if (best == nullptr || score > bestScore) {
            best = m_SubPrograms[i];
            bestScore = score;
        }
    }
    return best;
}

SubProgram** Program::FindCacheSlot(uint64_t key, bool insert) {
    if (m_Cache.empty()) {
        if (!insert) return nullptr;
        m_Cache.assign(32, CacheSlot{kEmptyKeywordKey, nullptr});
    }
    size_t mask = m_Cache.size() - 1;
    size_t bucket = KeywordCacheBucket(key, mask);
    // Steps of 1, 2, 3 and so on reach every bucket of a power-of-two table, and GetSubProgram
    // keeps it at most half full, so the loop ends at the key or at an empty slot.
    for (size_t probe = 1;; ++probe) {
        CacheSlot& slot = m_Cache[bucket];
        if (slot.key == key) return &slot.value;
        if (slot.key == kEmptyKeywordKey) {
            if (!insert) return nullptr;
            slot.key = key;
            ++m_CacheUsed;
            return &slot.value;
        }
        bucket = (bucket + probe) & mask;
    }
}

void Program::GrowCache() {
    std::vector<CacheSlot> old;
    old.swap(m_Cache);
    m_Cache.assign(old.size() * 2, CacheSlot{kEmptyKeywordKey, nullptr});
    // The count starts over because each reinsertion below raises it again.
    m_CacheUsed = 0;
    for (const CacheSlot& slot : old)
        if (slot.key != kEmptyKeywordKey) *FindCacheSlot(slot.key, true) = slot.value;
}

SubProgram* Program::GetSubProgram(uint64_t keywordMask) {
    if (m_SubPrograms.empty()) return nullptr;
    // The all-ones set is the table's empty key: it is answered without the cache.
    if (keywordMask == kEmptyKeywordKey) return FindBestSubProgram(keywordMask);
    if (SubProgram** cached = FindCacheSlot(keywordMask, false)) return *cached;
    ++m_SearchCount;
    SubProgram* best = FindBestSubProgram(keywordMask);
    // Growing comes before the insert because it replaces the slots that a returned pointer would
    // refer to. A table of 32 takes 16 keys; the 17th gives 17 * 2 = 34 > 32 and doubles it to 64.
    if (!m_Cache.empty() && (m_CacheUsed + 1) * 2 > m_Cache.size()) GrowCache();
    *FindCacheSlot(keywordMask, true) = best;
    return best;
}

void Program::BindTextureChannels(ChannelAssigns& channels, const PropertySheet* sheet) const {
    for (SubProgram* program : m_SubPrograms) program->BindTextureChannels(channels, sheet);
}

}  // namespace Tintora
