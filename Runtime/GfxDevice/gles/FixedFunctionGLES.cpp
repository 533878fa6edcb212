/*
 * Turns fixed-function render state into GLSL ES programs. Device state is first packed into a
 * compact key; the vertex and fragment generators then build source text from that key, a GLSL
 * version number and, for the vertex side, the uniform buffer capability. Both generators must
 * read the key the same way, because their varyings have to match by name and type at link time.
 * The program class links two compiled shaders, collects their uniforms and points each sampler at
 * its texture unit. Applying a program makes it current and then uploads the built-in parameter
 * values through its value cache.
 */
#include "Runtime/GfxDevice/gles/FixedFunctionGLES.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/DriverWarmUp.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles/GlesContext.h"

namespace {

// These values index the three-entry string tables below, so their order must match the order of
// those tables.
enum FFCombinerPart { kFFPartWhole = 0, kFFPartRGB = 1, kFFPartAlpha = 2 };
// Values 0 to 7 can come straight from a combiner word's operation byte, so they must not be
// renumbered. DecodeFFCombiner assigns lerp, multiply-add and multiply-subtract itself for
// three-source words.
enum FFCombinerOperation {
    kFFOpReplace = 0,
    kFFOpModulate = 1,
    kFFOpAdd = 2,
    kFFOpAddSigned = 3,
    kFFOpSubtract = 4,
    kFFOpLerp = 5,
    kFFOpDot3 = 6,
    kFFOpDot3RGBA = 7,
    kFFOpMulAdd = 8,
    kFFOpMulSub = 9,
};

// A combiner word taken apart.
struct FFCombiner {
    int sourceA, operandA, sourceB, operandB, sourceC, operandC, operation, scale;
};

// Unpacks both word layouts; bit 15 selects the one with a third source. Without that bit, bits 8
// to 15 hold the operation. For example 0x01010100 gives source A 1, source B 0, operation 1 and
// scale 1, which for the whole colour becomes "color = (texture).rgba * (prev).rgba;".
FFCombiner DecodeFFCombiner(uint32_t word) {
    FFCombiner c;
    c.sourceB = int(word & 3);
    c.operandB = int((word >> 2) & 0x3F);
    c.sourceA = int((word >> 16) & 3);
    c.operandA = int((word >> 18) & 0x3F);
    c.scale = int((word >> 24) & 0xFF);
    // A negative source C marks a two-source word; FFCombinerStatement tests for it before
    // building the third argument.
    c.sourceC = -1;
    c.operandC = 0;
    if (word & 0x8000u) {
        c.sourceC = int((word >> 8) & 3);
        // The low bit is forced on, so the third operand is always an alpha form: field 0 becomes
        // operand 1 (alpha) and field 1 becomes operand 3 (one minus alpha).
        c.operandC = int(((word >> 11) & 3) << 1) | 1;
        switch ((word >> 13) & 3) {
            case 0:
                c.operation = kFFOpLerp;
                break;
            case 1:
                c.operation = kFFOpMulAdd;
                break;
            case 3:
                c.operation = kFFOpMulSub;
                break;
            default:
                ErrorString("Combiner function not supported by OpenGLES, defaulting to LERP!");
                c.operation = kFFOpLerp;
                break;
        }
    } else {
        c.operation = int((word >> 8) & 0xFF);
    }
    return c;
}

// The names returned here must be visible where the statement is pasted: the fragment generator
// declares locals called prev and texture in each combiner block, and one _glesTextureEnvColor
// uniform per unit.
std::string FFSourceName(int source, int unit) {
    switch (source) {
        case 0:
            return "prev";
        case 1:
            return "texture";
        case 2:
            return "_glesTextureEnvColor" + std::to_string(unit);
        case 3:
            return "v_color";
        default:
            ReportLogFormat(kLogModeError, "Error: Unsupported combiner source %d\n", source);
            return "vec4(1.0)";
    }
}

// Operands 0 and 2 read the colour, 1 and 3 read alpha spread over the width of the part. The
// complement in 2 and 3 is added by FFArgument, not here.
const char* FFSwizzle(int operand, int part) {
    static const char* const kColor[3] = {".rgba", ".rgb", ".a"};
    static const char* const kAlpha[3] = {".aaaa", ".aaa", ".a"};
    if (operand == 0 || operand == 2) return kColor[part];
    if (operand == 1 || operand == 3) return kAlpha[part];
    return "";
}

// The swizzle follows the closing parenthesis, so the complement is taken on the full vec4 before
// components are picked. Source 1 with operand 3 for the RGB part gives "(vec4(1.0) -
// texture).aaa". With alphaSwizzle set, the operand still decides the complement but no longer the
// components.
std::string FFArgument(int source, int operand, int part, int unit, bool alphaSwizzle = false) {
    static const char* const kAlpha[3] = {".aaaa", ".aaa", ".a"};
    std::string text = "(";
    if (operand == 2 || operand == 3) text += "vec4(1.0) - ";
    text += FFSourceName(source, unit) + ")";
    text += alphaSwizzle ? kAlpha[part] : FFSwizzle(operand, part);
    return text;
}

// One combiner statement for a part of the colour ("" when the part is not written).
std::string FFCombinerStatement(uint32_t word, int part, int unit) {
    FFCombiner c = DecodeFFCombiner(word);
    bool dot3 = c.operation == kFFOpDot3 || c.operation == kFFOpDot3RGBA;
    // A dot product yields one value for the whole colour, so the colour word writes all four
    // components. As an alpha word it emits nothing, which leaves the alpha already in color
    // untouched.
    if (dot3) {
        if (part == kFFPartAlpha) return "";
        part = kFFPartWhole;
    }
    static const char* const kType[3] = {"vec4", "vec3", "float"};
    static const char* const kTarget[3] = {"", ".rgb", ".a"};
    const char* T = kType[part];
    std::string A = FFArgument(c.sourceA, c.operandA, part, unit);
    std::string B = FFArgument(c.sourceB, c.operandB, part, unit);
    std::string C = c.sourceC >= 0 ? FFArgument(c.sourceC, c.operandC, part, unit, true) : std::string("vec4(1.0)");
    std::string expression;
    switch (c.operation) {
        case kFFOpReplace:
            expression = A;
            break;
        case kFFOpModulate:
            expression = A + " * " + B;
            break;
        case kFFOpAdd:
            expression = "(" + A + " + " + B + ")";
            break;
        case kFFOpAddSigned:
            expression = "(" + A + " + " + B + " - " + T + "(0.5))";
            break;
        case kFFOpSubtract:
            expression = "(" + A + " - " + B + ")";
            break;
        case kFFOpLerp:
            // GLSL mix returns its first argument at weight 0, so B comes first: C = 0 gives B and
            // C = 1 gives A.
            expression = "mix(" + B + ", " + A + ", " + C + ")";
            break;
        case kFFOpDot3:
        case kFFOpDot3RGBA: {
            std::string A3 = FFArgument(c.sourceA, c.operandA, kFFPartRGB, unit);
            std::string B3 = FFArgument(c.sourceB, c.operandB, kFFPartRGB, unit);
            if (c.operation == kFFOpDot3) {
                // The plain dot3 form keeps source A's alpha beside the replicated dot product,
                // while the RGBA form below puts the dot product in alpha as well.
                std::string Aa = FFArgument(c.sourceA, c.operandA, kFFPartWhole, unit, true);
                expression =
                    std::string(T) + "(vec3(4.0 * dot(" + A3 + " - vec3(0.5), " + B3 + " - vec3(0.5))), " + Aa + ")";
            } else {
                expression = std::string(T) + "(4.0 * dot(" + A3 + " - vec3(0.5), " + B3 + " - vec3(0.5)))";
            }
            break;
        }
        case kFFOpMulAdd:
            expression = "(" + A + " * " + C + " + " + B + ")";
            break;
        case kFFOpMulSub:
            expression = "(" + A + " * " + C + " - " + B + ")";
            break;
        default:
            ReportLogFormat(kLogModeError, "Error: Unsupported combiner operation %d\n", c.operation);
            expression = std::string(T) + "(1.0)";
            break;
    }
    std::string statement = std::string("        color") + kTarget[part] + " = " + expression;
    // Sums and differences above are wrapped in parentheses so that this factor scales the whole
    // result. A scale of 2 appends " * float(2.0)", and a scale of 1 appends nothing.
    if (c.scale != 1) statement += " * float(" + std::to_string(c.scale) + ".0)";
    return statement + ";\n";
}

// Each texture unit owns two bits of texMatrixBits: the even bit asks for a matrix, the odd one
// for a projective divide. Unit 2 uses bits 4 and 5, so 0x30 means that it has both.
bool FFUnitNeedsMatrix(const FixedFunctionKey& key, int unit) { return (key.texMatrixBits >> (2 * unit)) & 1u; }
bool FFUnitProjected(const FixedFunctionKey& key, int unit) { return (key.texMatrixBits >> (2 * unit + 1)) & 1u; }
bool FFUnitIsCube(const FixedFunctionKey& key, int unit) { return (key.cubeUnits >> unit) & 1u; }
// Light types are packed as one four-bit field per light, so the 32-bit word has room for lights 0
// to 7.
int FFLightType(const FixedFunctionKey& key, int light) { return int((key.lightTypes >> (4 * light)) & 15u); }

}  // namespace

