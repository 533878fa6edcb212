/*
 * Turns fixed-function render state into Metal shader source and keeps the resulting programs in a
 * process-wide cache. Device state is first reduced to a FixedFunctionStateKey; the vertex and
 * fragment writers read nothing but that key, so equal keys give equal text. Each comparator
 * orders keys by the fields its own stage depends on, which lets one half of a pair be reused
 * while the other is generated. Tables of uniform members drive both the struct text in the
 * shaders and the parameter layouts that fill the buffers, so the two stay in step. The layouts
 * and programs belong to the cache until it is cleared.
 */
#include "Runtime/GfxDevice/metal/MetalFixedFunction.h"

#include <cstring>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceStates.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/Shaders/runtime/TexEnv.h"
#include "platform/metal/Metal.h"

namespace {
// Must equal the sum of the vertex member table: 12 matrices of 64 bytes are 768, 41 vectors of 16
// bytes are 656, together 1424. Adding or removing a member means changing this number by hand.
constexpr int kFFMetalVertexUniformSize = 1424;
// Four constant colours and the alpha reference, five vectors of 16 bytes each.
constexpr int kFFMetalFragmentUniformSize = 80;
// Only these units have a constant colour in the fragment uniform structure.
constexpr int kFFMetalConstantColorUnits = 4;

// A member of a generated uniform structure and the built-in value that feeds it.
struct FFMetalUniformMember {
    // Selects float4x4 and 64 bytes when true, float4 and 16 bytes when false. No smaller type
    // exists here, so even a scalar such as shininess occupies a whole float4 and is read through
    // .x. With only these two sizes the struct needs no padding.
    bool matrix;
    std::string name;
    // The name under which the parameter is registered in the layout; `name` appears only in the
    // shader text.
    std::string builtin;
};

// The order of this table is the memory order of the vertex uniform buffer, because both the
// struct writer and the layout builder walk it from front to back. Moving an entry moves both
// sides together. The list is built once, on first use.
const std::vector<FFMetalUniformMember>& FFMetalVertexUniformMembers() {
    static const std::vector<FFMetalUniformMember> members = [] {
        std::vector<FFMetalUniformMember> m = {
            {true, "mvp", "glstate_matrix_mvp"},
            {true, "mv", "glstate_matrix_modelview0"},
            {true, "mv_invt", "glstate_matrix_invtrans_modelview0"},
            {true, "normalMatrix", "_glesNormalMatrix"},
        };
        for (int i = 0; i < 8; ++i)
            m.push_back({true, "matrix_texture" + std::to_string(i), "glstate_matrix_texture" + std::to_string(i)});
        m.push_back({false, "fogColor", "_glesFogColor"});
        m.push_back({false, "fogParams", "_glesFogParams"});
        m.push_back({false, "lightmodel_ambient", "glstate_lightmodel_ambient"});
        m.push_back({false, "ff_color", "_glesFFColor"});
        for (const char* part : {"ambient", "diffuse", "specular", "shininess", "emission"})
            m.push_back({false, std::string("mat_") + part, std::string("_glesFrontMaterial.") + part});
        const char* kinds[4][2] = {{"Diffuse", "morva_LightColor"},
                                   {"Position", "morva_LightPosition"},
                                   {"SpotDirection", "morva_SpotDirection"},
                                   {"Atten", "morva_LightAtten"}};
        // Lights are grouped by kind, not by light: the eight Diffuse vectors come first, then the
        // eight Position vectors, and so on. With light0Diffuse at offset 912, light1Diffuse is at
        // 928 and light0Position at 1040.
        for (const auto& kind : kinds)
            for (int i = 0; i < 8; ++i)
                m.push_back({false, "light" + std::to_string(i) + kind[0], kind[1] + std::to_string(i)});
        return m;
    }();
    return members;
}

// Same contract as the vertex table: order is buffer order. The four colours fill offsets 0 to 63
// and alphaTestReference sits at 64.
const std::vector<FFMetalUniformMember>& FFMetalFragmentUniformMembers() {
    static const std::vector<FFMetalUniformMember> members = [] {
        std::vector<FFMetalUniformMember> m;
        for (int i = 0; i < kFFMetalConstantColorUnits; ++i)
            m.push_back({false, "textureEnvColor" + std::to_string(i), "_glesTextureEnvColor" + std::to_string(i)});
        m.push_back({false, "alphaTestReference", "_glesAlphaTestReference"});
        return m;
    }();
    return members;
}

// Emits the members in table order without explicit offsets, so the shader relies on Metal's
// natural packing of float4x4 and float4 to agree with the offsets computed in
// BuildFixedFunctionUniformLayouts.
void WriteFFMetalUniformStruct(std::string& out, const char* name, const std::vector<FFMetalUniformMember>& members) {
    out += "struct ";
    out += name;
    out += "\n{\n";
    for (const FFMetalUniformMember& member : members) {
        out += member.matrix ? "\tfloat4x4\t" : "\tfloat4\t";
        out += member.name;
        out += ";\n";
    }
    out += "};\n";
}

// Caps the count at the eight units that the per-unit arrays, the matrix table and the packed
// flags have room for.
int FFMetalUnitCount(const FixedFunctionStateKey& key) { return key.unitCount > 8 ? 8 : key.unitCount; }
bool FFMetalIsCube(const FixedFunctionStateKey& key, int unit) { return (key.cubeMask >> unit) & 1u; }
// texCoordFlags holds two bits per unit: the lower asks for the texture matrix, the upper marks
// projective coordinates. For unit 3 these are bits 6 and 7.
bool FFMetalNeedsMatrix(const FixedFunctionStateKey& key, int unit) { return (key.texCoordFlags >> (2 * unit)) & 1u; }
bool FFMetalProjected(const FixedFunctionStateKey& key, int unit) { return (key.texCoordFlags >> (2 * unit + 1)) & 1u; }
// Light types are packed four bits each, so eight lights fill the 32-bit word; light 2 is in bits
// 8 to 11. An index past the word yields 2, which the vertex writer treats as a point light.
int FFMetalLightType(const FixedFunctionStateKey& key, int light) {
    return light < 8 ? int((key.lightTypes >> (4 * light)) & 15u) : 2;
}

// The type of a unit's interpolated coordinates. A cube unit's stay three-component whatever its
// texture generation: its vertex line writes .xyz and its sample reads .xyz.
const char* FFMetalTexCoordType(const FixedFunctionStateKey& key, int unit) {
    if (FFMetalIsCube(key, unit)) return "\tfloat3 texcoord";
    return key.texGenModes[unit] == 2 ? "\tfloat4 texcoord" : "\tfloat2 texcoord";
}

// Used for both the vertex output and the fragment input. The two structs are separate types that
// Metal links by member, so names and types have to agree; sharing this loop guarantees it. A unit
// that does not sample its texture gets no interpolator.
void WriteFFMetalCoordinateMembers(std::string& out, const FixedFunctionStateKey& key) {
    for (int j = 0; j < FFMetalUnitCount(key); ++j) {
        if (!UnitSamplesTexture(key, j)) continue;
        out += FFMetalTexCoordType(key, j);
        out += std::to_string(j) + ";\n";
    }
}

// Tells whether the vertex program declares a vertexColor variable. It is false only when bit 0 is
// set while bits 5 and 6 are both clear: 0x01 gives false, 0x21 and 0x00 give true.
bool FFMetalVertexColorDefined(const FixedFunctionStateKey& key) { return (key.flags & 0x61) != 1; }

// First of three pieces that are joined in order. It ends inside the body of computeLighting,
// after the diffuse term, so the text is not valid until kFFMetalPointAndSpotLights closes the
// function. direction() returns an unnormalised vector; its callers need the length for
// attenuation.
const char* const kFFMetalLightFunctions =
    "float3 direction(float4 from, float4 to);\n"
    "float3 computeLighting(LightSourceParameters light, float3 dirToLight, float3 eyeNormal, MaterialParameters "
    "mat);\n"
    "float3 computeDirLight(LightSourceParameters light, float3 eyeNormal, MaterialParameters mat);\n"
    "float3 computePointLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, MaterialParameters "
    "mat);\n"
    "float3 computeSpotLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, MaterialParameters "
    "mat);\n"
    "float3 direction(float4 from, float4 to)\n"
    "{\n"
    "\treturn (to.xyz * from.w - from.xyz * to.w);\n"
    "}\n\n"
    "float3 computeLighting(LightSourceParameters light, float3 dirToLight, float3 eyeNormal, MaterialParameters "
    "mat)\n"
    "{\n"
    "\tfloat NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n"
    "\tfloat3 color = NdotL * mat.diffuse.rgb * light.diffuse.rgb;\n";

// Optional middle piece, placed inside computeLighting. The half vector uses the fixed view
// direction (0, 0, 1) instead of one per vertex, so no eye position is needed. The NdotL test
// keeps highlights off surfaces facing away from the light.
const char* const kFFMetalSpecular =
    "\tif (NdotL > 0.0)\n"
    "\t{\n"
    "\t\tfloat3 h = normalize(dirToLight + float3(0.0, 0.0, 1.0));\n"
    "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"
    "\t\tcolor += pow(HdotN, mat.shininess) * mat.specular.rgb * light.diffuse.rgb;\n"
    "    }\n";

// Closing piece: it finishes computeLighting and adds the three light kinds. The squared distance
// is taken before dirToLight is normalised, since afterwards it would be 1. With atten.z 0.25 and
// a squared distance of 4, attenuation is 1 / (1 + 1) = 0.5. The spot factor rises linearly from
// the cosine atten.x: with atten.x 0.5 and atten.y 4, a rho of 0.625 gives 0.5 and 0.75 gives 1.
// spotDirection has to point back toward the light for rho to be positive.
const char* const kFFMetalPointAndSpotLights =
    "\treturn color;\n"
    "}\n\n"
    "float3 computeDirLight(LightSourceParameters light, float3 eyeNormal, MaterialParameters mat)\n"
    "{\n"
    "    float3 dirToLight = light.position.xyz;\n"
    "    return clamp(computeLighting(light, dirToLight, eyeNormal, mat), 0.0, 1.0);\n"
    "}\n\n"
    "float3 computePointLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, MaterialParameters "
    "mat)\n"
    "{\n"
    "    float3 dirToLight = direction(eyePosition, light.position);\n"
    "    float distSqr = dot(dirToLight, dirToLight);\n"
    "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
    "    dirToLight *= rsqrt(distSqr);\n"
    "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, mat), 0.0, 1.0);\n"
    "}\n\n"
    "float3 computeSpotLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, MaterialParameters "
    "mat)\n"
    "{\n"
    "    float3 dirToLight = direction(eyePosition, light.position);\n"
    "    float distSqr = dot(dirToLight, dirToLight);\n"
    "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
    "    dirToLight *= rsqrt(distSqr);\n"
    "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n"
    "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n"
    "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n"
    "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, mat), 0.0, 1.0);\n"
    "}\n";

const char* const kFFMetalHeader = "#include <metal_stdlib>\nusing namespace metal;\n";
}  // namespace

