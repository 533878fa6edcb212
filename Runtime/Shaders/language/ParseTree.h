#pragma once
// The parse tree of a shader text: what the grammar's actions record, and the small operations on
// those records that the grammar calls (channel bindings, property and sub-program adders). The
// builder of the runtime shader reads the tree and the caller throws it away afterwards.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ShaderErrors;

namespace Tintora {

// One number of the render state: a literal (propertyID -1) or a material property read at draw time.
struct ParserValue {
    float value = 0.0f;
    int32_t propertyID = -1;
};

// A colour: four values, or a whole vector property (propertyID, with its name kept).
struct ParserColor {
    ParserValue r, g, b, a;
    int32_t propertyID = -1;
    std::string propertyName;
};

typedef std::map<int, int> ParserTagMap;

// Vertex channel bindings: slot -> source channel (-1 unbound), with the slot and source bit masks.
struct ParserChannels {
    enum { kSlotCount = 29 };
    int32_t slots[kSlotCount];
    uint32_t targetMask;
    uint32_t sourceMask;

    ParserChannels() { Reset(*this); }
    static void Reset(ParserChannels& channels);
    // False when validation refused the pair (the error went to the set).
    static bool Bind(ParserChannels& channels, int source, int slot, bool validate, ShaderErrors* errors);
    static void Merge(ParserChannels& into, const ParserChannels& from);
};
bool ValidateChannelBinding(int source, int slot, ShaderErrors* errors);

struct ParserShaderState {
    std::string name;
    ParserValue zTest, zWrite, alphaTestFunction, alphaTestReference, shininess, cullMode, offsetFactor, offsetUnits;
    bool lighting = false;
    ParserValue alphaToMask;
    ParserValue srcBlend, dstBlend, srcBlendAlpha, dstBlendAlpha, blendOp, blendOpAlpha, colorMask;
    ParserColor color, diffuse, ambient, specular, emission;
    bool separateSpecular = false;
    ParserValue stencilPass, stencilFail, stencilZFail, stencilComp;
    ParserValue stencilPassFront, stencilFailFront, stencilZFailFront, stencilCompFront;
    ParserValue stencilPassBack, stencilFailBack, stencilZFailBack, stencilCompBack;
    ParserValue stencilReadMask, stencilWriteMask, stencilRef;
    ParserValue fogStart, fogEnd, fogDensity;
    ParserColor fogColor;
    int32_t fogMode = -1;
    int32_t gpuProgramID = -1;
    int32_t colorMaterial = 0;
    ParserChannels channels;
    ParserTagMap tags;
    int32_t lod = 0;