void BuildFixedFunctionKey(const GlesDeviceState& state, int fogMode, FixedFunctionKey& key) {
    // Filling the whole struct, padding included, gives every byte a fixed value before the fields
    // are set. Entries for unused units and lights then do not depend on what the caller's memory
    // held, and stale state beyond the active counts stays out of the key.
    std::memset(&key, 0xFF, sizeof(key));
    std::memset(key.texGen, 0, sizeof(key.texGen));
    key.cubeUnits = 0;
    key.texMatrixBits = 0;
    key.flags = state.lighting ? kFFLighting : 0;
    if (state.lighting) {
        int lights = state.lightCount < 0 ? 0 : state.lightCount;
        key.lightCount = uint8_t(lights > 255 ? 255 : lights);
        bool allDirectional = true;
        // Only the first eight lights fit in lightTypes, even if the count is larger. Each pass
        // clears the light's own four bits, which start as ones, before writing the type. With
        // types 1 and 0 for the first two lights, the low byte becomes 0x01.
        for (int i = 0; i < lights && i < 8; ++i) {
            int type = state.lightTypes[i] & 15;
            key.lightTypes = (key.lightTypes & ~(15u << (4 * i))) | (uint32_t(type) << (4 * i));
            if (type != 1) allDirectional = false;
        }
        // This is also set when there are no lights, so the vertex generator checks the light
        // count as well before relying on the flag being clear.
        if (allDirectional) key.flags |= kFFAllLightsDirectional;
        if (state.separateSpecular) key.flags |= kFFSpecular;
        if (state.colorMaterial == 1)
            key.flags |= kFFColorMaterialEmission;
        else if (state.colorMaterial == 2)
            key.flags |= kFFColorMaterialAmbientDiffuse;
        else if (state.colorMaterial != 0)
            ErrorString("Unsupported color material mode");
    } else {
        key.lightCount = 0;
    }
    if (!state.vertexColorPresent) key.flags |= kFFConstantColor;
    int units = state.ffTextureUnitCount < 0 ? 0 : state.ffTextureUnitCount > 8 ? 8 : state.ffTextureUnitCount;
    key.unitCount = uint8_t(units);
    for (int i = 0; i < units; ++i) {
        const TextureUnitRecordGLES& unit = state.textures[i];
        if (unit.dimension == 4) key.cubeUnits |= uint8_t(1u << i);
        key.colorCombiner[i] = unit.colorCombiner;
        key.alphaCombiner[i] = unit.alphaCombiner;
        key.texGen[i] = unit.texGen;
        // Generated coordinates always request the matrix, even an identity one, because the
        // sphere map and object branches of the vertex generator use the texture matrix without
        // testing this bit.
        if (unit.texGen > 0 || !unit.identityMatrix) key.texMatrixBits |= 1u << (2 * i);
        if (unit.projected) key.texMatrixBits |= 1u << (2 * i + 1);
    }
    key.fogMode = uint8_t(fogMode < 0 || fogMode > 3 ? 0 : fogMode);
    int alpha = state.alphaFunc;
    // A key value of 0 means no test in the shader. That covers the functions that need no discard
    // and devices with the QCOM alpha test, where all functions share one key value and thus the
    // same fragment source.
    if (GetGLESCaps().gles.hasAlphaTestQCOM || alpha == -1 || alpha == 0 || alpha == 8) alpha = 0;
    key.alphaTest = uint8_t(alpha);
    if (state.ffPrimitiveType == kPrimitivePoints) key.flags |= kFFPoints;
}