// --- Keys ------------------------------------------------------------------------------------------

bool FixedFunctionVertexKeyLess::operator()(const FixedFunctionStateKey& a, const FixedFunctionStateKey& b) const {
    // Has to cover each field the vertex writer reads, or two states needing different text would
    // share one program. alphaTest is left out because only the fragment shader uses it.
    const uint32_t left[] = {a.lightTypes, a.texCoordFlags, a.cubeMask, a.unitCount, a.lightCount, a.fogMode, a.flags};
    const uint32_t right[] = {b.lightTypes, b.texCoordFlags, b.cubeMask, b.unitCount, b.lightCount, b.fogMode, b.flags};
    for (size_t i = 0; i < sizeof(left) / sizeof(left[0]); ++i)
        if (left[i] != right[i]) return left[i] < right[i];
    // unitCount is already known to be equal here, so the limit taken from `a` holds for `b` as
    // well. The combiners matter to the vertex stage because they decide, through
    // UnitSamplesTexture, which coordinates are declared and written.
    for (int u = 0; u < FFMetalUnitCount(a); ++u) {
        if (a.texGenModes[u] != b.texGenModes[u]) return a.texGenModes[u] < b.texGenModes[u];
        if (a.colorCombiners[u] != b.colorCombiners[u]) return a.colorCombiners[u] < b.colorCombiners[u];
        if (a.alphaCombiners[u] != b.alphaCombiners[u]) return a.alphaCombiners[u] < b.alphaCombiners[u];
    }
    return false;
}

