/*
 * Fills and combines the records that the shader grammar builds up while it reads a text. Channel
 * bindings pass through ValidateChannelBinding and Bind into a slot table with two bit masks, and
 * Merge lays one table over another. MakeRoot supplies the render state that nested blocks copy
 * and change. The property adders share one helper that appends the record and sorts its
 * attributes, then write their own value fields. The sub-program adders append in reading order,
 * so the order of statements decides which constant buffer receives a parameter.
 */
#include "Runtime/Shaders/language/ParseTree.h"

#include <strings.h>

#include <cstdio>

#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Shaders/runtime/ShaderErrors.h"
#include "Runtime/Shaders/runtime/ShaderKeywords.h"

namespace Tintora {

// An unbound slot is -1 and not 0, because 0 is a valid source number; Merge relies on this to
// skip unbound slots. The fields have no initialisers of their own, so the constructor depends on
// this call.
void ParserChannels::Reset(ParserChannels& channels) {
    for (int32_t& slot : channels.slots) slot = -1;
    channels.targetMask = 0;
    channels.sourceMask = 0;
}

// Slots 0 and 13 to 28 take any source, even -1. Slots 1, 2 and 3 take just source 0, 2 and 1 in
// that order, and slots 4 to 12 take sources 3 to 5. So source 4 on slot 7 passes and source 1 on
// slot 2 is refused. A null error set drops the message but not the refusal.
bool ValidateChannelBinding(int source, int slot, ShaderErrors* errors) {
    bool accepted;
    if (slot == 0 || (slot >= 13 && slot <= 28))
        accepted = true;
    else if (slot == 1)
        accepted = source == 0;
    else if (slot == 2)
        accepted = source == 2;
    else if (slot == 3)
        accepted = source == 1;
    else if (slot >= 4 && slot <= 12)
        accepted = source >= 3 && source <= 5;
    else
        accepted = false;
    if (!accepted && errors != nullptr) {
        char message[96];
        // With 32-bit ints of at most 11 characters each, the message needs no more than 53 bytes
        // with its terminator, so it is never cut.
        std::snprintf(message, sizeof(message), "Invalid channel binding (%d to %d)", source, slot);
        errors->AddShaderError(message, 0, false, false);
    }
    return accepted;
}

// The slot check guards the array index when validate is false, and the source check keeps the
// mask shift below 32. A true result means the pair was not refused, which is not proof that
// something was bound.
bool ParserChannels::Bind(ParserChannels& channels, int source, int slot, bool validate, ShaderErrors* errors) {
    if (validate && !ValidateChannelBinding(source, slot, errors)) return false;
    if (slot < 0 || slot >= kSlotCount) return false;
    // An unknown channel name (-1) on a slot that accepts any source binds nothing: there is no
    // channel to feed the slot and no source bit to set.
    if (source < 0 || source >= 32) return true;
    // Slot 0 is not stored and gets no target bit; it only marks its source as used. Binding
    // source 2 to slot 0 adds 4 to sourceMask and changes nothing else.
    if (slot != 0) {
        channels.slots[slot] = source;
        channels.targetMask |= 1u << slot;
    }
    channels.sourceMask |= 1u << source;
    return true;
}

// Bound slots of the second table replace those of the first, and unbound ones leave the first as
// it was. If the first has slot 1 from source 0 and the second has slot 2 from source 2, the
// result has targetMask 6 and sourceMask 5.
void ParserChannels::Merge(ParserChannels& into, const ParserChannels& from) {
    for (int i = 0; i < kSlotCount; ++i) {
        int source = from.slots[i];
        if (source < 0) continue;
        if (i != 0) {
            into.slots[i] = source;
            into.targetMask |= 1u << i;
        }
        into.sourceMask |= 1u << source;
    }
}

namespace {
ParserValue ParserLiteral(float value) {
    ParserValue result;
    result.value = value;
    return result;
}
void SetParserColor(ParserColor& color, float r, float g, float b, float a) {
    color.r = ParserLiteral(r);
    color.g = ParserLiteral(g);
    color.b = ParserLiteral(b);
    color.a = ParserLiteral(a);
    color.propertyID = -1;
}
ParserValue ParserPropertyValue(const char* name) {
    ParserValue result;
    result.propertyID = FastPropertyName(name).index;
    return result;
}
}  // namespace

// Fields not set here keep their initialisers, so dstBlend, for example, is the literal 0. Every
// state of a parse descends from this one by copying.
ParserShaderState ParserShaderState::MakeRoot() {
    ParserShaderState state;
    state.zTest = ParserLiteral(4);
    state.zWrite = ParserLiteral(1);
    state.cullMode = ParserLiteral(2);
    state.srcBlend = ParserLiteral(1);
    state.srcBlendAlpha = ParserLiteral(1);
    state.colorMask = ParserLiteral(15);
    SetParserColor(state.color, 0, 0, 0, 1);
    SetParserColor(state.diffuse, 0, 0, 0, 1);
    SetParserColor(state.ambient, 0, 0, 0, 1);
    SetParserColor(state.specular, 0, 0, 0, 1);
    SetParserColor(state.emission, 0, 0, 0, 1);
    state.stencilComp = ParserLiteral(8);
    state.stencilCompFront = ParserLiteral(8);
    state.stencilCompBack = ParserLiteral(8);
    state.stencilReadMask = ParserLiteral(255);
    state.stencilWriteMask = ParserLiteral(255);
    state.fogStart = ParserPropertyValue("morva_FogStart");
    state.fogEnd = ParserPropertyValue("morva_FogEnd");
    state.fogDensity = ParserPropertyValue("morva_FogDensity");
    SetParserColor(state.fogColor, 0, 0, 0, 0);
    // This has to follow SetParserColor, which resets propertyID to -1.
    state.fogColor.propertyID = FastPropertyName("morva_FogColor").index;
    state.fogColor.propertyName = "morva_FogColor";
    state.fogMode = -1;
    return state;
}

namespace {
// HideInInspector and PerRendererData, in any letter case, become flag bits and are left out of
// the attribute list. The returned reference points into the vector and dies with the next add, so
// callers fill the record at once.
ParserProperty& AddParserProperty(ParserPropertyList& list, const std::string& name, const std::string& description,
                                  const std::vector<std::string>& attributes, int kind) {
    ParserProperty& property = list.emplace_back();
    property.name = name;
    property.description = description;
    for (const std::string& attribute : attributes) {
        if (strcasecmp(attribute.c_str(), "HideInInspector") == 0)
            property.flags |= kParserPropFlagHideInInspector;
        else if (strcasecmp(attribute.c_str(), "PerRendererData") == 0)
            property.flags |= kParserPropFlagPerRendererData;
        else
            property.attributes.push_back(attribute);
    }
    property.kind = kind;
    return property;
}
}  // namespace

void AddColorProperty(ParserPropertyList& list, const std::string& name, const std::string& description,
                      const std::vector<std::string>& attributes, const float values[4]) {
    ParserProperty& property = AddParserProperty(list, name, description, attributes, kParserPropColor);
    for (int i = 0; i < 4; ++i) property.values[i] = values[i];
}

void AddVectorProperty(ParserPropertyList& list, const std::string& name, const std::string& description,
                       const std::vector<std::string>& attributes, const float values[4]) {
    ParserProperty& property = AddParserProperty(list, name, description, attributes, kParserPropVector);
    for (int i = 0; i < 4; ++i) property.values[i] = values[i];
}

void AddFloatProperty(ParserPropertyList& list, const std::string& name, const std::string& description,
                      const std::vector<std::string>& attributes, float value) {
    AddParserProperty(list, name, description, attributes, kParserPropFloat).values[0] = value;
}

// Range(0, 1) with default 0.5 is stored as values 0.5, 0, 1, and values[3] stays 0.
void AddRangeProperty(ParserPropertyList& list, const std::string& name, const std::string& description,
                      const std::vector<std::string>& attributes, float value, float minimum, float maximum) {
    ParserProperty& property = AddParserProperty(list, name, description, attributes, kParserPropRange);
    property.values[0] = value;
    property.values[1] = minimum;
    property.values[2] = maximum;
}

void AddTextureProperty(ParserPropertyList& list, const std::string& name, const std::string& description,
                        const std::vector<std::string>& attributes, const ParserTextureDefault& texture) {
    ParserProperty& property = AddParserProperty(list, name, description, attributes, kParserPropTexture);
    property.textureMatrixName = texture.matrixName;
    property.textureName = texture.textureName;
    property.textureDimension = texture.dimension;
    property.texGenMode = texture.texGenMode;
}

void ParserSubProgram::AddConstantBuffer(const std::string& name, int size) {
    ParserConstantBuffer& buffer = constantBuffers.emplace_back();
    buffer.name = name;
    buffer.size = size;
}

void ParserSubProgram::AddConstantBufferBind(const std::string& name, int bindPoint) {
    constantBufferBinds.push_back(ParserConstantBufferBind{name, bindPoint});
}

// Before the first AddConstantBuffer the parameter lands in the program's own list. After it, each
// one goes to the newest buffer, and there is no way back to the program's list.
void ParserSubProgram::AddVectorParameter(int type, int index, int count, const std::string& name) {
    ParserParameter parameter{name, type, index, count};
    (constantBuffers.empty() ? vectors : constantBuffers.back().vectors).push_back(std::move(parameter));
}

void ParserSubProgram::AddMatrixParameter(int type, int index, const std::string& name, int rows) {
    ParserParameter parameter{name, type, index, rows};
    (constantBuffers.empty() ? matrices : constantBuffers.back().matrices).push_back(std::move(parameter));
}

void ParserSubProgram::AddTextureBinding(int index, const std::string& name, int dimension, int samplerUnit) {
    textures.push_back(ParserTextureBinding{name, index, dimension, samplerUnit});
}

void ParserSubProgram::AddBufferBinding(int index, const std::string& name) {
    buffers.push_back(ParserBufferBinding{name, index});
}

// The mask is replaced, not extended, so a second call drops the bits of the first, and an empty
// list gives 0.
void SetSubProgramKeywords(ParserSubProgram& program, const std::vector<std::string>& names) {
    uint64_t mask = 0;
    for (const std::string& name : names) {
        int index = ShaderKeyword::Create(name.c_str());
        // Indices 6 and 70 both set bit 6. The 64-bit cast is needed because shifting a plain int
        // that far is undefined.
        if (index >= 0) mask |= uint64_t(1) << (index % 64);
    }
    program.keywordMask = mask;
}

}  // namespace Tintora