// Builds the source in declaration order, then main. The first loop finds out which matrices are
// needed, so that a uniform is declared only if some later line uses it. Uniform buffer support
// also changes the text, so the same key can give different source on different devices.
std::string GenerateFixedFunctionVertexShader(const FixedFunctionKey& key, int version) {
    const bool lighting = (key.flags & kFFLighting) != 0;
    const int units = key.unitCount > 8 ? 8 : key.unitCount;
    // Every light type other than 1 passes eyePosition to its lighting function, so one such light
    // is enough to need the model-view matrix.
    bool needsEyePosition = lighting && key.lightCount > 0 && !(key.flags & kFFAllLightsDirectional);
    bool needsInverseTranspose = false;
    bool anyMatrix = false;
    for (int i = 0; i < units; ++i) {
        if (key.texGen[i] == kGlesTexGenSphereMap || key.texGen[i] == kGlesTexGenCubeReflect) needsEyePosition = true;
        if (key.texGen[i] == kGlesTexGenSphereMap) needsInverseTranspose = true;
        if (FFUnitNeedsMatrix(key, i)) anyMatrix = true;
    }
    const bool blocks = GetGLESCaps().gles.hasUniformBuffers;
    const std::string A = version > 299 ? "in " : "attribute ";
    const std::string V = version > 299 ? "out " : "varying ";
    // Members of a uniform block take no uniform keyword of their own, so the prefix shrinks to a
    // space when blocks are used.
    const std::string Q = blocks ? " " : "uniform ";
    const std::string MVP = "glstate_matrix_mvp", MV = "glstate_matrix_modelview0",
                      IT = "glstate_matrix_invtrans_modelview0";
    auto TEX = [](int i) { return "glstate_matrix_texture" + std::to_string(i); };
    // These three strings are pasted into the generated code as expressions. Where one resolves to
    // vertexColor, that name must exist in scope, which is why main declares a local of that name
    // and the lighting functions take a parameter called the same.
    const std::string EMI = (key.flags & kFFColorMaterialEmission) ? "vertexColor" : "_glesFrontMaterial.emission";
    const std::string AMBS =
        (key.flags & kFFColorMaterialAmbientDiffuse) ? "vertexColor" : "_glesFrontMaterial.ambient";
    const std::string DIF = (key.flags & kFFColorMaterialAmbientDiffuse) ? "vertexColor" : "_glesFrontMaterial.diffuse";

    std::string s;
    // GLSL ES requires the version directive before any other code, so it has to be the first text
    // added.
    if (version >= 300) s += "#version " + std::to_string(version) + " es\n";
    if (blocks) s += "uniform _ffTransform {\n";
    s += "    " + Q + "highp mat4 " + MVP + ";\n";
    if (needsEyePosition) s += "    " + Q + "highp mat4 " + MV + ";\n";
    if (needsInverseTranspose) s += "    " + Q + "highp mat4 " + IT + ";\n";
    if (blocks) s += "};\n";
    s += A + "highp vec4 _glesVertex;\n";
    s += A + "mediump vec3 _glesNormal;\n";
    if (key.flags & kFFConstantColor)
        s += "uniform lowp vec4 _glesFFColor;\n";
    else
        s += A + "lowp vec4 _glesColor;\n";
    s += V + "lowp vec4 v_color;\n";
    if (key.fogMode > 0) {
        s += "uniform highp vec4 _glesFogParams;\n";
        s += "uniform lowp vec4 _glesFogColor;\n";
        s += V + "lowp vec4 _glesFogColorPreMul;\n";
        s += V + "lowp vec4 _glesFogVar;\n";
    }
    for (int i = 0; i < units; ++i) {
        std::string n = std::to_string(i);
        s += A + (FFUnitNeedsMatrix(key, i) ? "highp" : "mediump") + " vec4 _glesMultiTexCoord" + n + ";\n";
        // The fragment generator repeats this choice, with the cube test first and object
        // generation second. A change to the order, type or name here must be made there too, or
        // the varyings stop matching.
        if (FFUnitIsCube(key, i))
            s += V + "highp vec3 v_texCoord" + n + ";\n";
        else if (key.texGen[i] == kGlesTexGenObject)
            s += V + "highp vec4 v_texGenObjCoord" + n + ";\n";
        else
            s += V + "mediump vec2 v_texCoord" + n + ";\n";
    }
    if (anyMatrix) {
        if (blocks) s += "uniform _ffUVTransform {\n";
        for (int i = 0; i < units; ++i)
            if (FFUnitNeedsMatrix(key, i)) s += "    " + Q + "highp mat4 " + TEX(i) + ";\n";
        if (blocks) s += "};\n";
    }
    if (lighting) {
        s += "struct LightModelParameters {\n    vec4 ambient;\n};\n";
        s += "struct MaterialParameters {\n    vec4 emission;\n    vec4 ambient;\n    vec4 diffuse;\n"
             "    vec4 specular;\n    float shininess;\n};\n";
        s += "uniform LightModelParameters _glesLightModel;\n";
        s += "uniform MaterialParameters _glesFrontMaterial;\n";
        if (key.lightCount > 0) {
            s += "struct LightSourceParameters {\n    vec4 diffuse;\n    vec4 position;\n    vec3 spotDirection;\n"
                 "    vec4 atten;\n};\n";
            s += "uniform vec4 glstate_lightmodel_ambient;\n";
            // All four slots are declared whatever the light count; main uses at most the first
            // four lights, so any beyond them add nothing to the colour.
            for (int j = 0; j < 4; ++j) {
                std::string n = std::to_string(j);
                s += "uniform vec4 morva_LightColor" + n + ";\n";
                s += "uniform vec4 morva_LightPosition" + n + ";\n";
                s += "uniform vec4 morva_SpotDirection" + n + ";\n";
                s += "uniform vec4 morva_LightAtten" + n + ";\n";
            }
            s += "uniform mat3 _glesNormalMatrix;\n";
            // Multiplying each point by the other's w avoids a division and handles a light at
            // infinity: with to.w = 0 and from.w = 1 the result is simply to.xyz.
            s += "\nvec3 direction(vec4 from, vec4 to)\n{\n    return (to.xyz * from.w - from.xyz * to.w);\n}\n";
            s += "\nvec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 "
                 "vertexColor)\n{\n    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n"
                 "    vec3 color = NdotL * " +
                 DIF + ".rgb * light.diffuse.rgb;\n";
            // The half vector uses the fixed eye-space view direction (0, 0, 1) instead of the
            // vertex position, so directional lights need no eyePosition even with specular. The
            // NdotL test keeps highlights off surfaces facing away from the light.
            if (key.flags & kFFSpecular)
                s += "    if (NdotL > 0.0)\n    {\n        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));\n"
                     "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"
                     "        color += pow(HdotN, _glesFrontMaterial.shininess) * _glesFrontMaterial.specular.rgb * "
                     "light.diffuse.rgb;\n    }\n";
            s += "    return color;\n}\n";
            s += "\nvec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)\n{\n"
                 "    vec3 dirToLight = light.position.xyz;\n"
                 "    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n}\n";
            // Shared by point and spot lights. The squared distance is taken before the direction
            // is normalised, since attenuation needs the original length: atten.z = 1 at distance
            // 2 gives 1 / (1 + 4) = 0.2.
            const char* pointBody =
                "    vec3 dirToLight = direction(eyePosition, light.position);\n"
                "    float distSqr = dot(dirToLight, dirToLight);\n"
                "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
                "    dirToLight *= inversesqrt(distSqr);\n";
            s += std::string(
                     "\nvec3 computePointLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, "
                     "vec4 vertexColor)\n{\n") +
                 pointBody +
                 "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n}\n";
            // The cone factor is a clamped ramp over the cosine: atten.x is where it reaches zero
            // and atten.y its slope. With 0.5 and 4, a rho of 0.625 gives 0.5 and 0.75 or more
            // gives 1. As rho uses the direction towards the light, spotDirection must point that
            // way too.
            s += std::string(
                     "\nvec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, "
                     "vec4 vertexColor)\n{\n") +
                 pointBody +
                 "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n"
                 "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n"
                 "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n"
                 "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, "
                 "1.0);\n}\n";
        }
    }
    s += "\nvoid main()\n{\n    gl_Position = " + MVP + " * _glesVertex;\n";
    // GLES leaves the size of a point undefined unless the vertex shader writes gl_PointSize.
    if (key.flags & kFFPoints) s += "    gl_PointSize = 1.0;\n";
    s += (key.flags & kFFConstantColor) ? "    vec4 vertexColor = _glesFFColor;\n"
                                        : "    vec4 vertexColor = _glesColor;\n";
    if (needsEyePosition) s += "    highp vec4 eyePosition  = " + MV + " * _glesVertex;\n";
    for (int i = 0; i < units; ++i) {
        std::string n = std::to_string(i);
        if (FFUnitIsCube(key, i)) {
            // Without its matrix bit the unit declares no texture matrix: its coordinates pass through.
            if (FFUnitNeedsMatrix(key, i))
                s += "    v_texCoord" + n + " = vec3(" + TEX(i) + " * _glesMultiTexCoord" + n + ");\n";
            else
                s += "    v_texCoord" + n + " = _glesMultiTexCoord" + n + ".xyz;\n";
            // The coordinate just written is reused as the normal to reflect about, so this block
            // has to follow the assignment above it.
            if (key.texGen[i] == kGlesTexGenCubeReflect)
                s += "{\n    vec3 n = v_texCoord" + n + ".xyz;\n    v_texCoord" + n +
                     " = reflect(eyePosition.xyz * eyePosition.w, n);\n}\n";
        } else if (key.texGen[i] == kGlesTexGenSphereMap) {
            // The incoming texture coordinate serves as the normal here. A reflection straight
            // back at the viewer, (0, 0, 1), becomes (0, 0, 2) after the offset, so m is 0.25 and
            // the lookup lands at the centre, (0.5, 0.5).
            s += "{\n    vec3 n = vec3(" + IT + " * _glesMultiTexCoord" + n + ");\n" +
                 "    vec3 refl = reflect(normalize(eyePosition.xyz), normalize(n)) + vec3(0,0,1);\n"
                 "    float m = 1.0 / (2.0 * sqrt(dot(refl, refl)));\n"
                 "    vec2 texCoord = refl.xy * m + vec2(0.5, 0.5);\n"
                 "    v_texCoord" +
                 n + " = vec2(" + TEX(i) + " * vec4(texCoord, 0,0));\n}\n";
        } else if (key.texGen[i] == kGlesTexGenObject) {
            // All four components are passed on undivided; the fragment shader divides by w for
            // each pixel.
            s += "    v_texGenObjCoord" + n + " = (" + TEX(i) + " * _glesMultiTexCoord" + n + ").xyzw;\n";
        } else if (FFUnitNeedsMatrix(key, i)) {
            s += "    vec4 tmpTexCoord" + n + " = (" + TEX(i) + " * _glesMultiTexCoord" + n + ").xyzw;\n";
            if (FFUnitProjected(key, i))
                s += "    v_texCoord" + n + " = tmpTexCoord" + n + ".xy / tmpTexCoord" + n + ".w;\n";
            else
                s += "    v_texCoord" + n + " = tmpTexCoord" + n + ".xy;\n";
        } else {
            s += "    v_texCoord" + n + " = _glesMultiTexCoord" + n + ".xy;\n";
        }
    }
    if (key.fogMode > 0) {
        // The fog variable is the share of the original colour that remains. Its alpha is forced
        // to 1, which makes the alpha of the premultiplied fog colour 0, so fog never changes the
        // fragment's alpha.
        const char* fogVar = "    _glesFogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _glesFogVar.a = 1.0;\n";
        // Mode 3 squares the scaled depth, mode 2 uses it as it is, and mode 1 is a linear ramp.
        // In mode 3 a factor of 0.5 at depth 4 gives 2, squared 4, and exp2(-4) leaves 0.0625 of
        // the colour.
        if (key.fogMode == 3)
            s += std::string(
                     "    float _patchFog = _glesFogParams.x * gl_Position.z;\n"
                     "    _patchFog = _patchFog * _patchFog;\n") +
                 fogVar;
        else if (key.fogMode == 2)
            s += std::string("    float _patchFog = _glesFogParams.y * gl_Position.z;\n") + fogVar;
        else
            s += "    _glesFogVar = vec4(clamp (_glesFogParams.z * gl_Position.z + _glesFogParams.w, 0.0, 1.0)); "
                 "_glesFogVar.a = 1.0;\n";
        s += "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n";
    }
    if (lighting) {
        // Emission and ambient form the base that each light adds to. The vertex colour counts
        // only through the colour material flags when lighting is on; otherwise the material
        // supplies every term, alpha included.
        s += "    vec3 color        = " + EMI + ".rgb + " + AMBS + ".rgb * _glesLightModel.ambient.rgb;\n";
        if (key.lightCount > 0) {
            s += "    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n";
            for (int j = 0; j < key.lightCount && j < 4; ++j) {
                std::string n = std::to_string(j);
                s += "    LightSourceParameters light" + n + ";\n";
                s += "    light" + n + ".diffuse = morva_LightColor" + n + ";\n";
                s += "    light" + n + ".position = morva_LightPosition" + n + ";\n";
                s += "    light" + n + ".spotDirection = morva_SpotDirection" + n + ".xyz;\n";
                s += "    light" + n + ".atten = morva_LightAtten" + n + ";\n";
                // Type 1 is directional and 0 is a spot light; all other values are lit as point
                // lights.
                int type = FFLightType(key, j);
                if (type == 1)
                    s += "    color += computeDirLight(light" + n + ", eyeNormal, vertexColor);\n";
                else if (type == 0)
                    s += "    color += computeSpotLight(light" + n + ", eyePosition, eyeNormal, vertexColor);\n";
                else
                    s += "    color += computePointLight(light" + n + ", eyePosition, eyeNormal, vertexColor);\n";
            }
        }
        s += "    float alpha = " + DIF + ".a;\n";
        s += "    v_color = vec4(color, alpha);\n";
    } else {
        s += "    v_color = vertexColor;\n";
    }
    s += "}\n";
    return s;
}