// Lighting, the flags and texCoordFlags are ignored, since the fragment writer never reads them;
// keys that differ only there count as equal. texGenModes is compared because mode 2 changes the
// coordinate type and adds a divide. A field newly read by the fragment writer must be added here.
bool FixedFunctionFragmentKeyLess::operator()(const FixedFunctionStateKey& a, const FixedFunctionStateKey& b) const {
    const uint32_t left[] = {a.cubeMask, a.unitCount, a.fogMode, a.alphaTest};
    const uint32_t right[] = {b.cubeMask, b.unitCount, b.fogMode, b.alphaTest};
    for (size_t i = 0; i < sizeof(left) / sizeof(left[0]); ++i)
        if (left[i] != right[i]) return left[i] < right[i];
    for (int u = 0; u < FFMetalUnitCount(a); ++u) {
        if (a.texGenModes[u] != b.texGenModes[u]) return a.texGenModes[u] < b.texGenModes[u];
        if (a.colorCombiners[u] != b.colorCombiners[u]) return a.colorCombiners[u] < b.colorCombiners[u];
        if (a.alphaCombiners[u] != b.alphaCombiners[u]) return a.alphaCombiners[u] < b.alphaCombiners[u];
    }
    return false;
}

// Fills the key from the current device state and the channel bindings. Values are clamped or
// masked on the way in, so the writers can index and shift by them without further checks.
void BuildFixedFunctionKey(const GfxDeviceMetal& device, FixedFunctionStateKey& key, const ChannelAssigns& channels) {
    // The fields are filled with |= or only under some condition, so they must start at zero. It
    // also keeps the entries of inactive units at a fixed value.
    std::memset(&key, 0, sizeof(key));
    const GfxDeviceMetal::FFState& ff = device.GetFFState();
    key.flags = ff.lighting ? kFFKeyLighting : 0;
    // With lighting off, the light count and types stay zero, so leftover light settings do not
    // produce extra vertex programs.
    if (ff.lighting) {
        int lights = ff.lightCount < 0 ? 0 : ff.lightCount > 8 ? 8 : ff.lightCount;
        key.lightCount = uint8_t(lights);
        // Stays true when there are no lights; the vertex writer therefore tests lightCount as
        // well before it relies on the flag.
        bool allDirectional = true;
        for (int i = 0; i < lights; ++i) {
            uint32_t type = uint32_t(ff.lightTypes[i]) & 15u;
            // Four bits per light, matching FFMetalLightType. Types 1, 0, 2 for lights 0 to 2 pack
            // to 0x201.
            key.lightTypes |= type << (4 * i);
            if (type != 1) allDirectional = false;
        }
        if (allDirectional) key.flags |= kFFKeyAllLightsDirectional;
        if (ff.separateSpecular) key.flags |= kFFKeySeparateSpecular;
        if (ff.colorMaterial == 1)
            key.flags |= kFFKeyColorMaterialEmission;
        else if (ff.colorMaterial == 2)
            key.flags |= kFFKeyColorMaterialAmbientDiffuse;
        else if (ff.colorMaterial != 0)
            ErrorString("Unsupported color material mode");
    }
    int units = device.GetActiveTextureUnitCount();
    units = units < 0 ? 0 : units > 8 ? 8 : units;
    key.unitCount = uint8_t(units);
    for (int u = 0; u < units; ++u) {
        const MetalTextureUnit& unit = device.GetTextureUnit(u);
        if (unit.dimension == 4) key.cubeMask |= uint8_t(1u << u);
        key.colorCombiners[u] = unit.colorCombiner;
        key.alphaCombiners[u] = unit.alphaCombiner;
        key.texGenModes[u] = uint32_t(unit.texGen);
        // Any generated coordinate needs the matrix, and so does a plain one whose texture matrix
        // is not identity. Only a plain unit with an identity matrix can have its coordinates
        // copied directly.
        if (unit.texGen != 0 || !unit.identity) key.texCoordFlags |= 1u << (2 * u);
        if (unit.projective) key.texCoordFlags |= 1u << (2 * u + 1);
    }
    key.fogMode = uint8_t(ff.fogMode < 0 || ff.fogMode > 3 ? 0 : ff.fogMode);
    const GfxBlendState* blend = reinterpret_cast<const GfxBlendState*>(device.GetCurrentBlendState());
    // No blend state means no alpha test. Values outside 1 to 7 also become 0, so a state holding
    // 8 shares its program with one that has no test.
    int alphaTest = blend != nullptr ? blend->alphaTest : 0;
    key.alphaTest = uint8_t(alphaTest <= 0 || alphaTest >= 8 ? 0 : alphaTest);
    if (channels.GetSourceForTarget(kVertexCompColor) != kShaderChannelColor) key.flags |= kFFKeyNoVertexColor;
    // The normal may feed any of these slots, not just a dedicated one; a single match is enough
    // to declare the normal attribute.
    for (int slot = 1; slot <= 12; ++slot)
        if (channels.GetSourceForTarget(slot) == kShaderChannelNormal) key.flags |= kFFKeyNormalBound;
}

