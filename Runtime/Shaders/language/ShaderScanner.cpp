/*
 * Turns shader text into tokens, one per call to Next, with the scanner state deciding which
 * keywords are live. A static list of definitions is folded once into a hash table that holds, for
 * each lower-case word, one entry per keyword group. Next skips blanks and comments, runs
 * directives, then tries words, numbers, bracketed references, strings and single characters in
 * that order. Matching a keyword may also switch the state, so the same word can yield a different
 * token later. The position, line count, state and end flag live in the scanner, and an error sets
 * the end flag, so tokens must be read in sequence.
 */
#include "Runtime/Shaders/language/ShaderScanner.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Shaders/runtime/ShaderErrors.h"

namespace Tintora {

int32_t ShaderFloatToInt(float value) {
    // NaN has to be caught first: it fails both range tests below, and converting it to an integer
    // is undefined behaviour.
    if (std::isnan(value)) return 0;
    // As a float, 2147483647 rounds up to 2147483648, so this test catches everything from 2^31
    // upward. The largest float below it is 2147483520, which converts without overflow.
    if (value >= 2147483647.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return int32_t(value);
}

namespace {

// Keyword groups; each scanner state looks its words up in a fixed order of groups.
enum ShaderScanKeywordGroup : uint8_t {
    kGroupGeneral,
    kGroupInitialStage,
    kGroupStage,
    kGroupFog,
    kGroupStencil,
    kGroupTexGenModes,
    kGroupChannels,
    kGroupCompare,
    // Serves both as the number of entries in a table slot and as the list terminator in
    // kShaderStateGroups, so it must stay last and a new group goes before it.
    kGroupCount
};
// Negative so that it cannot clash with a scanner state, which count up from 0, and small enough
// for the int8_t next field.
constexpr int kShaderStateUnchanged = -1;

// One keyword in one group. The same text may appear in several groups with different tokens:
// "Color" is a property token in the general and fog groups but a channel name in the channels
// group. A second definition of a word within one group would replace the first when the table is
// built.
struct ShaderScanKeywordDef {
    // May be written in mixed case; the table lowers it, and lookups lower the scanned word too.
    const char* text;
    uint8_t group;
    // Must not be 0, because a zero token marks an absent entry in the table.
    int16_t token;
    // Copied to the token's value; it tells apart words that share a token, as "Front" (1) and
    // "Back" (2) do under kTokCullFace.
    int16_t value;
    // The state to enter once the word has matched, or kShaderStateUnchanged. It affects the
    // tokens after this one, not the word itself.
    int8_t next;
};

// clang-format off
const ShaderScanKeywordDef kShaderScanKeywordDefs[] = {
    // Table G.
    {"Shader", kGroupGeneral, kTokShader, 0, kShaderStateUnchanged}, {"Properties", kGroupGeneral, kTokProperties, 0, kShaderStateUnchanged},
    {"Category", kGroupGeneral, kTokCategory, 0, kShaderStateUnchanged}, {"SubShader", kGroupGeneral, kTokSubShader, 0, kShaderStateUnchanged},
    {"Fallback", kGroupGeneral, kTokFallback, 0, kShaderStateUnchanged}, {"Dependency", kGroupGeneral, kTokDependency, 0, kShaderStateUnchanged},
    {"CustomEditor", kGroupGeneral, kTokCustomEditor, 0, kShaderStateUnchanged}, {"Tags", kGroupGeneral, kTokTags, 0, kShaderStateUnchanged},
    {"Name", kGroupGeneral, kTokName, 0, kShaderStateUnchanged}, {"LOD", kGroupGeneral, kTokLOD, 0, kShaderStateUnchanged},
    {"Range", kGroupGeneral, kTokRange, 0, kShaderStateUnchanged},
    {"Pass", kGroupGeneral, kTokPass, 0, kScanInitial}, {"UsePass", kGroupGeneral, kTokUsePass, 0, kScanInitial},
    {"GrabPass", kGroupGeneral, kTokGrabPass, 0, kScanInitial}, {"Program", kGroupGeneral, kTokProgram, 0, kScanInitial},
    {"SubProgram", kGroupGeneral, kTokSubProgram, 0, kScanInitial},
    {"ZTest", kGroupGeneral, kTokZTest, 0, kScanComparison}, {"AlphaTest", kGroupGeneral, kTokAlphaTest, 0, kScanComparison},
    {"ColorMask", kGroupGeneral, kTokColorMask, 0, kScanColorMask}, {"Stencil", kGroupGeneral, kTokStencil, 0, kScanStencil},
    {"Fog", kGroupGeneral, kTokFog, 0, kScanFog}, {"ColorMaterial", kGroupGeneral, kTokColorMaterial, 0, kScanColorMaterial},
    {"Bind", kGroupGeneral, kTokBind, 0, kScanBind},
    {"Blend", kGroupGeneral, kTokBlend, 0, kScanInitial}, {"BlendOp", kGroupGeneral, kTokBlendOp, 0, kScanInitial},
    {"ZWrite", kGroupGeneral, kTokZWrite, 0, kShaderStateUnchanged}, {"Cull", kGroupGeneral, kTokCull, 0, kShaderStateUnchanged},
    {"AlphaToMask", kGroupGeneral, kTokAlphaToMask, 0, kShaderStateUnchanged}, {"Offset", kGroupGeneral, kTokOffset, 0, kShaderStateUnchanged},
    {"SeparateSpecular", kGroupGeneral, kTokSeparateSpecular, 0, kShaderStateUnchanged},
    {"Lighting", kGroupGeneral, kTokLighting, 0, kShaderStateUnchanged}, {"Material", kGroupGeneral, kTokMaterial, 0, kShaderStateUnchanged},
    {"Ambient", kGroupGeneral, kTokAmbient, 0, kShaderStateUnchanged}, {"Diffuse", kGroupGeneral, kTokDiffuse, 0, kShaderStateUnchanged},
    {"Specular", kGroupGeneral, kTokSpecular, 0, kShaderStateUnchanged}, {"Emission", kGroupGeneral, kTokEmission, 0, kShaderStateUnchanged},
    {"Shininess", kGroupGeneral, kTokShininess, 0, kShaderStateUnchanged}, {"Color", kGroupGeneral, kTokColor, 0, kShaderStateUnchanged},
    {"BindChannels", kGroupGeneral, kTokBindChannels, 0, kShaderStateUnchanged},
    {"GpuProgramID", kGroupGeneral, kTokGpuProgramID, 0, kShaderStateUnchanged},
    {"On", kGroupGeneral, kTokSwitchOn, 1, kShaderStateUnchanged}, {"True", kGroupGeneral, kTokSwitchOn, 1, kShaderStateUnchanged},
    {"Off", kGroupGeneral, kTokSwitchOff, 0, kShaderStateUnchanged}, {"False", kGroupGeneral, kTokSwitchOff, 0, kShaderStateUnchanged},
    {"Front", kGroupGeneral, kTokCullFace, 1, kShaderStateUnchanged}, {"Back", kGroupGeneral, kTokCullFace, 2, kShaderStateUnchanged},
    {"Zero", kGroupGeneral, kTokBlendFactor, 0, kShaderStateUnchanged}, {"One", kGroupGeneral, kTokBlendFactor, 1, kShaderStateUnchanged},
    {"DstColor", kGroupGeneral, kTokBlendFactor, 2, kShaderStateUnchanged}, {"SrcColor", kGroupGeneral, kTokBlendFactor, 3, kShaderStateUnchanged},
    {"OneMinusDstColor", kGroupGeneral, kTokBlendFactor, 4, kShaderStateUnchanged},
    {"SrcAlpha", kGroupGeneral, kTokBlendFactor, 5, kShaderStateUnchanged},
    {"OneMinusSrcColor", kGroupGeneral, kTokBlendFactor, 6, kShaderStateUnchanged},
    {"DstAlpha", kGroupGeneral, kTokBlendFactor, 7, kShaderStateUnchanged},
    {"OneMinusDstAlpha", kGroupGeneral, kTokBlendFactor, 8, kShaderStateUnchanged},
    {"SrcAlphaSaturate", kGroupGeneral, kTokBlendFactor, 9, kShaderStateUnchanged},
    {"OneMinusSrcAlpha", kGroupGeneral, kTokBlendFactor, 10, kShaderStateUnchanged},
    {"ConstantColor", kGroupGeneral, kTokBlendFactor, 1, kShaderStateUnchanged},
    {"OneMinusConstantColor", kGroupGeneral, kTokBlendFactor, 0, kShaderStateUnchanged},
    {"ConstantAlpha", kGroupGeneral, kTokBlendFactor, 1, kShaderStateUnchanged},
    {"OneMinusConstantAlpha", kGroupGeneral, kTokBlendFactor, 0, kShaderStateUnchanged},
    {"Add", kGroupGeneral, kTokBlendOperation, 0, kShaderStateUnchanged}, {"Sub", kGroupGeneral, kTokBlendOperation, 1, kShaderStateUnchanged},
    {"RevSub", kGroupGeneral, kTokBlendOperation, 2, kShaderStateUnchanged}, {"Min", kGroupGeneral, kTokBlendOperation, 3, kShaderStateUnchanged},
    {"Max", kGroupGeneral, kTokBlendOperation, 4, kShaderStateUnchanged},
    {"LogicalClear", kGroupGeneral, kTokBlendOperation, 5, kShaderStateUnchanged},
    {"LogicalSet", kGroupGeneral, kTokBlendOperation, 6, kShaderStateUnchanged},
    {"LogicalCopy", kGroupGeneral, kTokBlendOperation, 7, kShaderStateUnchanged},
    {"LogicalCopyInverted", kGroupGeneral, kTokBlendOperation, 8, kShaderStateUnchanged},
    {"LogicalNoop", kGroupGeneral, kTokBlendOperation, 9, kShaderStateUnchanged},
    {"LogicalInvert", kGroupGeneral, kTokBlendOperation, 10, kShaderStateUnchanged},
    {"LogicalAnd", kGroupGeneral, kTokBlendOperation, 11, kShaderStateUnchanged},
    {"LogicalNand", kGroupGeneral, kTokBlendOperation, 12, kShaderStateUnchanged},
    {"LogicalOr", kGroupGeneral, kTokBlendOperation, 13, kShaderStateUnchanged},
    {"LogicalNor", kGroupGeneral, kTokBlendOperation, 14, kShaderStateUnchanged},
    {"LogicalXor", kGroupGeneral, kTokBlendOperation, 15, kShaderStateUnchanged},
    {"LogicalEquiv", kGroupGeneral, kTokBlendOperation, 16, kShaderStateUnchanged},
    {"LogicalAndReverse", kGroupGeneral, kTokBlendOperation, 17, kShaderStateUnchanged},
    {"LogicalAndInverted", kGroupGeneral, kTokBlendOperation, 18, kShaderStateUnchanged},
    {"LogicalOrReverse", kGroupGeneral, kTokBlendOperation, 19, kShaderStateUnchanged},
    {"LogicalOrInverted", kGroupGeneral, kTokBlendOperation, 20, kShaderStateUnchanged},
    // Table I.
    {"SetTexture", kGroupInitialStage, kTokSetTexture, 0, kScanTextureStage},
    {"2D", kGroupInitialStage, kTokTexDimension, 2, kScanTextureStage},
    {"3D", kGroupInitialStage, kTokTexDimension, 3, kScanTextureStage},
    {"Cube", kGroupInitialStage, kTokTexDimension, 4, kScanTextureStage},
    {"Rect", kGroupInitialStage, kTokTexDimension, 2, kScanTextureStage},
    {"Any", kGroupInitialStage, kTokTexDimension, 5, kScanTextureStage},
    {"Float", kGroupInitialStage, kTokFloat, 0, kShaderStateUnchanged}, {"Int", kGroupInitialStage, kTokFloat, 0, kShaderStateUnchanged},
    {"Vector", kGroupInitialStage, kTokVector, 0, kShaderStateUnchanged}, {"Matrix", kGroupInitialStage, kTokMatrix, 0, kShaderStateUnchanged},
    {"MatrixHalf", kGroupInitialStage, kTokMatrixHalf, 0, kShaderStateUnchanged},
    {"Keywords", kGroupInitialStage, kTokKeywords, 0, kShaderStateUnchanged},
    {"ConstBuffer", kGroupInitialStage, kTokConstBuffer, 0, kShaderStateUnchanged},
    {"BindCB", kGroupInitialStage, kTokBindCB, 0, kShaderStateUnchanged},
    {"SetBuffer", kGroupInitialStage, kTokSetBuffer, 0, kShaderStateUnchanged},
    {"ScalarInt", kGroupInitialStage, kTokScalarInt, 0, kShaderStateUnchanged},
    {"VectorInt", kGroupInitialStage, kTokVectorInt, 0, kShaderStateUnchanged},
    {"ScalarBool", kGroupInitialStage, kTokScalarBool, 0, kShaderStateUnchanged},
    {"VectorBool", kGroupInitialStage, kTokVectorBool, 0, kShaderStateUnchanged},
    {"ScalarHalf", kGroupInitialStage, kTokScalarHalf, 0, kShaderStateUnchanged},
    {"VectorHalf", kGroupInitialStage, kTokVectorHalf, 0, kShaderStateUnchanged},
    {"ScalarShort", kGroupInitialStage, kTokScalarShort, 0, kShaderStateUnchanged},
    {"VectorShort", kGroupInitialStage, kTokVectorShort, 0, kShaderStateUnchanged},
    // Table S (the two-word "... alpha" sources are matched after their first word).
    {"Bind", kGroupStage, kTokBind, 0, kShaderStateUnchanged},
    {"ConstantColor", kGroupStage, kTokConstantColor, 0, kShaderStateUnchanged}, {"combine", kGroupStage, kTokCombine, 0, kShaderStateUnchanged},
    {"One", kGroupStage, kTokOne, 0, kShaderStateUnchanged}, {"Double", kGroupStage, kTokDouble, 2, kShaderStateUnchanged},
    {"Quad", kGroupStage, kTokQuad, 4, kShaderStateUnchanged}, {"lerp", kGroupStage, kTokLerp, 0, kShaderStateUnchanged},
    {"dot3", kGroupStage, kTokDot3, 0, kShaderStateUnchanged}, {"dot3rgba", kGroupStage, kTokDot3rgba, 0, kShaderStateUnchanged},
    {"LightmapMode", kGroupStage, kTokLightmapMode, 0, kShaderStateUnchanged}, {"TexGen", kGroupStage, kTokTexGen, 0, kScanTexGen},
    {"Previous", kGroupStage, kTokCombinerSource, 0, kShaderStateUnchanged}, {"Texture", kGroupStage, kTokCombinerSource, 1, kShaderStateUnchanged},
    {"Constant", kGroupStage, kTokCombinerSource, 2, kShaderStateUnchanged}, {"Primary", kGroupStage, kTokCombinerSource, 3, kShaderStateUnchanged},
    // Texgen modes, channel names, comparison functions.
    {"SphereMap", kGroupTexGenModes, kTokTexGenMode, 1, kScanTextureStage},
    {"ObjectLinear", kGroupTexGenModes, kTokTexGenMode, 2, kScanTextureStage},
    {"EyeLinear", kGroupTexGenModes, kTokTexGenMode, 3, kScanTextureStage},
    {"CubeReflect", kGroupTexGenModes, kTokTexGenMode, 4, kScanTextureStage},
    {"CubeNormal", kGroupTexGenModes, kTokTexGenMode, 5, kScanTextureStage},
    {"Vertex", kGroupChannels, kTokChannelName, 1, kScanInitial}, {"Color", kGroupChannels, kTokChannelName, 2, kScanInitial},
    {"Color0", kGroupChannels, kTokChannelName, 2, kScanInitial}, {"Normal", kGroupChannels, kTokChannelName, 3, kScanInitial},
    {"TexCoord", kGroupChannels, kTokChannelName, 4, kScanInitial},
    {"Never", kGroupCompare, kTokCompareFunction, 1, kScanInitial}, {"Less", kGroupCompare, kTokCompareFunction, 2, kScanInitial},
    {"Equal", kGroupCompare, kTokCompareFunction, 3, kScanInitial}, {"LEqual", kGroupCompare, kTokCompareFunction, 4, kScanInitial},
    {"Greater", kGroupCompare, kTokCompareFunction, 5, kScanInitial},
    {"NotEqual", kGroupCompare, kTokCompareFunction, 6, kScanInitial},
    {"GEqual", kGroupCompare, kTokCompareFunction, 7, kScanInitial}, {"Always", kGroupCompare, kTokCompareFunction, 8, kScanInitial},
    // Table F.
    {"Color", kGroupFog, kTokColor, 0, kShaderStateUnchanged}, {"Range", kGroupFog, kTokRange, 0, kShaderStateUnchanged},
    {"Mode", kGroupFog, kTokMode, 0, kShaderStateUnchanged}, {"Density", kGroupFog, kTokDensity, 0, kShaderStateUnchanged},
    {"Off", kGroupFog, kTokFogMode, 0, kShaderStateUnchanged}, {"Linear", kGroupFog, kTokFogMode, 1, kShaderStateUnchanged},
    {"Exp", kGroupFog, kTokFogMode, 2, kShaderStateUnchanged}, {"Exp2", kGroupFog, kTokFogMode, 3, kShaderStateUnchanged},
    {"Global", kGroupFog, kTokFogMode, -1, kShaderStateUnchanged},
    // Table T.
    {"Ref", kGroupStencil, kTokRef, 0, kShaderStateUnchanged}, {"ReadMask", kGroupStencil, kTokReadMask, 0, kShaderStateUnchanged},
    {"WriteMask", kGroupStencil, kTokWriteMask, 0, kShaderStateUnchanged}, {"Comp", kGroupStencil, kTokComp, 0, kShaderStateUnchanged},
    {"CompFront", kGroupStencil, kTokCompFront, 0, kShaderStateUnchanged}, {"CompBack", kGroupStencil, kTokCompBack, 0, kShaderStateUnchanged},
    {"Pass", kGroupStencil, kTokStencilPass, 0, kShaderStateUnchanged}, {"Fail", kGroupStencil, kTokFail, 0, kShaderStateUnchanged},
    {"ZFail", kGroupStencil, kTokZFail, 0, kShaderStateUnchanged}, {"PassFront", kGroupStencil, kTokPassFront, 0, kShaderStateUnchanged},
    {"FailFront", kGroupStencil, kTokFailFront, 0, kShaderStateUnchanged}, {"ZFailFront", kGroupStencil, kTokZFailFront, 0, kShaderStateUnchanged},
    {"PassBack", kGroupStencil, kTokPassBack, 0, kShaderStateUnchanged}, {"FailBack", kGroupStencil, kTokFailBack, 0, kShaderStateUnchanged},
    {"ZFailBack", kGroupStencil, kTokZFailBack, 0, kShaderStateUnchanged},
    {"Never", kGroupStencil, kTokCompareFunction, 1, kShaderStateUnchanged}, {"Less", kGroupStencil, kTokCompareFunction, 2, kShaderStateUnchanged},
    {"Equal", kGroupStencil, kTokCompareFunction, 3, kShaderStateUnchanged}, {"LEqual", kGroupStencil, kTokCompareFunction, 4, kShaderStateUnchanged},
    {"Greater", kGroupStencil, kTokCompareFunction, 5, kShaderStateUnchanged},
    {"NotEqual", kGroupStencil, kTokCompareFunction, 6, kShaderStateUnchanged},
    {"GEqual", kGroupStencil, kTokCompareFunction, 7, kShaderStateUnchanged}, {"Always", kGroupStencil, kTokCompareFunction, 8, kShaderStateUnchanged},
    {"Keep", kGroupStencil, kTokStencilOperation, 0, kShaderStateUnchanged}, {"Zero", kGroupStencil, kTokStencilOperation, 1, kShaderStateUnchanged},
    {"Replace", kGroupStencil, kTokStencilOperation, 2, kShaderStateUnchanged},
    {"IncrSat", kGroupStencil, kTokStencilOperation, 3, kShaderStateUnchanged},
    {"DecrSat", kGroupStencil, kTokStencilOperation, 4, kShaderStateUnchanged},
    {"Invert", kGroupStencil, kTokStencilOperation, 5, kShaderStateUnchanged},
    {"IncrWrap", kGroupStencil, kTokStencilOperation, 6, kShaderStateUnchanged},
    {"DecrWrap", kGroupStencil, kTokStencilOperation, 7, kShaderStateUnchanged},
};
// clang-format on

// The groups each state searches, most specific first; kGroupCount ends a list.
const uint8_t kShaderStateGroups[kScanStateCount][3] = {
    {kGroupGeneral, kGroupInitialStage, kGroupCount},  // initial
    {kGroupStage, kGroupInitialStage, kGroupCount},    // texture stage
    {kGroupFog, kGroupCount, kGroupCount},             // fog
    {kGroupCount, kGroupCount, kGroupCount},           // colour material (scanned on its own)
    {kGroupStencil, kGroupCount, kGroupCount},         // stencil
    {kGroupTexGenModes, kGroupGeneral, kGroupCount},   // texgen
    {kGroupChannels, kGroupGeneral, kGroupCount},      // bind
    {kGroupCompare, kGroupGeneral, kGroupCount},       // comparison
    {kGroupGeneral, kGroupCount, kGroupCount},         // colour mask (the mask run is matched first)
};

// Lowers ASCII letters only and ignores the locale, so keyword matching does not vary with the
// host's settings.
inline char ShaderLower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

// What a word means in one group. The fields have no initial values, so whoever claims a slot must
// set token to 0 in every group first.
struct ShaderScanKeywordEntry {
    int16_t token;
    int16_t value;
    int8_t next;
};

// Words (lower case, at most 24 bytes) -> an entry per group; open addressing over FNV-1a.
class ShaderScanKeywordTable {
  public:
    // kMaxWord sizes the word buffers here and in MatchKeyword, and the constructor copies without
    // a length check, so each keyword has to fit. kSlotCount must be a power of two because
    // probing wraps with a bit mask, and must stay above the number of distinct words so that a
    // probe can end on an empty slot.
    enum { kMaxWord = 24, kSlotCount = 1024 };
    ShaderScanKeywordTable() {
        for (const ShaderScanKeywordDef& def : kShaderScanKeywordDefs) {
            char lower[kMaxWord];
            size_t length = std::strlen(def.text);
            for (size_t i = 0; i < length; ++i) lower[i] = ShaderLower(def.text[i]);
            // Gives either the slot already holding this word, from an earlier group, or the free
            // slot where it belongs.
            Slot& slot = FindSlot(lower, length);
            // A zero length marks a free slot. Its group entries are still uninitialised, so their
            // tokens are cleared before one of them is filled in; otherwise MatchKeyword could
            // read garbage as a keyword.
            if (slot.length == 0) {
                std::memcpy(slot.word, lower, length);
                slot.length = uint8_t(length);
                for (ShaderScanKeywordEntry& entry : slot.groups) entry.token = 0;
            }
            // Writes just this group's entry, leaving the others alone. That is how "Pass" ends up
            // with both a general entry and a stencil entry in one slot.
            slot.groups[def.group] = ShaderScanKeywordEntry{def.token, def.value, def.next};
        }
        // Numbered channel names: TexCoord0-7 are slots 5-12, Attr0-15 slots 13-28.
        char name[16];
        // The unnumbered "TexCoord" has its own value, 4, from the list above, so "TexCoord0" (5)
        // is a different channel name. "TexCoord8" is not registered and scans as an identifier.
        for (int i = 0; i < 8; ++i) {
            int length = std::snprintf(name, sizeof(name), "texcoord%d", i);
            AddChannelName(name, size_t(length), int16_t(5 + i));
        }
        // For example "attr0" gets 13 and "attr15" gets 13 + 15 = 28, following directly after
        // texcoord7 at 12.
        for (int i = 0; i < 16; ++i) {
            int length = std::snprintf(name, sizeof(name), "attr%d", i);
            AddChannelName(name, size_t(length), int16_t(13 + i));
        }
    }
    // Same claim-and-clear steps as in the constructor, for a name that must already be lower
    // case. A match sends the scanner back to the initial state, as the listed channel names do.
    void AddChannelName(const char* lower, size_t length, int16_t slotValue) {
        Slot& slot = FindSlot(lower, length);
        if (slot.length == 0) {
            std::memcpy(slot.word, lower, length);
            slot.length = uint8_t(length);
            for (ShaderScanKeywordEntry& entry : slot.groups) entry.token = 0;
        }
        slot.groups[kGroupChannels] = ShaderScanKeywordEntry{kTokChannelName, slotValue, kScanInitial};
    }
    // The entries of the word, or null; the word is already in lower case.
    const ShaderScanKeywordEntry* Find(const char* lower, size_t length) const {
        // The cast exists because FindSlot hands the constructor a writable slot. FindSlot itself
        // changes nothing, so lookups leave the table as it was built.
        const Slot& slot = const_cast<ShaderScanKeywordTable*>(this)->FindSlot(lower, length);
        // A non-null result points at kGroupCount entries indexed by group, and some of them may
        // have token 0. The caller still has to check the groups its state allows.
        return slot.length != 0 ? slot.groups : nullptr;
    }

  private:
    // The word is stored without a terminating NUL, so it is compared by length and bytes. Only
    // length has an initial value; word and groups mean nothing while it is 0.
    struct Slot {
        char word[kMaxWord];
        uint8_t length = 0;
        ShaderScanKeywordEntry groups[kGroupCount];
    };
    static uint32_t Hash(const char* lower, size_t length) {
        uint32_t hash = 2166136261u;
        // Going through uint8_t keeps bytes above 127 from being sign-extended, which would make
        // the hash depend on whether char is signed.
        for (size_t i = 0; i < length; ++i) hash = (hash ^ uint8_t(lower[i])) * 16777619u;
        return hash;
    }
    // Linear probing from the hashed index, wrapping from 1023 to 0. Words are never removed, so
    // the first empty slot proves the word is absent. The loop has no other exit, which is why the
    // table must never fill up.
    Slot& FindSlot(const char* lower, size_t length) {
        for (uint32_t i = Hash(lower, length) & (kSlotCount - 1);; i = (i + 1) & (kSlotCount - 1)) {
            Slot& slot = m_Slots[i];
            if (slot.length == 0 || (slot.length == length && std::memcmp(slot.word, lower, length) == 0)) return slot;
        }
    }
    Slot m_Slots[kSlotCount];
};

const ShaderScanKeywordTable& GetShaderScanKeywordTable() {
    // Built on first use, with the initialisation guarded by the language against concurrent
    // callers. It is never deleted, so it remains valid while other static objects are being
    // destroyed.
    static const ShaderScanKeywordTable* table = new ShaderScanKeywordTable();
    return *table;
}

// '#' counts as a letter so that directives are collected by the ordinary word rule in Next. Since
// it is accepted inside a word as well, "a#b" is one identifier.
inline bool IsShaderIdentStart(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '#';
}
inline bool IsShaderDigit(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool IsShaderIdentChar(unsigned char c) { return IsShaderIdentStart(c) || IsShaderDigit(c); }
// Wider than an identifier: blanks, parentheses, commas and dots are allowed between brackets, so
// "[Name(1, 2.5)]" is one reference. A line break or '-' is not in the set and stops the match.
inline bool IsShaderRefChar(unsigned char c) {
    return IsShaderIdentChar(c) || c == ' ' || c == '(' || c == ')' || c == ',' || c == '.';
}
// Red is 8, green 4, blue 2 and alpha 1. '0' is a legal mask character that adds no bit, so
// callers must test for >= 0, with -1 meaning the character is not part of a mask.
inline int ShaderMaskBit(unsigned char c) {
    switch (c) {
        case 'R':
        case 'r':
            return 8;
        case 'G':
        case 'g':
            return 4;
        case 'B':
        case 'b':
            return 2;
        case 'A':
        case 'a':
            return 1;
        case '0':
            return 0;
        default:
            return -1;
    }
}

// Case-insensitive comparison of the text at p (bounded by end) with a lower-case word.
bool ShaderStartsWithLower(const char* p, const char* end, const char* lowerWord) {
    // The bound is checked before each byte is read, so text ending in mid-word simply fails. This
    // is a prefix test: what follows the word is not looked at, and callers needing a whole word
    // compare the length themselves.
    for (; *lowerWord != '\0'; ++p, ++lowerWord)
        if (p >= end || ShaderLower(*p) != *lowerWord) return false;
    return true;
}

// The length of a Number at p, 0 when none.
size_t ShaderNumberLength(const char* p, const char* end) {
    // Accepts an optional '-', then digits with an optional fraction, or a fraction alone. "5."
    // has length 2 and "-.5" has length 3. There is no exponent form: "1e5" scans as the number 1
    // followed by the identifier "e5".
    const char* q = p;
    if (q < end && *q == '-') ++q;
    const char* digits = q;
    while (q < end && IsShaderDigit(*q)) ++q;
    if (q > digits) {
        if (q < end && *q == '.') {
            ++q;
            while (q < end && IsShaderDigit(*q)) ++q;
        }
        return size_t(q - p);
    }
    // Without leading digits, a digit must follow the dot. A lone "." or "-" therefore gives 0,
    // and Next passes it on as a single character.
    if (q < end && *q == '.' && q + 1 < end && IsShaderDigit(q[1])) {
        q += 2;
        while (q < end && IsShaderDigit(*q)) ++q;
        return size_t(q - p);
    }
    return 0;
}

// Converts by hand, so the decimal point is '.' in any locale. For "-2.5" the sign is noted, the
// digits give 2, and the fraction adds 5 * 0.1 before the result is negated. The sum is kept in
// double and narrowed to float once at the end.
float ShaderNumberValue(const char* p, size_t length) {
    const char* end = p + length;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    double value = 0.0;
    while (p < end && IsShaderDigit(*p)) value = value * 10.0 + (*p++ - '0');
    if (p < end && *p == '.') {
        ++p;
        double weight = 0.1;
        while (p < end && IsShaderDigit(*p)) {
            value += (*p++ - '0') * weight;
            weight *= 0.1;
        }
    }
    return float(negative ? -value : value);
}

}  // namespace

// The text is not copied: the scanner and the string views in its tokens point into it, so the
// caller must keep it alive as long as either is in use.
ShaderScanner::ShaderScanner(const char* text, size_t length, ShaderErrors* errors)
    : m_Begin(text), m_Pos(text), m_End(text + length), m_Errors(errors) {
    // All three pointers are moved to one address, so a null text scans as an empty range whatever
    // length came with it.
    if (text == nullptr) m_Pos = m_End = m_Begin = "";
}

// Reports at the current line and ends the stream, even when there is no error sink. Next has
// already set the token to kTokEnd by then, so callers just return and the reader sees the end of
// the text.
void ShaderScanner::ReportError(const char* message) {
    if (m_Errors != nullptr) {
        std::string text = "Parse error: ";
        text += message;
        m_Errors->AddShaderError(text, m_Line, false, false);
    }
    m_Ended = true;
}

void ShaderScanner::CountLineBreak() {
    // Stops at INT_MAX, since overflowing a signed int is undefined. The limit is easy to reach,
    // because "#LINE" can set the count to any value up to it.
    if (m_Line < INT_MAX) ++m_Line;
}

bool ShaderScanner::SkipLineBreak() {
    // Reads without a bounds check, so callers must make sure that m_Pos is before m_End.
    char c = *m_Pos;
    if (c != '\r' && c != '\n') return false;
    ++m_Pos;
    // Two different break characters in a row form one break, while two equal ones are two. CR LF
    // counts once, LF LF counts twice.
    if (m_Pos < m_End && (*m_Pos == '\r' || *m_Pos == '\n') && *m_Pos != c) ++m_Pos;
    CountLineBreak();
    return true;
}

bool ShaderScanner::SkipBlockComment() {
    // At "/*". Nested comments count their depth; a NUL inside is skipped like any other byte.
    m_Pos += 2;
    size_t depth = 1;
    while (m_Pos < m_End) {
        char c = *m_Pos;
        if (c == '/' && m_Pos + 1 < m_End && m_Pos[1] == '*') {
            ++depth;
            m_Pos += 2;
        } else if (c == '*' && m_Pos + 1 < m_End && m_Pos[1] == '/') {
            m_Pos += 2;
            if (--depth == 0) return true;
        } else if (!SkipLineBreak()) {
            ++m_Pos;
        }
    }
    // Reached with the position at the end of the text and all breaks counted, so the error
    // carries the last line rather than the one where the comment opened.
    ReportError("Block comment not closed (EOF in comment)");
    return false;
}

bool ShaderScanner::RunLineDirective() {
    // After "#LINE": blanks are skipped anywhere, up to 255 digits collected; the first other byte (or a
    // 256th digit) is consumed. Values beyond int32 saturate.
    int digits = 0;
    // Wider than int because one more digit is appended while the value is still within INT_MAX.
    // The largest possible result is 2147483647 * 10 + 9, which fits easily, and later digits
    // leave the value alone.
    int64_t value = 0;
    for (;;) {
        if (m_Pos >= m_End || *m_Pos == '\0') {
            ReportError("EOF in #LINE directive");
            return false;
        }
        char c = *m_Pos++;
        if (c == ' ' || c == '\t') continue;
        if (IsShaderDigit(c) && digits < 255) {
            ++digits;
            if (value <= INT_MAX) value = value * 10 + (c - '0');
            continue;
        }
        break;
    }
    m_Line = value > INT_MAX ? INT_MAX : int(value);
    return true;
}

// Forwards the rest of the line as an error or a warning at the directive's own line. A
// well-formed "#error" does not end the stream: scanning goes on and further tokens follow. A
// directive with no message, or with no line break after it, does end it through ReportError.
bool ShaderScanner::RunMessageDirective(bool isError) {
    const char* notTerminated = isError ? "#error not terminated" : "#warning not terminated";
    while (m_Pos < m_End && (*m_Pos == ' ' || *m_Pos == '\t')) ++m_Pos;
    const char* start = m_Pos;
    while (m_Pos < m_End && *m_Pos != '\r' && *m_Pos != '\n' && *m_Pos != '\0') ++m_Pos;
    if (m_Pos == start || m_Pos >= m_End || *m_Pos == '\0') {
        ReportError(notTerminated);
        return false;
    }
    // The position stays on the line break, so Next consumes and counts it in the usual way.
    if (m_Errors != nullptr) m_Errors->AddShaderError(std::string(start, m_Pos), m_Line, !isError, false);
    return true;
}

void ShaderScanner::ScanColorMaterial(ShaderScanToken& token) {
    // Only the two modes are words here; every other byte is skipped, line breaks uncounted.
    while (m_Pos < m_End) {
        // Tested at every byte with no word boundary on either side, so the mode is found even
        // inside a longer word or a comment.
        if (ShaderStartsWithLower(m_Pos, m_End, "emission")) {
            m_Pos += 8;
            token.value = 1;
        } else if (ShaderStartsWithLower(m_Pos, m_End, "ambientanddiffuse")) {
            m_Pos += 17;
            token.value = 2;
        } else {
            ++m_Pos;
            continue;
        }
        token.kind = kTokColorMaterialMode;
        // The state covers a single mode word; after it, normal scanning resumes right behind the
        // match.
        m_State = kScanInitial;
        return;
    }
    // No mode was found before the end of the text, so all remaining input has been used up and
    // the stream ends without an error message.
    token.kind = kTokEnd;
    m_Ended = true;
}

// On success it fills the token, moves m_Pos past the word and may change the state, so callers
// return at once. On failure it touches none of these, leaving the caller free to try another
// rule.
bool ShaderScanner::MatchKeyword(const char* begin, size_t length, ShaderScanToken& token) {
    // A longer word cannot be a keyword, and the check also keeps the copy below within its
    // buffer.
    if (length > size_t(ShaderScanKeywordTable::kMaxWord)) return false;
    char lower[ShaderScanKeywordTable::kMaxWord];
    for (size_t i = 0; i < length; ++i) lower[i] = ShaderLower(begin[i]);
    const ShaderScanKeywordEntry* entries = GetShaderScanKeywordTable().Find(lower, length);
    if (entries == nullptr) return false;
    // The first listed group that knows the word wins. In the bind state "Color" is channel 2
    // because channels come before the general group, while in the initial state it is kTokColor.
    // States that do not list the general group, such as fog and stencil, treat its words as
    // identifiers unless their own group has them.
    for (uint8_t group : kShaderStateGroups[m_State]) {
        if (group == kGroupCount) break;
        const ShaderScanKeywordEntry& entry = entries[group];
        // The word exists, but not in this group; a later group in the list may still have it.
        if (entry.token == 0) continue;
        token.kind = entry.token;
        token.value = entry.value;
        m_Pos = begin + length;
        // Combiner sources have a second form ending in exactly one space and "alpha", which adds
        // 4 to the code: "Texture" is 1 and "Texture alpha" is 5. The six extra characters are
        // consumed, so "alpha" does not come back as a separate identifier.
        if (entry.token == kTokCombinerSource && ShaderStartsWithLower(m_Pos, m_End, " alpha")) {
            token.value += 4;
            m_Pos += 6;
        }
        if (entry.next != kShaderStateUnchanged) m_State = entry.next;
        return true;
    }
    return false;
}

// Only kind and text are reset on entry. Number and value may hold leftovers from an earlier token
// when the same object is reused, so they are meaningful only for kinds that set them.
void ShaderScanner::Next(ShaderScanToken& token) {
    token.kind = kTokEnd;
    token.text = std::string_view();
    if (m_Ended) return;
    // Handled before the loop because this state does not follow the normal rules for blanks,
    // comments or line breaks.
    if (m_State == kScanColorMaterial) return ScanColorMaterial(token);
    while (m_Pos < m_End) {
        const char* start = m_Pos;
        // Unsigned, so that a byte above 127 gives a token kind from 128 to 255 rather than a
        // negative one.
        unsigned char c = uint8_t(*m_Pos);
        if (c == ' ' || c == '\t') {
            ++m_Pos;
            continue;
        }
        if (SkipLineBreak()) continue;
        // Stops in front of the line break, leaving it for SkipLineBreak on the next turn so that
        // the line is counted.
        if (c == '/' && m_Pos + 1 < m_End && m_Pos[1] == '/') {
            while (m_Pos < m_End && *m_Pos != '\r' && *m_Pos != '\n') ++m_Pos;
            continue;
        }
        if (c == '/' && m_Pos + 1 < m_End && m_Pos[1] == '*') {
            if (!SkipBlockComment()) return;
            continue;
        }
        if (IsShaderIdentStart(c)) {
            const char* q = m_Pos + 1;
            while (q < m_End && IsShaderIdentChar(uint8_t(*q))) ++q;
            size_t length = size_t(q - start);
            // A mask run must fill the whole word: "RGB" gives 8 | 4 | 2 = 14, while "RGBX" falls
            // through to the keyword and identifier rules. Repeated letters change nothing, as the
            // bits are combined with OR.
            if (m_State == kScanColorMask) {
                size_t mask = 0;
                int bits = 0;
                while (mask < length && ShaderMaskBit(uint8_t(start[mask])) >= 0)
                    bits |= ShaderMaskBit(uint8_t(start[mask++]));
                if (mask == length) {
                    m_Pos = q;
                    token.kind = kTokColorMaskRun;
                    token.value = bits;
                    m_State = kScanInitial;
                    return;
                }
            }
            if (MatchKeyword(start, length, token)) return;
            if (c == '#') {
                // The directive handlers expect the position right after the directive word, so it
                // moves before they are called.
                m_Pos = q;
                // The length test turns the prefix comparison into a whole-word match. A '#' word
                // that is none of the three directives is passed on as an identifier.
                if (length == 5 && ShaderStartsWithLower(start, q, "#line")) {
                    if (!RunLineDirective()) return;
                    continue;
                }
                if (length == 8 && ShaderStartsWithLower(start, q, "#warning")) {
                    if (!RunMessageDirective(false)) return;
                    continue;
                }
                if (length == 6 && ShaderStartsWithLower(start, q, "#error")) {
                    if (!RunMessageDirective(true)) return;
                    continue;
                }
            }
            m_Pos = q;
            token.kind = kTokIdentifier;
            token.text = std::string_view(start, length);
            return;
        }
        // '-' belongs to the number whenever a number follows it directly, so "1-2" gives the
        // tokens 1 and -2 with no operator between them.
        if (IsShaderDigit(c) || c == '-' || c == '.') {
            size_t length = ShaderNumberLength(m_Pos, m_End);
            // A mask starting with '0' arrives here rather than in the word rule. The longer match
            // wins and a tie goes to the mask: "0" is an empty mask and "0RG" gives 12, but "0.5"
            // is three characters as a number against one as a mask and stays a number.
            if (m_State == kScanColorMask && c == '0') {
                size_t mask = 0;
                int bits = 0;
                while (start + mask < m_End && ShaderMaskBit(uint8_t(start[mask])) >= 0)
                    bits |= ShaderMaskBit(uint8_t(start[mask++]));
                if (mask >= length) {
                    m_Pos = start + mask;
                    token.kind = kTokColorMaskRun;
                    token.value = bits;
                    m_State = kScanInitial;
                    return;
                }
            }
            // "2D" and "3D" are longer than the numbers 2 and 3.
            if ((c == '2' || c == '3') && length == 1 && m_Pos + 1 < m_End && ShaderLower(m_Pos[1]) == 'd' &&
                MatchKeyword(start, 2, token))
                return;
            if (length != 0) {
                m_Pos += length;
                token.kind = kTokNumber;
                token.number = ShaderNumberValue(start, length);
                return;
            }
        }
        if (c == '[' && m_Pos + 1 < m_End && IsShaderIdentStart(uint8_t(m_Pos[1]))) {
            const char* q = m_Pos + 2;
            while (q < m_End && IsShaderRefChar(uint8_t(*q))) ++q;
            // The token text leaves out the brackets. If the run ends on anything but ']', nothing
            // has been consumed and '[' is returned below as a single character.
            if (q < m_End && *q == ']') {
                token.kind = kTokPropertyRef;
                token.text = std::string_view(m_Pos + 1, size_t(q - m_Pos - 1));
                m_Pos = q + 1;
                return;
            }
        }
        if (c == '"') {
            const char* q = m_Pos + 1;
            int lines = 0;
            // There are no escape sequences: the first '"' ends the string, even after a
            // backslash. Strings may span lines.
            while (q < m_End && *q != '"' && *q != '\0') {
                if (*q == '\n') ++lines;
                ++q;
            }
            if (q < m_End && *q == '"') {
                token.kind = kTokString;
                token.text = std::string_view(m_Pos + 1, size_t(q - m_Pos - 1));
                m_Pos = q + 1;
                // Lines are counted only once the string is known to be closed. Otherwise scanning
                // resumes just after the opening quote and would count the same breaks a second
                // time. Going through CountLineBreak keeps the upper limit in force.
                for (int i = 0; i < lines; ++i) CountLineBreak();
                return;
            }
            // No closing quote (or a NUL inside): the quote is a character no rule accepts.
        }
        // These three states last for a whole block, so its closing brace ends them. They do not
        // track nesting, and the first '}' is enough. The brace itself is still returned as a
        // token.
        if (c == '}' && (m_State == kScanTextureStage || m_State == kScanFog || m_State == kScanStencil))
            m_State = kScanInitial;
        ++m_Pos;
        // A NUL byte needs a code of its own because kind 0 already means the end of the text.
        token.kind = c == 0 ? int(kTokNulChar) : int(c);
        return;
    }
    m_Ended = true;
}

}  // namespace Tintora