// Runs the units in order, each combiner reading the result of the one before, then applies fog
// and the alpha test. With no units the interpolated vertex colour goes straight to those last
// steps.
std::string GenerateFixedFunctionFragmentShader(const FixedFunctionKey& key, int version) {
    const int units = key.unitCount > 8 ? 8 : key.unitCount;
    const std::string IN = version > 299 ? "in " : "varying ";
    const std::string OUT = version >= 300 ? "_glesFragColor" : "gl_FragColor";
    const bool alphaTest = key.alphaTest != 0 && key.alphaTest != 8;
    std::string s;
    if (version >= 300) s += "#version " + std::to_string(version) + " es\n";
    s += IN + "lowp vec4 v_color;\n";
    if (alphaTest) s += "uniform lowp float _glesAlphaTestReference;\n";
    if (key.fogMode > 0) {
        s += IN + "lowp vec4 _glesFogColorPreMul;\n";
        s += IN + "lowp vec4 _glesFogVar;\n";
    }
    for (int i = 0; i < units; ++i) {
        std::string n = std::to_string(i);
        if (FFUnitIsCube(key, i)) {
            s += IN + "highp vec3 v_texCoord" + n + ";\n";
            s += "uniform samplerCube u_sampler" + n + ";\n";
        } else {
            s += IN + (key.texGen[i] == kGlesTexGenObject ? "highp vec4 v_texGenObjCoord" : "mediump vec2 v_texCoord") +
                 n + ";\n";
            s += "uniform sampler2D u_sampler" + n + ";\n";
        }
        s += "uniform lowp vec4 _glesTextureEnvColor" + n + ";\n";
    }
    if (version >= 300) s += "out lowp vec4 _glesFragColor;\n";
    s += "\nvoid main()\n{\n    lowp vec4 color = v_color;\n";
    for (int i = 0; i < units; ++i) {
        std::string n = std::to_string(i);
        // The divided coordinate is stored in a local with the usual varying name, so the sampling
        // line below needs no special case for object generation.
        if (!FFUnitIsCube(key, i) && key.texGen[i] == kGlesTexGenObject)
            s += "\thighp vec2 v_texCoord" + n + " = v_texGenObjCoord" + n + ".xy / v_texGenObjCoord" + n + ".w;\n";
    }
    for (int i = 0; i < units; ++i) {
        std::string n = std::to_string(i);
        // GLSL ES 3 has a single overloaded texture function, while version 1 has one per sampler
        // type. The local declared next is also called texture; its scope begins after its
        // initialiser, so the call still reaches the built-in function.
        const char* sample = version > 299 ? "texture" : FFUnitIsCube(key, i) ? "textureCube" : "texture2D";
        s += "    {\n        /* Combiner " + n + " */\n";
        s += std::string("        lowp vec4 texture = ") + sample + "(u_sampler" + n + ", v_texCoord" + n + ");\n";
        // Combiners read this copy and not color itself. The colour statement can therefore
        // overwrite color without changing the input of the alpha statement that follows.
        s += std::string("        lowp vec4 prev = ") + (i == 0 ? "v_color" : "color") + ";\n";
        if (key.colorCombiner[i] == key.alphaCombiner[i]) {
            s += FFCombinerStatement(key.colorCombiner[i], kFFPartWhole, i);
        } else {
            // Colour must come before alpha: a dot3 colour word writes all four components, and
            // the alpha statement then replaces the last one.
            s += FFCombinerStatement(key.colorCombiner[i], kFFPartRGB, i);
            s += FFCombinerStatement(key.alphaCombiner[i], kFFPartAlpha, i);
        }
        s += "    }\n";
    }
    if (key.fogMode > 0)
        s += "    " + OUT + " = color * _glesFogVar + _glesFogColorPreMul;\n";
    else
        s += "    " + OUT + " = color;\n";
    if (alphaTest) {
        if (key.alphaTest == 1) {
            s += "        discard;\n";
        } else {
            // The table holds the opposite of each compare function, because the shader discards
            // the fragments that fail. Function 5 (greater) maps to "<=": with a reference of 0.5,
            // an alpha of 0.5 is dropped and 0.6 is kept.
            static const char* const kOps[9] = {"", "", ">=", "!=", ">", "<=", "==", "<", ""};
            s += std::string("    if (color.a ") + kOps[key.alphaTest < 9 ? key.alphaTest : 0] +
                 "_glesAlphaTestReference)\n        discard;\n";
        }
    }
    s += "}\n";
    return s;
}