// Decides whether a unit needs coordinates at all. It looks for source 1, the texture, in any of
// the three decoded arguments of either combiner word. Both writers ask this function, which keeps
// attribute, interpolator and sample present or absent together. An out-of-range unit gives false
// before the arrays are touched.
bool UnitSamplesTexture(const FixedFunctionStateKey& key, int unit) {
    if (unit < 0 || unit >= FFMetalUnitCount(key)) return false;
    for (uint32_t word : {key.colorCombiners[unit], key.alphaCombiners[unit]}) {
        int operation = 0, scale = 1, sources[3], modifiers[3];
        DecodeTextureCombiner(word, operation, sources, modifiers, scale, false);
        if (operation < 10 && (sources[0] == 1 || sources[1] == 1 || sources[2] == 1)) return true;
    }
    return false;
}

// --- Combiners -------------------------------------------------------------------------------------

void WriteCombinerArgument(std::string& out, int unit, int part, int operand, int source) {
    // Appends one operand as a parenthesised source plus a swizzle. `part` picks the width: 0 is
    // four components, 1 is rgb, 2 is alpha. Operands 0 and 1 read colour and alpha, while 2 and 3
    // read one minus those. Source 1 with operand 3 and part 1 gives "(float4(1.0) -
    // texture).aaa".
    out += "(";
    if (operand == 2 || operand == 3) out += "float4(1.0) - ";
    switch (source) {
        case 0:
            out += "prev";
            break;
        case 1:
            out += "texture";
            break;
        case 2:
            if (unit < kFFMetalConstantColorUnits) {
                out += "mtl_u.textureEnvColor" + std::to_string(unit);
            } else {
                // The uniform structure has no constant colour for this unit: it reads as white.
                ReportLogFormat(kLogModeError, "Metal: texture unit %d has no constant colour; white is used\n", unit);
                out += "float4(1.0)";
            }
            break;
        case 3:
            out += "mtl_i.v_color";
            break;
        default:
            PrintToConsole("Error: Unsupported combiner source %d\n", source);
            out += "float4(1.0)";
            break;
    }
    out += ")";
    // The parentheses closed just before make the swizzle apply to the whole complement and not
    // only to the source. Alpha is repeated to the width of the part so that it can be combined
    // with a colour argument. An operand outside 0 to 3 gets no swizzle.
    static const char* const kColorSwizzles[3] = {".rgba", ".rgb", ".a"};
    static const char* const kAlphaSwizzles[3] = {".aaaa", ".aaa", ".a"};
    if (part < 0 || part > 2) part = 0;
    if (operand == 1 || operand == 3)
        out += kAlphaSwizzles[part];
    else if (operand == 0 || operand == 2)
        out += kColorSwizzles[part];
}

// Writes one assignment to color, color.rgb or color.a, depending on `part`. The caller must
// already have emitted `prev`, and `texture` if the word reads it, in the same shader block.
void WriteCombinerStatement(std::string& out, int unit, uint32_t word, int part) {
    if (part < 0 || part > 2) part = 0;
    int operation = 0, scale = 1, sources[3], modifiers[3];
    DecodeTextureCombiner(word, operation, sources, modifiers, scale, false);
    static const char* const kTypes[3] = {"float4", "float3", "float"};
    static const char* const kTargets[3] = {"", ".rgb", ".a"};
    const std::string T = kTypes[part];
    // The width is passed per call because some operations read an argument at a different width
    // from the one they write.
    auto argument = [&](int index, int argumentPart) {
        std::string text;
        WriteCombinerArgument(text, unit, argumentPart, modifiers[index], sources[index]);
        return text;
    };
    out += "        color";
    out += kTargets[part];
    out += " = ";
    switch (operation) {
        case kCombinerReplace:
            out += argument(0, part);
            break;
        case kCombinerModulate:
            out += argument(0, part) + " * " + argument(1, part);
            break;
        case kCombinerAdd:
            // Sums and differences are wrapped in parentheses because a scale may be appended at
            // the end; without them only the last term would be multiplied.
            out += "(" + argument(0, part) + " + " + argument(1, part) + ")";
            break;
        case kCombinerAddSigned:
            out += "(" + argument(0, part) + " + " + argument(1, part) + " - " + T + "(0.5)" + ")";
            break;
        case kCombinerSubtract:
            out += "(" + argument(0, part) + " - " + argument(1, part) + ")";
            break;
        case kCombinerLerp:
            // Computes argument 0 times w plus argument 1 times (1 - w), where w is the alpha
            // component of argument 2 for every part. The first two are swapped because mix()
            // takes the value for weight 0 first.
            out += "mix(" + argument(1, part) + ", " + argument(0, part) + ", " + argument(2, 2) + ")";
            break;
        case kCombinerDot3:
            // The factor 4 expands both vectors from 0..1 to -1..1, as 2(a - 0.5) times 2(b -
            // 0.5). Two inputs of (1, 0.5, 0.5) give 4 * 0.25 = 1. The dot product is always taken
            // over rgb. In the four-component form it fills rgb only, and alpha comes from
            // argument 0.
            if (part == 0)
                out += T + "(float3(4.0 * dot(" + argument(0, 1) + " - float3(0.5), " + argument(1, 1) +
                       " - float3(0.5))), " + argument(0, 2) + ")";
            else
                out += T + "(4.0* dot(" + argument(0, 1) + " - float3(0.5), " + argument(1, 1) + " - float3(0.5)))";
            break;
        case kCombinerDot3RGBA:
            // Unlike the plain Dot3 case, the result is spread to all components, alpha included.
            out += T + "(4.0 * dot(" + argument(0, 1) + " - float3(0.5), " + argument(1, 1) + " - float3(0.5)))";
            break;
        case kCombinerMultiplyAdd:
            // Argument 2 is the multiplier and argument 1 the addend, which is not the order in
            // which they are numbered.
            out += "(" + argument(0, part) + " * " + argument(2, part) + " + " + argument(1, part) + ")";
            break;
        case kCombinerMultiplySubtract:
            out += "(" + argument(0, part) + " * " + argument(2, part) + " - " + argument(1, part) + ")";
            break;
        default:
            ReportLogFormat(kLogModeError, "Error: Unknown combiner operation %d\n", operation);
            out += T + "(1.0)";
            break;
    }
    // A scale of 2 appends " * float(2.0)", which covers the full expression built above.
    if (scale != 1) out += " * float(" + std::to_string(scale) + ".0)";
    out += ";\n";
}