    // The root state of a parse: the documented defaults, fog values reading the built-in fog properties.
    static ParserShaderState MakeRoot();
};

struct ParserTextureStage {
    int32_t textureID = -1;
    int32_t matrixID = -1;
    uint32_t colorCombine = 0x01010000u;
    uint32_t alphaCombine = 0x01050004u;
    ParserColor constantColor;
    bool hasConstantColor = false;
};

struct ParserTextureDefault {
    std::string matrixName;
    std::string textureName;
    int32_t dimension = 5;
    int32_t texGenMode = 0;
};

enum ParserPropertyKind {
    kParserPropColor = 0,
    kParserPropVector,
    kParserPropFloat,
    kParserPropRange,
    kParserPropTexture
};
enum { kParserPropFlagHideInInspector = 1, kParserPropFlagPerRendererData = 2 };

struct ParserProperty {
    std::string name;
    std::string description;
    std::vector<std::string> attributes;
    int32_t kind = 0;
    int32_t flags = 0;
    float values[4] = {0, 0, 0, 0};
    std::string textureMatrixName;
    std::string textureName;
    int32_t textureDimension = 5;
    int32_t texGenMode = 0;
};
typedef std::vector<ParserProperty> ParserPropertyList;

void AddColorProperty(ParserPropertyList& list, const std::string& name, const std::string& description,
                      const std::vector<std::string>& attributes, const float values[4]);
void AddVectorProperty(ParserPropertyList& list, const std::string& name, const std::string& description,
                       const std::vector<std::string>& attributes, const float values[4]);
void AddFloatProperty(ParserPropertyList& list, const std::string& name, const std::string& description,
                      const std::vector<std::string>& attributes, float value);
void AddRangeProperty(ParserPropertyList& list, const std::string& name, const std::string& description,
                      const std::vector<std::string>& attributes, float value, float minimum, float maximum);
void AddTextureProperty(ParserPropertyList& list, const std::string& name, const std::string& description,
                        const std::vector<std::string>& attributes, const ParserTextureDefault& texture);

// Value types of program parameters.
enum ParserParamType { kParserParamFloat = 0, kParserParamInt, kParserParamBool, kParserParamHalf, kParserParamShort };

struct ParserParameter {
    std::string name;
    int32_t type = 0;
    int32_t index = 0;
    int32_t count = 4;  // vector components or matrix rows
};
struct ParserTextureBinding {
    std::string name;
    int32_t index = 0;
    int32_t dimension = 0;
    int32_t samplerUnit = 0;
};
struct ParserBufferBinding {
    std::string name;
    int32_t index = 0;
};
struct ParserConstantBuffer {
    std::string name;
    std::vector<ParserParameter> matrices;
    std::vector<ParserParameter> vectors;
    int32_t size = 0;
};
struct ParserConstantBufferBind {
    std::string name;
    int32_t bindPoint = 0;
};

struct ParserSubProgram {
    std::string text;
    ParserChannels channels;
    uint64_t keywordMask = 0;
    std::vector<ParserParameter> vectors;
    std::vector<ParserParameter> matrices;
    std::vector<ParserTextureBinding> textures;
    std::vector<ParserBufferBinding> buffers;
    std::vector<ParserConstantBuffer> constantBuffers;
    std::vector<ParserConstantBufferBind> constantBufferBinds;

    ParserSubProgram() {
        vectors.reserve(8);
        matrices.reserve(4);
        textures.reserve(4);
    }
    // The sub-program adders; constants go to the last constant buffer declared before them.
    void AddConstantBuffer(const std::string& name, int size);
    void AddConstantBufferBind(const std::string& name, int bindPoint);
    void AddVectorParameter(int type, int index, int count, const std::string& name);
    void AddMatrixParameter(int type, int index, const std::string& name, int rows);
    void AddTextureBinding(int index, const std::string& name, int dimension, int samplerUnit);
    void AddBufferBinding(int index, const std::string& name);
};
typedef std::vector<std::unique_ptr<ParserSubProgram>> ParserSubProgramList;

// Sets keywordMask from keyword names (each index taken modulo 64; names the table refuses set nothing).
void SetSubProgramKeywords(ParserSubProgram& program, const std::vector<std::string>& names);

enum ParserPassType { kParserPassNormal = 0, kParserPassUse = 1, kParserPassGrab = 2 };
enum { kProgramSlotCount = 6 };

struct ParserBasePass {
    explicit ParserBasePass(int passType) : type(passType) {}
    virtual ~ParserBasePass() = default;
    int32_t type;
};

struct ParserPass : ParserBasePass {
    ParserPass() : ParserBasePass(kParserPassNormal) {}
    ParserShaderState state;  // name, render state, channels, tags, LOD as the pass closed
    std::vector<ParserTextureStage> textureStages;
    // Slot 1 "vp", 2 "fp", 3 "gp", 4 "hp", 5 "dp"; slot 0 is never filled; null = no program block.
    std::unique_ptr<ParserSubProgramList> programs[kProgramSlotCount];
};

struct ParserUsePass : ParserBasePass {
    ParserUsePass() : ParserBasePass(kParserPassUse) {}
    std::string passName;
};

struct ParserGrabPass : ParserBasePass {
    ParserGrabPass() : ParserBasePass(kParserPassGrab) {}
    std::string name;
    std::string textureName;
    ParserTagMap tags;
};

struct ParserSubShader {
    std::vector<std::unique_ptr<ParserBasePass>> passes;
    ParserTagMap tags;
    int32_t lod = 0;
};

struct ParserShader {
    ParserPropertyList properties;
    std::vector<std::unique_ptr<ParserSubShader>> subShaders;
    std::string name;
    std::string customEditorName;
    std::string fallbackName;
    std::vector<std::pair<std::string, std::string>> dependencies;
    bool fallbackOff = false;
};

}  // namespace Tintora