FixedFunctionProgramGLES::FixedFunctionProgramGLES(uint32_t vertexShader, uint32_t fragmentShader) {
    const GraphicsCaps& caps = GetGLESCaps();
    m_Program = gGL.glCreateProgram();
    static const char* const kFFAttributes[] = {"_glesVertex",         "_glesColor",          "_glesNormal",
                                                "_glesMultiTexCoord0", "_glesMultiTexCoord1", "_glesMultiTexCoord2",
                                                "_glesMultiTexCoord3", "_glesMultiTexCoord4", "_glesMultiTexCoord5",
                                                "_glesMultiTexCoord6", "_glesMultiTexCoord7"};
    // Attribute locations take effect only at link time, so they are bound before glLinkProgram.
    // Fixed slots let every program share one vertex layout: position 0, colour 1, normal 2,
    // texture coordinates from 3. With a limit of 8 attributes, binding stops after
    // _glesMultiTexCoord4.
    for (int location = 0; location < 11; ++location)
        if (location < caps.gles.maxAttributes)
            gGL.glBindAttribLocation(m_Program, GLuint(location), kFFAttributes[location]);
    gGL.glAttachShader(m_Program, vertexShader);
    gGL.glAttachShader(m_Program, fragmentShader);
    gGL.glLinkProgram(m_Program);
    GLint linked = 0;
    gGL.glGetProgramiv(m_Program, GL_LINK_STATUS, &linked);
    if (!linked) {
        // The errors are reported before the program is deleted, since its info log goes with it.
        // m_Program then becomes 0, which marks the failure and makes the destructor skip the GL
        // cleanup.
        ReportShaderErrors(m_Program, 2, nullptr);
        gGL.glDeleteProgram(m_Program);
        m_Program = 0;
        return;
    }
    // glUniform1i writes to the current program, so this one must be made active before the
    // sampler loop.
    if (gGlesState != nullptr)
        ActivateProgramGLES(*gGlesState, m_Program);
    else
        gGL.glUseProgram(m_Program);
    EnumerateProgramUniforms(m_Program, m_Parameters, nullptr, false);
    for (int i = 0; i < 8; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "u_sampler%d", i);
        GLint location = gGL.glGetUniformLocation(m_Program, name);
        // Sampler N always reads texture unit N, so this is set once here. A location of -1 means
        // that the linked program has no such active sampler.
        if (location != -1) gGL.glUniform1i(location, i);
    }
    if (IsGfxDevice())
        for (const GpuProgramParameters::ConstantBuffer& block : m_Parameters.GetConstantBuffers())
            GetRealGfxDevice().SetConstantBufferInfo(block.name, block.size);
    m_Parameters.MakeReady();
    // The cache is sized from the parameter list, so it has to come after the uniforms have been
    // enumerated.
    SizeUniformValueCache(m_ValueCache, m_Parameters);
}