// --- Vertex program --------------------------------------------------------------------------------

void WriteFixedFunctionVertexProgram(std::string& out, const FixedFunctionStateKey& key) {
    // Writes the structs first, then the lighting helpers that use them, and main last. Within
    // main, eyePosition and vertexColor are emitted before the lines that read them.
    const int units = FFMetalUnitCount(key);
    const bool lighting = (key.flags & kFFKeyLighting) != 0;
    const bool vertexColor = FFMetalVertexColorDefined(key);
    // The eye-space position costs a matrix multiply, so it is emitted only if a light may be
    // non-directional or a unit uses generation mode 1 or 4, whose text refers to it.
    bool eyePosition = lighting && key.lightCount != 0 && (key.flags & kFFKeyAllLightsDirectional) == 0;
    for (int u = 0; u < units; ++u)
        if (key.texGenModes[u] == 1 || key.texGenModes[u] == 4) eyePosition = true;

    out += "struct ffpMtlVProgInput\n{\n\tfloat4\tpos [[attribute(0)]];\n";
    // Attribute indices are handed out consecutively after the position, with no gap for an absent
    // input. With no colour, a normal, and units 0 and 2 sampling, the normal is 1, texcoord0 is 2
    // and texcoord2 is 3. The vertex layout bound at draw time must count in the same order.
    int attribute = 1;
    if (vertexColor && (key.flags & kFFKeyNoVertexColor) == 0)
        out += "\tfloat4 color [[attribute(" + std::to_string(attribute++) + ")]];\n";
    if (key.flags & kFFKeyNormalBound) out += "\tfloat3 normal [[attribute(" + std::to_string(attribute++) + ")]];\n";
    for (int j = 0; j < units; ++j)
        if (UnitSamplesTexture(key, j))
            out += "\tfloat3 texcoord" + std::to_string(j) + " [[attribute(" + std::to_string(attribute++) + ")]];\n";
    out += "};\nstruct ffpMtlVProgOutput\n{\n\tfloat4\tscreen_pos [[position]];\n\tfloat4\tv_color;\n";
    WriteFFMetalCoordinateMembers(out, key);
    // The fragment input declares these two under the same condition; the tests must change
    // together.
    if (key.fogMode > 0) out += "    float4 fogColorPreMul;\n    float4 fogVar;\n";
    out += "\tfloat\tpoint_sz [[point_size]];\n};\n\n";
    out +=
        "struct LightSourceParameters\n{\n\tfloat4\tdiffuse;\n\tfloat4\tposition;\n\tfloat4\tatten;\n"
        "\tfloat3\tspotDirection;\n};\n";
    out += "struct MaterialParameters\n{\n\tfloat4\tdiffuse;\n\tfloat4\tspecular;\n\tfloat\tshininess;\n};\n\n";
    if (lighting) {
        // The order of these pieces is fixed, since the optional specular block has to fall inside
        // the unfinished computeLighting body.
        out += kFFMetalLightFunctions;
        if (key.flags & kFFKeySeparateSpecular) out += kFFMetalSpecular;
        out += kFFMetalPointAndSpotLights;
    }
    WriteFFMetalUniformStruct(out, "ffpMtlVProgUniform", FFMetalVertexUniformMembers());
    out +=
        "vertex ffpMtlVProgOutput ffpMtlVProgMain(ffpMtlVProgInput mtl_i [[stage_in]], constant "
        "ffpMtlVProgUniform& mtl_u [[buffer(0)]])\n{\n\tffpMtlVProgOutput mtl_o;\n"
        "\tmtl_o.screen_pos = mtl_u.mvp * mtl_i.pos;\n\tmtl_o.point_sz = 1.0f;\n";
    if (eyePosition) out += "    float4 eyePosition  = mtl_u.mv * mtl_i.pos;\n";
    for (int u = 0; u < units; ++u) {
        if (!UnitSamplesTexture(key, u)) continue;
        const std::string j = std::to_string(u);
        const uint32_t mode = key.texGenModes[u];
        if (FFMetalIsCube(key, u)) {
            // The coordinate is a direction, so w is 0 and the translation of the texture matrix
            // has no effect on it.
            out += "\tmtl_o.texcoord" + j + " = (mtl_u.matrix_texture" + j + " * float4(mtl_i.texcoord" + j +
                   ", 0)).xyz;\n";
            // Reuses the value just written as the surface normal for the reflection, so this line
            // has to follow the matrix line.
            if (mode == 4)
                out +=
                    "\tmtl_o.texcoord" + j + " = reflect(eyePosition.xyz * eyePosition.w, mtl_o.texcoord" + j + ");\n";
        } else if (mode == 1) {
            // Sphere mapping, with the incoming texcoord serving as the normal. A reflection of
            // (0, 0, 1) becomes (0, 0, 2), so m is 0.25 and the result is the centre of the map,
            // (0.5, 0.5). The braces scope n, refl, m and texCoord, so several units can use this
            // mode in one function.
            out += "{\n    float3 n = float3(mtl_u.mv_invt * float4(mtl_i.texcoord" + j +
                   ", 0));\n"
                   "    float3 refl = reflect(normalize(eyePosition.xyz), normalize(n)) + float3(0,0,1);\n"
                   "    float m = 1.0 / (2.0 * sqrt(dot(refl, refl)));\n"
                   "    float2 texCoord = refl.xy * m + float2(0.5, 0.5);\n"
                   "    mtl_o.texcoord" +
                   j + " = (mtl_u.matrix_texture" + j + " * float4(texCoord, 0, 0)).xy;\n}\n";
        } else if (mode == 2) {
            // All four components are kept here; the fragment shader divides by w per pixel. This
            // matches the float4 type chosen by FFMetalTexCoordType.
            out +=
                "    mtl_o.texcoord" + j + " = mtl_u.matrix_texture" + j + " * float4(mtl_i.texcoord" + j + ", 1);\n";
        } else if (FFMetalNeedsMatrix(key, u)) {
            // The temporary carries the unit number because these lines share the scope of main.
            // It preserves w for the projective divide, which here happens per vertex, before
            // interpolation.
            out += "    float4 tmpTexCoord" + j + " = mtl_u.matrix_texture" + j + " * float4(mtl_i.texcoord" + j +
                   ", 1);\n    mtl_o.texcoord" + j + " = tmpTexCoord" + j;
            out += FFMetalProjected(key, u) ? ".xy / tmpTexCoord" + j + ".w;\n" : std::string(".xy;\n");
        } else {
            // Reached with an identity matrix; the projective bit has no effect on this path.
            out += "\tmtl_o.texcoord" + j + " = mtl_i.texcoord" + j + ".xy;\n";
        }
    }
    if (vertexColor)
        out += (key.flags & kFFKeyNoVertexColor) ? "\tfloat4 vertexColor = mtl_u.ff_color;\n"
                                                 : "\tfloat4 vertexColor = mtl_i.color;\n";
    if (lighting) {
        const std::string emission = (key.flags & kFFKeyColorMaterialEmission) ? "vertexColor" : "mtl_u.mat_emission";
        const bool fromColor = (key.flags & kFFKeyColorMaterialAmbientDiffuse) != 0;
        const std::string ambient = fromColor ? "vertexColor" : "mtl_u.mat_ambient";
        const std::string diffuse = fromColor ? "vertexColor" : "mtl_u.mat_diffuse";
        // The base term is emission plus ambient and needs no normal. If no normal is bound, the
        // lights below are skipped and this is the whole lit colour.
        out += "\tfloat3 color = " + emission + ".rgb + " + ambient + ".rgb * mtl_u.lightmodel_ambient.rgb;\n";
        if (key.lightCount != 0 && (key.flags & kFFKeyNormalBound)) {
            out += "\tMaterialParameters mat;\n\tmat.diffuse = " + diffuse +
                   ";\n\tmat.specular = mtl_u.mat_specular;\n\tmat.shininess = mtl_u.mat_shininess.x;\n"
                   "\tfloat3 eyeNormal = normalize(mtl_u.normalMatrix * float4(mtl_i.normal, 0.0f)).xyz;\n";
            for (int k = 0; k < key.lightCount && k < 8; ++k) {
                const std::string n = std::to_string(k);
                out += "\tLightSourceParameters light" + n + ";\n";
                out += "\tlight" + n + ".diffuse = mtl_u.light" + n + "Diffuse;\n";
                out += "\tlight" + n + ".position = mtl_u.light" + n + "Position;\n";
                out += "\tlight" + n + ".spotDirection = mtl_u.light" + n + "SpotDirection.xyz;\n";
                out += "\tlight" + n + ".atten = mtl_u.light" + n + "Atten;\n";
                switch (FFMetalLightType(key, k)) {
                    case 0:
                        out += "\tcolor += computeSpotLight(light" + n + ", eyePosition, eyeNormal, mat);\n";
                        break;
                    case 1:
                        out += "\tcolor += computeDirLight(light" + n + ", eyeNormal, mat);\n";
                        break;
                    default:
                        out += "\tcolor += computePointLight(light" + n + ", eyePosition, eyeNormal, mat);\n";
                        break;
                }
            }
        }
        // Lit alpha is the diffuse alpha alone; lights change only rgb.
        out += "    float alpha = " + diffuse + ".a;\n    mtl_o.v_color = float4(color, alpha);\n";
    } else {
        out += "    mtl_o.v_color = vertexColor;\n";
    }
    // fogVar is the share of the surface colour that remains: 1 means no fog, 0 means full fog.
    // Mode 3 is squared exponential, mode 2 exponential and mode 1 linear. In mode 1, z -0.01 and
    // w 1 at depth 25 give 0.75.
    switch (key.fogMode) {
        case 3:
            out +=
                "\tfloat _patchFog = mtl_u.fogParams.x * mtl_o.screen_pos.z;\n"
                "\t_patchFog = _patchFog * _patchFog;\n"
                "\tmtl_o.fogVar = float4(clamp (exp2(-_patchFog), 0.0, 1.0));\n";
            break;
        case 2:
            out +=
                "\tfloat _patchFog = mtl_u.fogParams.y * mtl_o.screen_pos.z;\n"
                "\tmtl_o.fogVar = float4(clamp (exp2(-_patchFog), 0.0, 1.0));\n";
            break;
        case 1:
            out +=
                "\tmtl_o.fogVar = float4(clamp (mtl_u.fogParams.z * mtl_o.screen_pos.z + mtl_u.fogParams.w, 0.0, "
                "1.0));\n";
            break;
        default:
            break;
    }
    // Alpha must be set to 1 before the premultiplied colour is computed: one minus it is then 0,
    // so the fragment blend leaves alpha unchanged. With a factor of 0.75, a red of 0.4 and fog
    // red of 1 become 0.3 + 0.25 = 0.55.
    if (key.fogMode >= 1 && key.fogMode <= 3)
        out += "\tmtl_o.fogVar.a = 1.0;\n\tmtl_o.fogColorPreMul = mtl_u.fogColor * (float4(1.0)-mtl_o.fogVar);\n";
    out += "\treturn mtl_o;\n};\n";
}

