/*
 * Checks how fixed-function state becomes shader text, then a linked program and finally a pixel.
 * Each test fills the device state, packs it into a FixedFunctionKey and hands that key to the two
 * generators, which write GLSL for version 200 or 300. The expectations look for exact pieces of
 * text, tabs and spaces included, so even a change of layout in the generators shows up here. A
 * key is a snapshot: state changed later counts only once the key is built again. Many tests also
 * compile and link the pair on the running context, and the last two apply the program.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullVBO.h"
#include "Runtime/GfxDevice/gles/FixedFunctionGLES.h"
#include "Runtime/GfxDevice/gles/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/gles/TextureUploadGLES.h"
#include "Runtime/Textures/TextureFormat.h"
#include "testsupport/GlesTestSupport.h"

namespace {
using testsupport::GlesCapturedOutput;
using testsupport::GlesPixelTest;

// Combiner words: A source in bits 16-17, B source in bits 0-1, operation in bits 8-14, scale 24-31.
constexpr uint32_t CombinerWord(int sourceA, int operation, int sourceB, int scale = 1) {
    // Nothing is masked: a source above 3 or an operation above 127 would spill into the
    // neighbouring bits. CombinerWord(1, 1, 0) gives 0x01010100, that is scale 1, A source 1,
    // operation 1, B source 0. Cases that need operand bits or a third argument OR them onto the
    // result.
    return uint32_t(sourceA) << 16 | uint32_t(operation) << 8 | uint32_t(sourceB) | uint32_t(scale) << 24;
}
// In the generated text source 0 reads prev, 1 the texture, 2 the unit's constant colour and 3
// v_color, so this word multiplies the texture by the result so far.
constexpr uint32_t kModulateTexturePrevious = CombinerWord(1, 1, 0);
// Operation 0 takes the A source alone; the B source of 0 leaves no trace in the statement.
constexpr uint32_t kReplaceTexture = CombinerWord(1, 0, 0);

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t CountOf(const std::string& text, const std::string& word) {
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

// Gives the tests one route: SetUnit writes the state, Key packs it, ExpectLinksOnThisLevel proves
// that a driver accepts the generated text. The state, the device and the level come from the base
// fixture.
class FixedFunction : public GlesPixelTest {
  protected:
    void SetUp() override {
        GlesPixelTest::SetUp();
        // Comes after the base set-up so that nothing done there can turn the flag on again. The
        // expected texts below declare plain uniforms on both levels.
        GetGraphicsCaps().gles.hasUniformBuffers = false;
    }
    // The unit count only ever rises here: setting unit 1 makes it at least 2, so unit 0 takes
    // part as well and needs its own words. A test that wants fewer units must reset the state.
    // The default dimension 2 is sampled with texture2D, 4 with textureCube.
    void SetUnit(int i, uint32_t color, uint32_t alpha, int texGen = 0, int dimension = 2) {
        state.ffTextureUnitCount = i + 1 > state.ffTextureUnitCount ? i + 1 : state.ffTextureUnitCount;
        state.textures[i].colorCombiner = color;
        state.textures[i].alphaCombiner = alpha;
        state.textures[i].dimension = dimension;
        // Goes through the setter instead of assigning texGen, because the setter also updates the
        // unit's usesPosition and usesNormal flags.
        SetTextureUnitTexGenGLES(state.textures[i], texGen);
    }
    // The fog mode is passed in because it is an argument of the key builder, not something this
    // helper takes from the state. The key is returned by value, so a test can change the state
    // and still use the old key.
    FixedFunctionKey Key(int fogMode = 0) {
        FixedFunctionKey key;
        BuildFixedFunctionKey(state, fogMode, key);
        return key;
    }
    // Compiles and links the pair at this process's level (and at version 200 on ES 3 too).
    void ExpectLinksOnThisLevel(const FixedFunctionKey& key) {
        const std::vector<int> versions = level >= 3 ? std::vector<int>{200, 300} : std::vector<int>{200};
        for (int version : versions) {
            std::string vertex = GenerateFixedFunctionVertexShader(key, version);
            std::string fragment = GenerateFixedFunctionFragmentShader(key, version);
            GLuint vs = gGL.glCreateShader(GL_VERTEX_SHADER), fs = gGL.glCreateShader(GL_FRAGMENT_SHADER);
            // Opened before the two compiles so that whatever they log can be quoted in the
            // failure text.
            GlesCapturedOutput log;
            EXPECT_TRUE(CompileShaderGLES(vs, 0, vertex.c_str())) << version << "\n" << log.All();
            EXPECT_TRUE(CompileShaderGLES(fs, 1, fragment.c_str())) << version << "\n" << log.All();
            {
                // The inner block ends the program's life before its shaders are deleted. A failed
                // link shows as program name 0. These checks are EXPECT, not ASSERT, so after a
                // failure the shaders are still deleted and the next version is still tried.
                FixedFunctionProgramGLES program(vs, fs);
                EXPECT_NE(program.GetProgram(), 0u) << version << "\n" << log.All() << vertex << fragment;
            }
            gGL.glDeleteShader(vs);
            gGL.glDeleteShader(fs);
        }
    }
};

// Compares the entire vertex text, so a change of order, spacing or declarations fails here first.
// Uniforms for four lights and the helpers for point and spot lights are declared whatever the
// lights are; only main() follows the count, adding light0 and light1.
TEST_F(FixedFunction, TwoDirectionalLightsWithoutTexturesGolden) {
    state.lighting = true;
    state.lightCount = 2;
    state.lightTypes[0] = state.lightTypes[1] = 1;
    FixedFunctionKey key = Key();
    // Each light takes four bits, light 0 lowest, and unused places hold F: two lights of type 1
    // give 0xFFFFFF11.
    EXPECT_EQ(key.lightTypes, 0xFFFFFF11u);
    // With all lights directional main() needs no eyePosition, and the expected text has none.
    EXPECT_EQ(key.flags, kFFLighting | kFFAllLightsDirectional);
    const std::string expected =
        "    uniform highp mat4 glstate_matrix_mvp;\n"
        "attribute highp vec4 _glesVertex;\n"
        "attribute mediump vec3 _glesNormal;\n"
        "attribute lowp vec4 _glesColor;\n"
        "varying lowp vec4 v_color;\n"
        "struct LightModelParameters {\n    vec4 ambient;\n};\n"
        "struct MaterialParameters {\n    vec4 emission;\n    vec4 ambient;\n    vec4 diffuse;\n    vec4 specular;\n"
        "    float shininess;\n};\n"
        "uniform LightModelParameters _glesLightModel;\n"
        "uniform MaterialParameters _glesFrontMaterial;\n"
        "struct LightSourceParameters {\n    vec4 diffuse;\n    vec4 position;\n    vec3 spotDirection;\n"
        "    vec4 atten;\n};\n"
        "uniform vec4 glstate_lightmodel_ambient;\n"
        "uniform vec4 morva_LightColor0;\nuniform vec4 morva_LightPosition0;\nuniform vec4 morva_SpotDirection0;\n"
        "uniform vec4 morva_LightAtten0;\n"
        "uniform vec4 morva_LightColor1;\nuniform vec4 morva_LightPosition1;\nuniform vec4 morva_SpotDirection1;\n"
        "uniform vec4 morva_LightAtten1;\n"
        "uniform vec4 morva_LightColor2;\nuniform vec4 morva_LightPosition2;\nuniform vec4 morva_SpotDirection2;\n"
        "uniform vec4 morva_LightAtten2;\n"
        "uniform vec4 morva_LightColor3;\nuniform vec4 morva_LightPosition3;\nuniform vec4 morva_SpotDirection3;\n"
        "uniform vec4 morva_LightAtten3;\n"
        "uniform mat3 _glesNormalMatrix;\n"
        "\nvec3 direction(vec4 from, vec4 to)\n{\n    return (to.xyz * from.w - from.xyz * to.w);\n}\n"
        "\nvec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 vertexColor)\n{\n"
        "    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n"
        "    vec3 color = NdotL * _glesFrontMaterial.diffuse.rgb * light.diffuse.rgb;\n"
        "    return color;\n}\n"
        "\nvec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)\n{\n"
        "    vec3 dirToLight = light.position.xyz;\n"
        "    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n}\n"
        "\nvec3 computePointLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n{\n"
        "    vec3 dirToLight = direction(eyePosition, light.position);\n"
        "    float distSqr = dot(dirToLight, dirToLight);\n"
        "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
        "    dirToLight *= inversesqrt(distSqr);\n"
        "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n}\n"
        "\nvec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n{\n"
        "    vec3 dirToLight = direction(eyePosition, light.position);\n"
        "    float distSqr = dot(dirToLight, dirToLight);\n"
        "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
        "    dirToLight *= inversesqrt(distSqr);\n"
        "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n"
        "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n"
        "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n"
        "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n}\n"
        "\nvoid main()\n{\n"
        "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
        "    vec4 vertexColor = _glesColor;\n"
        "    vec3 color        = _glesFrontMaterial.emission.rgb + _glesFrontMaterial.ambient.rgb * "
        "_glesLightModel.ambient.rgb;\n"
        "    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n"
        "    LightSourceParameters light0;\n"
        "    light0.diffuse = morva_LightColor0;\n    light0.position = morva_LightPosition0;\n"
        "    light0.spotDirection = morva_SpotDirection0.xyz;\n    light0.atten = morva_LightAtten0;\n"
        "    color += computeDirLight(light0, eyeNormal, vertexColor);\n"
        "    LightSourceParameters light1;\n"
        "    light1.diffuse = morva_LightColor1;\n    light1.position = morva_LightPosition1;\n"
        "    light1.spotDirection = morva_SpotDirection1.xyz;\n    light1.atten = morva_LightAtten1;\n"
        "    color += computeDirLight(light1, eyeNormal, vertexColor);\n"
        "    float alpha = _glesFrontMaterial.diffuse.a;\n"
        "    v_color = vec4(color, alpha);\n"
        "}\n";
    EXPECT_EQ(GenerateFixedFunctionVertexShader(key, 200), expected);
    // Without texture units the fragment shader just passes the interpolated colour on.
    EXPECT_EQ(GenerateFixedFunctionFragmentShader(key, 200),
              "varying lowp vec4 v_color;\n\nvoid main()\n{\n    lowp vec4 color = v_color;\n"
              "    gl_FragColor = color;\n}\n");
    ExpectLinksOnThisLevel(key);
}

// The key keeps the real count of 5 and all five types, while the generator stops at four lights,
// the number it declares uniforms for. A fifth light therefore changes the key but adds no
// statement.
TEST_F(FixedFunction, FivePointLightsLightOnlyFour) {
    state.lighting = true;
    state.lightCount = 5;
    for (int i = 0; i < 5; ++i) state.lightTypes[i] = 2;
    state.separateSpecular = true;
    FixedFunctionKey key = Key();
    EXPECT_EQ(key.lightCount, 5);
    EXPECT_EQ(key.lightTypes, 0xFFF22222u);
    std::string vertex = GenerateFixedFunctionVertexShader(key, 200);
    EXPECT_EQ(CountOf(vertex, "color += computePointLight("), 4u);
    EXPECT_EQ(CountOf(vertex, "light4"), 0u);
    // Point lights need the vertex in eye space to get a direction and a distance, so this line
    // appears here and not in the directional text above.
    EXPECT_NE(vertex.find("highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;"), std::string::npos);
    // The half-vector term comes with separateSpecular; the golden text above, built without it,
    // has no such line. The two tabs are part of the match.
    EXPECT_NE(vertex.find("\t\tfloat HdotN"), std::string::npos);
    ExpectLinksOnThisLevel(key);
}

// The two kinds of division happen in different stages. Object texgen passes all four components
// on and divides by w per fragment; a projected unit without texgen divides per vertex and passes
// on a finished coordinate.
TEST_F(FixedFunction, ObjectTexGenDividesInTheFragmentAndProjectionInTheVertex) {
    SetUnit(0, kModulateTexturePrevious, kModulateTexturePrevious, kGlesTexGenObject);
    FixedFunctionKey key = Key();
    std::string vertex = GenerateFixedFunctionVertexShader(key, 200);
    std::string fragment = GenerateFixedFunctionFragmentShader(key, 200);
    EXPECT_NE(vertex.find("varying highp vec4 v_texGenObjCoord0;"), std::string::npos);
    EXPECT_NE(vertex.find("    v_texGenObjCoord0 = (glstate_matrix_texture0 * _glesMultiTexCoord0).xyzw;\n"),
              std::string::npos);
    EXPECT_NE(fragment.find("\thighp vec2 v_texCoord0 = v_texGenObjCoord0.xy / v_texGenObjCoord0.w;\n"),
              std::string::npos);
    ExpectLinksOnThisLevel(key);

    // Writes unit 0 again, so the count stays at 1 and only the texgen mode changes.
    SetUnit(0, kModulateTexturePrevious, kModulateTexturePrevious, kGlesTexGenNone);
    state.textures[0].projected = 1;
    key = Key();
    // For unit 0, bit 0 says that a texture matrix is used and bit 1 that the coordinate is
    // projected. Clearing identityMatrix below turns 2 into 3.
    EXPECT_EQ(key.texMatrixBits, 2u) << "identity matrix, no texgen: only the projective bit";
    state.textures[0].identityMatrix = 0;
    key = Key();
    EXPECT_EQ(key.texMatrixBits, 3u);
    vertex = GenerateFixedFunctionVertexShader(key, 200);
    fragment = GenerateFixedFunctionFragmentShader(key, 200);
    EXPECT_NE(vertex.find("    v_texCoord0 = tmpTexCoord0.xy / tmpTexCoord0.w;\n"), std::string::npos);
    // The vertex shader has already divided, so the fragment shader must not divide by w a second
    // time.
    EXPECT_EQ(fragment.find(".w;"), std::string::npos);
    ExpectLinksOnThisLevel(key);
}

// Unit 0 has the same word for colour and alpha, which allows one statement on all four
// components. Unit 1 has different words and gets one for rgb and one for alpha. Its scale of 2
// adds the float(2.0) factor; a scale of 1 adds nothing.
TEST_F(FixedFunction, EqualCombinersWriteOneStatementDifferentOnesTwo) {
    SetUnit(0, kModulateTexturePrevious, kModulateTexturePrevious);
    SetUnit(1, CombinerWord(1, 2, 0, 2), kReplaceTexture);
    FixedFunctionKey key = Key();
    std::string fragment = GenerateFixedFunctionFragmentShader(key, 200);
    EXPECT_NE(fragment.find("        color = (texture).rgba * (prev).rgba;\n"), std::string::npos) << fragment;
    EXPECT_NE(fragment.find("        color.rgb = ((texture).rgb + (prev).rgb) * float(2.0);\n"), std::string::npos)
        << fragment;
    EXPECT_NE(fragment.find("        color.a = (texture).a;\n"), std::string::npos) << fragment;
    // A unit reads the result of the one before through prev, so colour has to be copied before
    // the unit overwrites it.
    EXPECT_NE(fragment.find("        lowp vec4 prev = color;\n"), std::string::npos);
    ExpectLinksOnThisLevel(key);
}

TEST_F(FixedFunction, CombinerExpressionsTable) {
    // Each word is paired with the exact statement it must give. Bits from 18 up change argument
    // A: 2 there complements it, 8 drops its swizzle. Bit 15 switches to three arguments, with the
    // C source in bits 8-9 and the form in bits 13-14; form 1 with C source 3 gives A * C + B,
    // with v_color's alpha as C. Operation 6 takes its alpha from A while 7 spreads the dot
    // product over all four components, and the unknown operation 12 writes plain white.
    struct Case {
        uint32_t word;
        const char* statement;
    } cases[] = {
        {CombinerWord(1, 3, 0), "        color = ((texture).rgba + (prev).rgba - vec4(0.5));\n"},
        {CombinerWord(2, 4, 3), "        color = ((_glesTextureEnvColor0).rgba - (v_color).rgba);\n"},
        {CombinerWord(1, 6, 0),
         "        color = vec4(vec3(4.0 * dot((texture).rgb - vec3(0.5), (prev).rgb - vec3(0.5))), (texture).aaaa);\n"},
        {CombinerWord(1, 7, 0),
         "        color = vec4(4.0 * dot((texture).rgb - vec3(0.5), (prev).rgb - vec3(0.5)));\n"},
        // Three arguments: C = the constant colour with operand "one minus alpha", interpolate.
        {CombinerWord(1, 0, 0) | 0x8000u | (2u << 8) | (1u << 11),
         "        color = mix((prev).rgba, (texture).rgba, (vec4(1.0) - _glesTextureEnvColor0).aaaa);\n"},
        {CombinerWord(1, 0, 0) | 0x8000u | (3u << 8) | (1u << 13),
         "        color = ((texture).rgba * (v_color).aaaa + (prev).rgba);\n"},
        {CombinerWord(1, 12, 0), "        color = vec4(1.0);\n"},
        {CombinerWord(1, 1, 0) | (0x08u << 18), "        color = (texture) * (prev).rgba;\n"},
        {CombinerWord(1, 1, 0) | (2u << 18), "        color = (vec4(1.0) - texture).rgba * (prev).rgba;\n"},
    };
    for (const Case& c : cases) {
        // Starts each case from a fresh state, as SetUnit never lowers the unit count or clears
        // what an earlier case left.
        state = GlesDeviceState();
        // The same word serves colour and alpha, so each case gives the single four-component
        // statement the table holds.
        SetUnit(0, c.word, c.word);
        GlesCapturedOutput log;
        std::string fragment = GenerateFixedFunctionFragmentShader(Key(), 200);
        EXPECT_NE(fragment.find(c.statement), std::string::npos) << std::hex << c.word << "\n" << fragment;
    }
    state = GlesDeviceState();
    // Form 2 of the three-argument words has no GLSL counterpart here and falls back to
    // interpolation. The alpha word is a plain replace, so just the colour word can log, which is
    // why exactly one message is expected.
    SetUnit(0, CombinerWord(1, 1, 0) | 0x8000u | (2u << 13), kReplaceTexture);
    GlesCapturedOutput log;
    GenerateFixedFunctionFragmentShader(Key(), 200);
    EXPECT_EQ(log.Count("Combiner function not supported by OpenGLES, defaulting to LERP!"), 1u);
    // A dot3 alpha word writes no alpha statement.
    state = GlesDeviceState();
    SetUnit(0, kReplaceTexture, CombinerWord(1, 6, 0));
    std::string fragment = GenerateFixedFunctionFragmentShader(Key(), 200);
    // The two words differ, so an alpha statement would normally follow the rgb one; its absence
    // comes from the dot3 operation.
    EXPECT_EQ(fragment.find("color.a ="), std::string::npos);
}

TEST_F(FixedFunction, AlphaTestForms) {
    // The shader discards on the opposite of the pass condition. Function 2 passes when alpha is
    // less than the reference, so it discards on >=: with a reference of 0.5, alpha 0.7 is dropped
    // and 0.3 is kept. Function 1 never passes and discards without a condition, while 8, 0 and -1
    // write no test.
    struct Case {
        int function;
        bool reference;
        const char* test;
    } cases[] = {
        {1, true, "    gl_FragColor = color;\n        discard;\n}"},
        {2, true, "    if (color.a >=_glesAlphaTestReference)\n        discard;\n"},
        {5, true, "    if (color.a <=_glesAlphaTestReference)\n        discard;\n"},
        {7, true, "    if (color.a <_glesAlphaTestReference)\n        discard;\n"},
        {8, false, nullptr},
        {0, false, nullptr},
        {-1, false, nullptr},
    };
    for (const Case& c : cases) {
        state.alphaFunc = c.function;
        FixedFunctionKey key = Key();
        std::string fragment = GenerateFixedFunctionFragmentShader(key, 200);
        // The semicolon makes this match the uniform's declaration and not its use in the
        // comparison. Function 1 declares the reference although its discard does not read it.
        EXPECT_EQ(fragment.find("_glesAlphaTestReference;") != std::string::npos, c.reference) << c.function;
        if (c.test != nullptr)
            EXPECT_NE(fragment.find(c.test), std::string::npos) << c.function << "\n" << fragment;
        else
            EXPECT_EQ(fragment.find("discard"), std::string::npos) << c.function;
        // The comparing forms differ in the operator alone, so compiling one of them stands for
        // the others.
        if (c.function == 2) ExpectLinksOnThisLevel(key);
    }
    // With the extension the shader needs no discard, even for function 2. The flag lives in the
    // shared capability record and is set back below so that it does not leak into later tests.
    GetGraphicsCaps().gles.hasAlphaTestQCOM = true;
    state.alphaFunc = 2;
    EXPECT_EQ(GenerateFixedFunctionFragmentShader(Key(), 200).find("discard"), std::string::npos);
    GetGraphicsCaps().gles.hasAlphaTestQCOM = false;
}

TEST_F(FixedFunction, Version300UsesItsQualifiersAndOutput) {
    SetUnit(0, kModulateTexturePrevious, kModulateTexturePrevious);
    // Point primitives make the vertex shader write gl_PointSize; fog mode 2, passed to Key below,
    // brings in the fog terms checked further down.
    state.ffPrimitiveType = kPrimitivePoints;
    FixedFunctionKey key = Key(2);
    std::string vertex300 = GenerateFixedFunctionVertexShader(key, 300);
    std::string fragment300 = GenerateFixedFunctionFragmentShader(key, 300);
    // rfind with position 0 tests for a prefix. GLSL ES requires the version directive on the very
    // first line, so finding it somewhere in the text would not be enough.
    EXPECT_EQ(vertex300.rfind("#version 300 es\n", 0), 0u);
    EXPECT_NE(vertex300.find("in highp vec4 _glesVertex;"), std::string::npos);
    EXPECT_NE(vertex300.find("out lowp vec4 v_color;"), std::string::npos);
    EXPECT_NE(vertex300.find("    gl_PointSize = 1.0;\n"), std::string::npos);
    EXPECT_NE(vertex300.find("_glesFogParams.y * gl_Position.z"), std::string::npos);
    EXPECT_NE(fragment300.find("texture(u_sampler0, v_texCoord0)"), std::string::npos);
    EXPECT_NE(fragment300.find("out lowp vec4 _glesFragColor;"), std::string::npos);
    EXPECT_NE(fragment300.find("    _glesFragColor = color * _glesFogVar + _glesFogColorPreMul;\n"), std::string::npos);
    std::string vertex200 = GenerateFixedFunctionVertexShader(key, 200);
    std::string fragment200 = GenerateFixedFunctionFragmentShader(key, 200);
    // Version 200 text carries no directive and writes gl_FragColor, so none of the newer words
    // may slip into it.
    for (const std::string& text : {vertex200, fragment200}) {
        EXPECT_EQ(text.find("#version"), std::string::npos);
        EXPECT_EQ(text.find("_glesFragColor"), std::string::npos);
        EXPECT_EQ(text.find(" in "), std::string::npos);
    }
    EXPECT_NE(fragment200.find("texture2D(u_sampler0, v_texCoord0)"), std::string::npos);
    ExpectLinksOnThisLevel(key);
}

// A cube unit with no texgen and an identity matrix passes its three-component coordinate straight
// through. The matrix uniform must not even be declared, since the key has no bit for it.
TEST_F(FixedFunction, CubeUnitWithoutItsMatrixBitUsesNoMatrix) {
    SetUnit(0, kReplaceTexture, kReplaceTexture, kGlesTexGenNone, 4);
    FixedFunctionKey key = Key();
    // One bit per unit, so unit 0 gives 1.
    EXPECT_EQ(key.cubeUnits, 1u);
    EXPECT_EQ(key.texMatrixBits, 0u);
    std::string vertex = GenerateFixedFunctionVertexShader(key, 200);
    EXPECT_EQ(vertex.find("glstate_matrix_texture0"), std::string::npos) << vertex;
    EXPECT_NE(vertex.find("    v_texCoord0 = _glesMultiTexCoord0.xyz;\n"), std::string::npos);
    EXPECT_NE(GenerateFixedFunctionFragmentShader(key, 200).find("textureCube(u_sampler0"), std::string::npos);
    ExpectLinksOnThisLevel(key);
    // With reflection the matrix is there and the eye position too.
    SetUnit(0, kReplaceTexture, kReplaceTexture, kGlesTexGenCubeReflect, 4);
    key = Key();
    vertex = GenerateFixedFunctionVertexShader(key, 200);
    EXPECT_NE(vertex.find("vec3(glstate_matrix_texture0 * _glesMultiTexCoord0)"), std::string::npos);
    EXPECT_NE(vertex.find("reflect(eyePosition.xyz * eyePosition.w, n)"), std::string::npos);
    ExpectLinksOnThisLevel(key);
}

TEST_F(FixedFunction, SphereMapAndColorMaterialLink) {
    state.lighting = true;
    state.lightCount = 1;
    // Type 0 is a spot light: computeSpotLight is what main() must call for it.
    state.lightTypes[0] = 0;
    state.colorMaterial = 2;
    // Without a colour in the vertex data the shader reads the constant _glesFFColor uniform
    // instead of an attribute.
    state.vertexColorPresent = false;
    SetUnit(0, kModulateTexturePrevious, kModulateTexturePrevious, kGlesTexGenSphereMap);
    FixedFunctionKey key = Key(3);
    EXPECT_EQ(key.flags & (kFFColorMaterialAmbientDiffuse | kFFConstantColor),
              kFFColorMaterialAmbientDiffuse | kFFConstantColor);
    std::string vertex = GenerateFixedFunctionVertexShader(key, 200);
    EXPECT_NE(vertex.find("uniform lowp vec4 _glesFFColor;"), std::string::npos);
    EXPECT_NE(vertex.find("glstate_matrix_invtrans_modelview0"), std::string::npos);
    EXPECT_NE(vertex.find("computeSpotLight(light0"), std::string::npos);
    // Colour material replaces the diffuse material colour, so alpha follows the vertex colour
    // too; the golden test, without it, takes alpha from the material.
    EXPECT_NE(vertex.find("    float alpha = vertexColor.a;\n"), std::string::npos);
    ExpectLinksOnThisLevel(key);
    GlesCapturedOutput log;
    state.colorMaterial = 3;
    // Building the key is what reports the unsupported mode, so the result is dropped.
    Key();
    EXPECT_EQ(log.Count("Unsupported color material mode"), 1u);
}

TEST_F(FixedFunction, AppliedProgramSendsTheBuiltInValuesOnce) {
    state.lighting = true;
    state.lightCount = 1;
    state.lightTypes[0] = 1;
    FixedFunctionKey key = Key();
    GLuint vs = gGL.glCreateShader(GL_VERTEX_SHADER), fs = gGL.glCreateShader(GL_FRAGMENT_SHADER);
    ASSERT_TRUE(CompileShaderGLES(vs, 0, GenerateFixedFunctionVertexShader(key, 200).c_str()));
    ASSERT_TRUE(CompileShaderGLES(fs, 1, GenerateFixedFunctionFragmentShader(key, 200).c_str()));
    FixedFunctionProgramGLES program(vs, fs);
    ASSERT_NE(program.GetProgram(), 0u);
    BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
    // The value is stored in the device's parameter table first; ApplyFixedFunctionProgram then
    // makes the program current and sends it.
    values.SetVectorParam(kShaderVecLightColor0, 0.5f, 0.25f, 1.0f, 1.0f);
    ApplyFixedFunctionProgram(program, values, &state.uniformBuffers);
    EXPECT_EQ(state.currentProgram, program.GetProgram());
    // Reads the uniform back from GL itself, so the check does not rely on the device's own
    // records. It starts at zero: if the uniform were missing, GL would leave the array alone and
    // the comparison with 0.25 would fail.
    GLfloat sent[4] = {};
    glGetUniformfv(program.GetProgram(), glGetUniformLocation(program.GetProgram(), "morva_LightColor0"), sent);
    EXPECT_EQ(sent[1], 0.25f);
    gGL.glDeleteShader(vs);
    gGL.glDeleteShader(fs);
}
}  // namespace

namespace {
// Runs the full path from state to pixel. The texel (255, 128, 0) times the vertex colour (0, 255,
// 255) is (0, 128, 0): red is removed by the vertex colour, blue by the texture, so a shader that
// dropped either factor would fail.
TEST_F(FixedFunction, AModulatingUnitDrawsTextureTimesVertexColour) {
    SetUnit(0, kModulateTexturePrevious, kModulateTexturePrevious);
    FixedFunctionKey key = Key();
    const int version = level >= 3 ? 300 : 200;
    GLuint vs = gGL.glCreateShader(GL_VERTEX_SHADER), fs = gGL.glCreateShader(GL_FRAGMENT_SHADER);
    ASSERT_TRUE(CompileShaderGLES(vs, 0, GenerateFixedFunctionVertexShader(key, version).c_str()));
    ASSERT_TRUE(CompileShaderGLES(fs, 1, GenerateFixedFunctionFragmentShader(key, version).c_str()));
    FixedFunctionProgramGLES program(vs, fs);
    ASSERT_NE(program.GetProgram(), 0u);
    ApplyFixedFunctionProgram(program, device->GetBuiltinParamValues(), &state.uniformBuffers);
    const BuiltinShaderParamIndices& builtins = program.GetParameters().GetBuiltinParams();
    // GL silently ignores a uniform set at location -1, so a missing matrix is caught here and not
    // as a wrong pixel later.
    ASSERT_GE(builtins.mat[kShaderInstanceMatMVP].gpuIndex, 0);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Written after the program is applied, because glUniform calls act on the current program.
    // With an identity matrix the positions below are clip coordinates.
    gGL.glUniformMatrix4fv(builtins.mat[kShaderInstanceMatMVP].gpuIndex, 1, GL_FALSE, identity);

    int textureID = device->CreateTextureID();
    const uint8_t texel[4] = {255, 128, 0, 255};
    UploadTexture2DGLES(textureID, 2, texel, sizeof(texel), 1, 1, kTexFormatRGBA32, 1, 0, 0);
    device->SetTexture(kShaderFragment, 0, 0, textureID, 2, 0.0f);
    // glTexParameteri changes whatever is bound to GL_TEXTURE_2D, so this has to follow
    // SetTexture.
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);

    // The corners (-1, -1), (3, -1) and (-1, 3) make one triangle that covers the whole clip
    // square. The texture has a single texel, so the varying uv always reads the same colour.
    struct Vertex {
        float position[3];
        uint8_t color[4];
        float uv[2];
    } vertices[3] = {{{-1, -1, 0}, {0, 255, 255, 255}, {0, 0}},
                     {{3, -1, 0}, {0, 255, 255, 255}, {1, 0}},
                     {{-1, 3, 0}, {0, 255, 255, 255}, {0, 1}}};
    VertexBufferData data;
    // Offsets follow the struct: position takes bytes 0-11, the packed colour 12-15 and uv 16-23,
    // for a stride of 24. The colour counts as one element of four bytes.
    data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    data.channels[kShaderChannelColor] = ChannelInfo{0, 12, kChannelFormatColor, 1};
    data.channels[kShaderChannelTexCoord0] = ChannelInfo{0, 16, kChannelFormatFloat, 2};
    data.streams[0].channelMask =
        (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    data.streams[0].stride = sizeof(Vertex);
    data.buffer = reinterpret_cast<uint8_t*>(vertices);
    data.bufferSize = sizeof(vertices);
    data.vertexCount = 3;
    NullVBO vbo;
    vbo.SetVertexStreamMode(0, kStreamModeWritePersist);
    vbo.UpdateVertexData(data);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 1);
    channels.Bind(kShaderChannelColor, 2);
    channels.Bind(kShaderChannelTexCoord0, 5);
    ApplyRenderTargetsGLES();
    const uint16_t indices[3] = {0, 1, 2};
    DrawVBOGLES(vbo, 0, 0, channels, indices, 3, kPrimitiveTriangles, 3);
    // The triangle covers the target, so the choice of pixel does not matter. Green may be off by
    // one for rounding; the others are exact 0 or 255.
    std::vector<uint8_t> pixels = ReadPixelsRGBA(20, 20, 1, 1);
    EXPECT_EQ(pixels[0], 0);
    EXPECT_NEAR(pixels[1], 128, 1);
    EXPECT_EQ(pixels[2], 0);
    EXPECT_EQ(pixels[3], 255);
    // Enabled attribute arrays are context state and would otherwise carry over into the next
    // draw.
    DisableAllVertexAttributes();
    device->DeleteTexture(textureID);
    gGL.glDeleteShader(vs);
    gGL.glDeleteShader(fs);
}
}  // namespace