FixedFunctionProgramGLES::~FixedFunctionProgramGLES() {
    if (m_Program != 0) {
        // GL may hand out a deleted program's name again, so the tracked current program is
        // cleared to keep a later program with the same name from looking already bound.
        if (gGlesState != nullptr && gGlesState->currentProgram == m_Program) gGlesState->currentProgram = 0;
        // The warm-up code is told while the name still refers to a live program.
        DriverWarmUpWillDelete(DriverWarmUpObject::kProgram, m_Program);
        gGL.glDeleteProgram(m_Program);
    }
    FreeUniformValueCache(m_ValueCache);
}

// Activation comes first because plain uniform uploads go to whichever program is current. Without
// a GL state object no program is activated here, and a null uniformBuffers skips the binding
// reset.
void ApplyFixedFunctionProgram(FixedFunctionProgramGLES& program, const BuiltinShaderParamValues& builtins,
                               UniformBufferSet* uniformBuffers) {
    if (gGlesState != nullptr) ActivateProgramGLES(*gGlesState, program.GetProgram());
    if (GetGLESCaps().gles.hasUniformBuffers && uniformBuffers != nullptr) ResetBindings(*uniformBuffers);
    ApplyProgramParameters(program.GetValueCache(), program.GetParameters(), &builtins, nullptr);
}