// --- Fragment shader -------------------------------------------------------------------------------

void WriteFixedFunctionFragmentShader(std::string& out, const FixedFunctionStateKey& key) {
    // Each unit becomes one block that reads the previous result and overwrites `color`. Fog
    // follows the last unit, then the alpha test.
    const int units = FFMetalUnitCount(key);
    out += "struct ffpMtlFShaderInput\n{\n\tfloat4 v_color;\n";
    WriteFFMetalCoordinateMembers(out, key);
    if (key.fogMode > 0) out += "    float4 fogColorPreMul;\n    float4 fogVar;\n";
    out += "};\nstruct ffpMtlFShaderOutput\n{\n\tfloat4 fragData0 [[color(0)]];\n};\n";
    WriteFFMetalUniformStruct(out, "ffpMtlFShaderUniform", FFMetalFragmentUniformMembers());
    out += "fragment ffpMtlFShaderOutput ffpMtlFShaderMain(\n\tffpMtlFShaderInput mtl_i [[stage_in]],\n";
    // Every active unit gets a texture and a sampler argument, even if its combiner does not
    // sample, so the binding index is simply the unit number. The trailing commas are valid
    // because the uniform buffer argument always follows.
    for (int u = 0; u < units; ++u) {
        const std::string j = std::to_string(u);
        out += std::string("\t") + (FFMetalIsCube(key, u) ? "texturecube<float>" : "texture2d<float>") + " tex" + j +
               " [[texture(" + j + ")]], sampler smp" + j + " [[sampler(" + j + ")]],\n";
    }
    out +=
        "\tconstant ffpMtlFShaderUniform& mtl_u [[buffer(0)]]\n)\n{\n\tffpMtlFShaderOutput mtl_o;\n"
        "    float4 color = mtl_i.v_color;\n";
    for (int u = 0; u < units; ++u) {
        const std::string j = std::to_string(u);
        out += "    {\n        /* Combiner " + j + " */\n";
        if (UnitSamplesTexture(key, u)) {
            const bool cube = FFMetalIsCube(key, u);
            // The same condition under which the interpolator is a float4; any other type has no
            // .w to divide by.
            const bool projected = key.texGenModes[u] == 2 && !cube;
            if (projected)
                out += "\tfloat2 texCoord" + j + " = mtl_i.texcoord" + j + ".xy / mtl_i.texcoord" + j + ".w;\n";
            out += "\t\tfloat4 texture = tex" + j + ".sample(smp" + j + ", " +
                   (projected ? "texCoord" : "mtl_i.texcoord") + j + "." + (cube ? "xyz" : "xy") + ");\n";
        }
        // Copies the incoming colour so the combiner can read it while `color` is being written.
        // The void cast silences the unused-variable warning for combiners that ignore prev. The
        // enclosing block lets each unit declare its own prev and texture.
        out += std::string("\t\tfloat4 prev = ") + (u == 0 ? "mtl_i.v_color" : "color") + ";\n\t\t(void)prev;\n";
        // Different words need two statements, rgb first and then alpha. The alpha statement still
        // sees the old values, because it reads prev and not the partly updated color. Equal words
        // are handled by one four-component statement.
        if (key.colorCombiners[u] != key.alphaCombiners[u]) {
            WriteCombinerStatement(out, u, key.colorCombiners[u], 1);
            WriteCombinerStatement(out, u, key.alphaCombiners[u], 2);
        } else {
            WriteCombinerStatement(out, u, key.colorCombiners[u], 0);
        }
        out += "    }\n";
    }
    if (key.fogMode > 0) out += "\tcolor = color * mtl_i.fogVar + mtl_i.fogColorPreMul;\n";
    // Each entry is the opposite of the passing comparison, since the shader discards on failure.
    // Test 5 passes on greater, so it discards on "<=": with a reference of 0.5, an alpha of 0.5
    // is dropped and 0.51 is kept. Test 1 never passes and needs no comparison.
    static const char* const kNegatedTests[8] = {"", "", " >= ", " != ", " > ", " <= ", " == ", " < "};
    if (key.alphaTest == 1)
        out += "        discard_fragment();\n";
    else if (key.alphaTest >= 2 && key.alphaTest <= 7)
        out += std::string("    if(color.a") + kNegatedTests[key.alphaTest] +
               "mtl_u.alphaTestReference.a)\n        discard_fragment();\n";
    out += "\tmtl_o.fragData0 = color;\n\treturn mtl_o;\n};\n";
}

// Both stages fit in one library because their structs and entry points have distinct names. The
// header is written only once.
std::string BuildMetalFixedFunctionSource(const FixedFunctionStateKey& key) {
    std::string out = kFFMetalHeader;
    out += "\n\n/* Vertex Program */\n\n";
    WriteFixedFunctionVertexProgram(out, key);
    out += "\n\n/* Fragment Shader */\n\n";
    WriteFixedFunctionFragmentShader(out, key);
    return out;
}

// Includes its own header, as the text is compiled without the other stage.
std::string BuildMetalFixedFunctionVertexSource(const FixedFunctionStateKey& key) {
    std::string out = kFFMetalHeader;
    WriteFixedFunctionVertexProgram(out, key);
    return out;
}

std::string BuildMetalFixedFunctionFragmentSource(const FixedFunctionStateKey& key) {
    std::string out = kFFMetalHeader;
    WriteFixedFunctionFragmentShader(out, key);
    return out;
}

// --- Layouts and the program cache -----------------------------------------------------------------

void BuildFixedFunctionUniformLayouts(GpuProgramParameters& vertexParams, GpuProgramParameters& fragmentParams) {
    // Pairs each parameter object with its buffer name, declared size and member table so that
    // both stages run through the same loop.
    struct Layout {
        GpuProgramParameters* params;
        const char* name;
        int size;
        const std::vector<FFMetalUniformMember>* members;
    };
    for (const Layout& layout :
         {Layout{&vertexParams, "ffpMtlVProgUniform", kFFMetalVertexUniformSize, &FFMetalVertexUniformMembers()},
          Layout{&fragmentParams, "ffpMtlFShaderUniform", kFFMetalFragmentUniformSize,
                 &FFMetalFragmentUniformMembers()}}) {
        *layout.params = GpuProgramParameters();
        int cb = layout.params->AddConstantBuffer(layout.name, layout.size);
        // Offsets follow from the table order: mvp at 0, mv at 64, the first texture matrix at 256
        // and fogColor at 768. After the last member the offset equals the declared buffer size.
        int offset = 0;
        for (const FFMetalUniformMember& member : *layout.members) {
            if (member.matrix) {
                layout.params->AddMatrixParam(offset, 0, member.builtin.c_str(), 4, 4, cb, nullptr);
                offset += 64;
            } else {
                layout.params->AddVectorParam(offset, 0, 4, member.builtin.c_str(), cb, nullptr);
                offset += 16;
            }
        }
        // Called once everything has been added to the buffer.
        layout.params->MakeReady();
    }
}

// The single instance is created on first call and shared by the layout, lookup and clear
// functions below.
MetalFixedFunctionCache& GetMetalFixedFunctionCache() {
    static MetalFixedFunctionCache cache;
    return cache;
}

// vertexParams stands for both objects: they are created here together and reset together by
// ClearMetalFixedFunctionCache, after which the next call builds them again.
void EnsureFixedFunctionUniformLayouts() {
    MetalFixedFunctionCache& cache = GetMetalFixedFunctionCache();
    if (cache.vertexParams != nullptr) return;
    cache.vertexParams = new GpuProgramParameters();
    cache.fragmentParams = new GpuProgramParameters();
    BuildFixedFunctionUniformLayouts(*cache.vertexParams, *cache.fragmentParams);
}

// Hands back both programs for a key, generating only what is missing. The pointers remain owned
// by the cache: callers must not delete them, and must drop them once the cache is cleared.
void GetFixedFunctionPrograms(const FixedFunctionStateKey& key, GpuProgramMetal*& vertex, GpuProgramMetal*& fragment) {
    MetalFixedFunctionCache& cache = GetMetalFixedFunctionCache();
    auto vertexFound = cache.vertexPrograms.find(key);
    auto fragmentFound = cache.fragmentPrograms.find(key);
    const bool haveVertex = vertexFound != cache.vertexPrograms.end();
    const bool haveFragment = fragmentFound != cache.fragmentPrograms.end();
    if (haveVertex && haveFragment) {
        vertex = vertexFound->second;
        fragment = fragmentFound->second;
        return;
    }
    // Only the vertex half is new, as when a known fragment state is used with different lighting.
    // The fragment iterator stays usable after the insertion because that goes into the other map.
    if (haveFragment) {
        ++cache.sourcesGenerated;
        vertex = GpuProgramMetal::CreateFromSource(GpuProgramMetal::kVertex, BuildMetalFixedFunctionVertexSource(key),
                                                   "ffpMtlVProgMain");
        cache.vertexPrograms.emplace(key, vertex);
        fragment = fragmentFound->second;
        return;
    }
    if (haveVertex) {
        ++cache.sourcesGenerated;
        fragment = GpuProgramMetal::CreateFromSource(GpuProgramMetal::kFragment,
                                                     BuildMetalFixedFunctionFragmentSource(key), "ffpMtlFShaderMain");
        cache.fragmentPrograms.emplace(key, fragment);
        vertex = vertexFound->second;
        return;
    }
    // Both halves are new: one library for the whole text.
    ++cache.sourcesGenerated;
    // One compile serves both entry points, which is why sourcesGenerated rises by one and not
    // two.
    mtl::Library* library = CompileMetalLibrary(BuildMetalFixedFunctionSource(key));
    vertex = GpuProgramMetal::CreateFromLibrary(GpuProgramMetal::kVertex, library, "ffpMtlVProgMain");
    fragment = GpuProgramMetal::CreateFromLibrary(GpuProgramMetal::kFragment, library, "ffpMtlFShaderMain");
    // Gives up the local reference only after both programs have been created from the library.
    mtl::release(library);
    cache.vertexPrograms.emplace(key, vertex);
    cache.fragmentPrograms.emplace(key, fragment);
}

// Deletes the programs and layouts and returns the cache to its initial state, counter included.
// It also works if no layouts were ever built, as deleting a null pointer does nothing.
void ClearMetalFixedFunctionCache() {
    MetalFixedFunctionCache& cache = GetMetalFixedFunctionCache();
    for (auto& entry : cache.vertexPrograms) delete entry.second;
    for (auto& entry : cache.fragmentPrograms) delete entry.second;
    cache.vertexPrograms.clear();
    cache.fragmentPrograms.clear();
    delete cache.vertexParams;
    delete cache.fragmentParams;
    // Resetting both pointers is what lets EnsureFixedFunctionUniformLayouts notice that the
    // layouts are gone.
    cache.vertexParams = cache.fragmentParams = nullptr;
    cache.sourcesGenerated = 0;
}
