/*
 * Tests drawing without GPU programs on Metal, where a state key is turned into shader text, the
 * text is compiled, and uniforms are filled from the device state. The first three tests hand
 * made-up keys or combiner words straight to the text builders and compare strings. The fixture
 * tests set state on a device instead, and those that draw read back the compiled sources, the
 * recorded encoder commands or the constant buffer contents. Device state carries over from one
 * draw to the next within a test, so the order of steps there decides which key a draw gets. The
 * last two tests cover the pool that texture records live in and the memory accounting of
 * textures, and draw nothing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDeviceStates.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/MetalFixedFunction.h"
#include "Runtime/GfxDevice/metal/tests/MetalTestShell.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/TexEnv.h"
#include "Runtime/Shaders/runtime/TextureBinding.h"
#include "Runtime/Textures/TextureFormat.h"

namespace {

// Combiner words: scale in the top byte, then source A (bits 16-17) with its operand (18-23), the
// operation (8-15), source B (0-1) with its operand (2-7). Sources 0 previous, 1 texture, 2 constant,
// 3 primary colour; operands 0 colour, 1 alpha, 2 one minus colour, 3 one minus alpha.
constexpr uint32_t MetalFFWord(int operation, int sourceA, int operandA, int sourceB, int operandB, int scale = 1) {
    // The fields are joined without masking, so an operation above 255 or a source above 3 would
    // spill into the neighbouring field. The cast of scale to unsigned comes before its shift,
    // which keeps a top byte of 128 or more out of the sign bit of an int.
    return uint32_t(scale) << 24 | uint32_t(operandA) << 18 | uint32_t(sourceA) << 16 | uint32_t(operation) << 8 |
           uint32_t(operandB) << 2 | uint32_t(sourceB);
}
// Works out to 0x01010103: scale 1, source A 1 (texture), operation 1 (multiply), source B 3
// (primary colour), both operands 0.
constexpr uint32_t kTextureTimesPrimary = MetalFFWord(1, 1, 0, 3, 0);

// Builds a key whose first units share one colour word and one alpha word, with everything else
// zero: no lighting, fog, alpha test, texture generation or cube units. A test then sets just the
// fields it is about. Zero units is valid and leaves both combiner arrays clear.
FixedFunctionStateKey MetalFFKey(int units, uint32_t color = kTextureTimesPrimary,
                                 uint32_t alpha = kTextureTimesPrimary) {
    FixedFunctionStateKey key;
    // Clears the padding bytes along with the members, so two keys with equal fields are also
    // equal byte for byte.
    std::memset(&key, 0, sizeof(key));
    key.unitCount = uint8_t(units);
    // The comma makes both assignments one statement, so the loop body covers the alpha word as
    // well as the colour word.
    for (int u = 0; u < units; ++u) key.colorCombiners[u] = color, key.alphaCombiners[u] = alpha;
    return key;
}

// The text between "struct <name>\n{\n" and the "};" that closes it.
std::string MetalFFStructBody(const std::string& source, const std::string& name) {
    // The newline and brace are part of the search, so a mere use of the name, such as a parameter
    // type, does not match. A missing struct yields a marker text, which makes the comparison fail
    // with a readable message rather than throw.
    size_t start = source.find("struct " + name + "\n{\n");
    if (start == std::string::npos) return "<missing>";
    // Skips the opening: "struct " has 7 characters and the newline, brace and newline add 3,
    // hence 10 besides the name.
    start += name.size() + 10;
    return source.substr(start, source.find("};", start) - start);
}

// Spells out the uniform block of the vertex program in declaration order, which is also its
// memory order. Twelve matrices take 12 * 64 = 768 bytes and the 9 + 32 vectors take 41 * 16 =
// 656, giving the 1424 bytes that the uniform test expects. Moving a member here means moving the
// offsets in that test too.
std::string MetalFFVertexUniformStruct() {
    std::string s = "struct ffpMtlVProgUniform\n{\n";
    for (const char* m : {"mvp", "mv", "mv_invt", "normalMatrix"}) s += std::string("\tfloat4x4\t") + m + ";\n";
    for (int i = 0; i < 8; ++i) s += "\tfloat4x4\tmatrix_texture" + std::to_string(i) + ";\n";
    for (const char* m : {"fogColor", "fogParams", "lightmodel_ambient", "ff_color", "mat_ambient", "mat_diffuse",
                          "mat_specular", "mat_shininess", "mat_emission"})
        s += std::string("\tfloat4\t") + m + ";\n";
    // Lights are grouped by kind, not by light: all eight Diffuse vectors come first, then all
    // eight Position vectors, and so on. The Atten vector of light 7 therefore sits at 912 + 3 *
    // 128 + 7 * 16 = 1408.
    for (const char* kind : {"Diffuse", "Position", "SpotDirection", "Atten"})
        for (int i = 0; i < 8; ++i) s += "\tfloat4\tlight" + std::to_string(i) + kind + ";\n";
    return s + "};\n";
}

// Pins the whole generated text for the simplest textured key, whitespace included, so any change
// to the writers shows up here. Even this unlit key declares the light and material structs and
// the full uniform block, which keeps the uniform layout the same for every key.
TEST(MetalFixedFunctionSource, OneModulatingUnitWithoutLightingMatchesTheGoldenText) {
    const FixedFunctionStateKey key = MetalFFKey(1);
    const std::string vertex =
        "struct ffpMtlVProgInput\n{\n"
        "\tfloat4\tpos [[attribute(0)]];\n"
        "\tfloat4 color [[attribute(1)]];\n"
        "\tfloat3 texcoord0 [[attribute(2)]];\n"
        "};\n"
        "struct ffpMtlVProgOutput\n{\n"
        "\tfloat4\tscreen_pos [[position]];\n"
        "\tfloat4\tv_color;\n"
        "\tfloat2 texcoord0;\n"
        "\tfloat\tpoint_sz [[point_size]];\n"
        "};\n\n"
        "struct LightSourceParameters\n{\n\tfloat4\tdiffuse;\n\tfloat4\tposition;\n\tfloat4\tatten;\n"
        "\tfloat3\tspotDirection;\n};\n"
        "struct MaterialParameters\n{\n\tfloat4\tdiffuse;\n\tfloat4\tspecular;\n\tfloat\tshininess;\n};\n\n" +
        MetalFFVertexUniformStruct() +
        "vertex ffpMtlVProgOutput ffpMtlVProgMain(ffpMtlVProgInput mtl_i [[stage_in]], constant ffpMtlVProgUniform& "
        "mtl_u [[buffer(0)]])\n{\n"
        "\tffpMtlVProgOutput mtl_o;\n"
        "\tmtl_o.screen_pos = mtl_u.mvp * mtl_i.pos;\n"
        "\tmtl_o.point_sz = 1.0f;\n"
        "\tmtl_o.texcoord0 = mtl_i.texcoord0.xy;\n"
        "\tfloat4 vertexColor = mtl_i.color;\n"
        "    mtl_o.v_color = vertexColor;\n"
        "\treturn mtl_o;\n};\n";
    // The fragment half reads the primary colour from v_color and texture 0 from its own sampler.
    // Its inputs carry the same names as the vertex outputs, v_color and texcoord0, because Metal
    // matches unattributed stage inputs to outputs by name.
    const std::string fragment =
        "struct ffpMtlFShaderInput\n{\n\tfloat4 v_color;\n\tfloat2 texcoord0;\n};\n"
        "struct ffpMtlFShaderOutput\n{\n\tfloat4 fragData0 [[color(0)]];\n};\n"
        "struct ffpMtlFShaderUniform\n{\n\tfloat4\ttextureEnvColor0;\n\tfloat4\ttextureEnvColor1;\n"
        "\tfloat4\ttextureEnvColor2;\n\tfloat4\ttextureEnvColor3;\n\tfloat4\talphaTestReference;\n};\n"
        "fragment ffpMtlFShaderOutput ffpMtlFShaderMain(\n"
        "\tffpMtlFShaderInput mtl_i [[stage_in]],\n"
        "\ttexture2d<float> tex0 [[texture(0)]], sampler smp0 [[sampler(0)]],\n"
        "\tconstant ffpMtlFShaderUniform& mtl_u [[buffer(0)]]\n"
        ")\n{\n"
        "\tffpMtlFShaderOutput mtl_o;\n"
        "    float4 color = mtl_i.v_color;\n"
        "    {\n        /* Combiner 0 */\n"
        "\t\tfloat4 texture = tex0.sample(smp0, mtl_i.texcoord0.xy);\n"
        "\t\tfloat4 prev = mtl_i.v_color;\n"
        "\t\t(void)prev;\n"
        "        color = (texture).rgba * (mtl_i.v_color).rgba;\n"
        "    }\n"
        "\tmtl_o.fragData0 = color;\n"
        "\treturn mtl_o;\n};\n";
    // Each half built alone starts with this header, while the combined source has it once, ahead
    // of both halves. The section comments appear in the combined form and not in the separate
    // halves, and a later test uses that to tell the forms apart.
    const std::string header = "#include <metal_stdlib>\nusing namespace metal;\n";
    EXPECT_EQ(BuildMetalFixedFunctionVertexSource(key), header + vertex);
    EXPECT_EQ(BuildMetalFixedFunctionFragmentSource(key), header + fragment);
    EXPECT_EQ(BuildMetalFixedFunctionSource(key),
              header + "\n\n/* Vertex Program */\n\n" + vertex + "\n\n/* Fragment Shader */\n\n" + fragment);
}

// Checks fragments of the text instead of the whole, one key per feature, so that a case names
// just the lines its feature adds or leaves out.
TEST(MetalFixedFunctionSource, LightingTextureGenerationFogAndAlphaTestWriteTheirLines) {
    // Every text in present must occur and no text in absent may occur in the combined source, so
    // an absent text is ruled out of both halves at once. The key is held by value: changing k
    // after a push_back leaves the cases already stored as they were.
    struct Case {
        const char* what;
        FixedFunctionStateKey key;
        std::vector<std::string> present, absent;
    };
    std::vector<Case> cases;
    {
        // Lit without colour material and without a normal: the functions and the ambient term only.
        FixedFunctionStateKey k = MetalFFKey(0);
        // The normal flag stays unset. Without a normal no light can be evaluated, so although
        // lightCount is 1 the light0 variable and the eye-space position must be missing. The
        // searched "eyePosition  =" has two spaces and an equals sign, so it matches the
        // assignment and not the parameter of the light functions, which are written anyway.
        k.flags = kFFKeyLighting | kFFKeyAllLightsDirectional;
        k.lightCount = 1;
        k.lightTypes = 1;
        cases.push_back(
            {"lit, no normal",
             k,
             {"float3 computeSpotLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, "
              "MaterialParameters mat)\n{\n",
              "\tfloat3 color = mtl_u.mat_emission.rgb + mtl_u.mat_ambient.rgb * "
              "mtl_u.lightmodel_ambient.rgb;\n",
              "    float alpha = mtl_u.mat_diffuse.a;\n    mtl_o.v_color = float4(color, alpha);\n"},
             {"LightSourceParameters light0;", "float4 color [[attribute", "vertexColor", "eyePosition  ="}});
    }
    {
        // Two lit lights (spot, point) on a normal, ambient and diffuse from the vertex colour, specular.
        FixedFunctionStateKey k = MetalFFKey(0);
        // With ambient and diffuse taken from the vertex colour, the colour input returns at
        // attribute 1 and pushes the normal to attribute 2. The material uniforms mat_ambient and
        // mat_diffuse give way to vertexColor, while emission still comes from its uniform.
        k.flags = kFFKeyLighting | kFFKeySeparateSpecular | kFFKeyColorMaterialAmbientDiffuse | kFFKeyNormalBound;
        k.lightCount = 2;
        // This value gives light 0 a spot call and light 1 a point call, so the two lights prove
        // that the type is looked up per light and not once for all.
        k.lightTypes = 0x20;
        cases.push_back({"two lights",
                         k,
                         {"\tfloat4 color [[attribute(1)]];\n\tfloat3 normal [[attribute(2)]];\n",
                          "\t\tfloat3 h = normalize(dirToLight + float3(0.0, 0.0, 1.0));\n",
                          "    float4 eyePosition  = mtl_u.mv * mtl_i.pos;\n",
                          "\tfloat3 color = mtl_u.mat_emission.rgb + vertexColor.rgb * mtl_u.lightmodel_ambient.rgb;\n"
                          "\tMaterialParameters mat;\n\tmat.diffuse = vertexColor;\n",
                          "\tlight1.spotDirection = mtl_u.light1SpotDirection.xyz;\n",
                          "\tcolor += computeSpotLight(light0, eyePosition, eyeNormal, mat);\n",
                          "\tcolor += computePointLight(light1, eyePosition, eyeNormal, mat);\n"},
                         {"LightSourceParameters light2"}});
    }
    {
        // Object-linear generation on a 2D unit: projected coordinates.
        FixedFunctionStateKey k = MetalFFKey(1);
        // Generation mode 2 multiplies the incoming coordinate by the texture matrix. A 2D unit
        // then carries all four components to the fragment shader, which divides xy by w per
        // pixel; dividing per vertex would bend the result across a triangle whose w varies.
        k.texGenModes[0] = 2;
        k.texCoordFlags = 1;
        cases.push_back(
            {"object linear 2D",
             k,
             {"\tfloat4 texcoord0;\n", "    mtl_o.texcoord0 = mtl_u.matrix_texture0 * float4(mtl_i.texcoord0, 1);\n",
              "\tfloat2 texCoord0 = mtl_i.texcoord0.xy / mtl_i.texcoord0.w;\n",
              "\t\tfloat4 texture = tex0.sample(smp0, texCoord0.xy);\n"},
             {}});
        // The same on a cube unit stays three-component and unprojected.
        k.cubeMask = 1;
        // A cube lookup uses a direction, whose length does not matter, so no division is written
        // and three components are enough. The absent texts make sure that neither the divided
        // variable nor the four-component output of the 2D case is left over.
        cases.push_back({"object linear cube",
                         k,
                         {"\tfloat3 texcoord0;\n", "\ttexturecube<float> tex0 [[texture(0)]]",
                          "\t\tfloat4 texture = tex0.sample(smp0, mtl_i.texcoord0.xyz);\n"},
                         {"texCoord0 =", "float4 texcoord0"}});
        // The key still has its cube bit from the case above. Reflection needs the eye-space
        // position, so this mode brings in the eyePosition line although the key has no lighting.
        k.texGenModes[0] = 4;
        cases.push_back({"cube reflection",
                         k,
                         {"    float4 eyePosition  = mtl_u.mv * mtl_i.pos;\n",
                          "\tmtl_o.texcoord0 = reflect(eyePosition.xyz * eyePosition.w, mtl_o.texcoord0);\n"},
                         {}});
    }
    {
        // A transformed, projected 2D unit; a second unit that only uses the previous colour samples nothing.
        FixedFunctionStateKey k = MetalFFKey(2);
        // Here the division by w happens in the vertex program, through tmpTexCoord0, unlike the
        // generated coordinates above. With no generation mode set, the output can stay at two
        // components.
        k.texCoordFlags = 3;
        // Multiplies the previous colour by the constant, so neither source is the texture. Unit 1
        // still declares tex1 and smp1 to keep the argument list in step with the unit count, but
        // gets no texcoord1 and no sample call. Its previous colour is the result of unit 0, hence
        // "prev = color" and not v_color.
        k.colorCombiners[1] = k.alphaCombiners[1] = MetalFFWord(1, 0, 0, 2, 0);
        cases.push_back(
            {"matrix and constant",
             k,
             {"    mtl_o.texcoord0 = tmpTexCoord0.xy / tmpTexCoord0.w;\n",
              "\ttexture2d<float> tex1 [[texture(1)]], sampler smp1 [[sampler(1)]],\n",
              "        color = (prev).rgba * (mtl_u.textureEnvColor1).rgba;\n", "\t\tfloat4 prev = color;\n"},
             {"texcoord1", "tex1.sample"}});
    }
    {
        // The colour and alpha words differ, so the combiner is written as two statements, one for
        // rgb and one for a. With equal words, as in the golden text, one rgba statement does
        // both.
        FixedFunctionStateKey k = MetalFFKey(1, kTextureTimesPrimary, MetalFFWord(0, 1, 1, 0, 0));
        // Fog is evaluated per vertex as factor f and premultiplied fog colour, and the fragment
        // computes color * f + fog * (1 - f). Setting the alpha of fogVar to 1 before the
        // premultiplied colour is formed makes that alpha 0, so fog leaves the alpha of the pixel
        // alone: a * 1 + 0.
        k.fogMode = 2;
        // The generated test states when to discard, so it is the opposite of the comparison that
        // passes. Value 4 discards where alpha is greater than the reference; a pixel with alpha
        // equal to it is kept.
        k.alphaTest = 4;
        cases.push_back({"fog, alpha test, split words",
                         k,
                         {"    float4 fogColorPreMul;\n    float4 fogVar;\n",
                          "\tfloat _patchFog = mtl_u.fogParams.y * mtl_o.screen_pos.z;\n"
                          "\tmtl_o.fogVar = float4(clamp (exp2(-_patchFog), 0.0, 1.0));\n"
                          "\tmtl_o.fogVar.a = 1.0;\n"
                          "\tmtl_o.fogColorPreMul = mtl_u.fogColor * (float4(1.0)-mtl_o.fogVar);\n",
                          "        color.rgb = (texture).rgb * (mtl_i.v_color).rgb;\n"
                          "        color.a = (texture).a;\n",
                          "\tcolor = color * mtl_i.fogVar + mtl_i.fogColorPreMul;\n"
                          "    if(color.a > mtl_u.alphaTestReference.a)\n        discard_fragment();\n"},
                         {}});
    }
    // Both halves are built together from one key, so vertex and fragment texts of a case can be
    // listed side by side.
    for (const Case& c : cases) {
        const std::string source = BuildMetalFixedFunctionSource(c.key);
        for (const std::string& text : c.present)
            EXPECT_NE(source.find(text), std::string::npos) << c.what << "\n" << text;
        for (const std::string& text : c.absent)
            EXPECT_EQ(source.find(text), std::string::npos) << c.what << "\n" << text;
    }
}

// Feeds single words to the statement writer, without a key or a whole shader, and compares the
// exact line. The cases cover each operation they name in at least one of the part forms, because
// the swizzle and the constant types change with the part.
TEST(MetalFixedFunctionSource, CombinerStatementsFollowTheOperationTable) {
    // Part 0 writes all of color, part 1 color.rgb and part 2 color.a. The unit matters only where
    // the word reads the constant colour, whose uniform name ends in the unit number.
    struct Case {
        uint32_t word;
        int part, unit;
        const char* expected;
    };
    // Bit 15 selects the form with a third source C, held in bits 8 and 9, and the low operation
    // bits lose their plain meaning. Bits 13-14 choose the formula: 0 gives mix(B, A, C), 1 gives
    // A * C + B and 3 gives A * C - B. C is read through its alpha, and bit 11 takes one minus it.
    const uint32_t lerp = 0x8000u | MetalFFWord(0, 1, 0, 0, 0) | 3u << 8;  // mix(prev, texture, primary alpha)
    // Two rows differ in the operation alone: 6 puts the dot product in rgb and keeps the alpha of
    // source A, while 7 spreads it over all four components. In the fifth row operand 2 on source
    // B gives one minus the texture, and part 2 then reads its alpha. A scale of 1 writes no
    // factor; a scale of 2 appends "* float(2.0)". Operation 12 is unknown and gives white.
    const Case cases[] = {
        {MetalFFWord(0, 1, 0, 0, 0), 0, 0, "        color = (texture).rgba;\n"},
        {MetalFFWord(1, 1, 0, 3, 0), 1, 0, "        color.rgb = (texture).rgb * (mtl_i.v_color).rgb;\n"},
        {MetalFFWord(2, 1, 1, 0, 0), 0, 0, "        color = ((texture).aaaa + (prev).rgba);\n"},
        {MetalFFWord(3, 1, 0, 0, 0), 1, 0, "        color.rgb = ((texture).rgb + (prev).rgb - float3(0.5));\n"},
        {MetalFFWord(4, 0, 0, 1, 2), 2, 0, "        color.a = ((prev).a - (float4(1.0) - texture).a);\n"},
        {lerp, 0, 0, "        color = mix((prev).rgba, (texture).rgba, (mtl_i.v_color).a);\n"},
        {MetalFFWord(6, 1, 0, 3, 0), 0, 0,
         "        color = float4(float3(4.0 * dot((texture).rgb - float3(0.5), (mtl_i.v_color).rgb - float3(0.5))), "
         "(texture).a);\n"},
        {MetalFFWord(6, 1, 0, 3, 0), 1, 0,
         "        color.rgb = float3(4.0* dot((texture).rgb - float3(0.5), (mtl_i.v_color).rgb - float3(0.5)));\n"},
        {MetalFFWord(7, 1, 0, 3, 0), 0, 0,
         "        color = float4(4.0 * dot((texture).rgb - float3(0.5), (mtl_i.v_color).rgb - float3(0.5)));\n"},
        {0x8000u | MetalFFWord(0, 1, 0, 0, 0) | 1u << 13 | 2u << 8, 0, 2,
         "        color = ((texture).rgba * (mtl_u.textureEnvColor2).aaaa + (prev).rgba);\n"},
        {0x8000u | MetalFFWord(0, 1, 0, 0, 0) | 3u << 13 | 1u << 11 | 3u << 8, 2, 0,
         "        color.a = ((texture).a * (float4(1.0) - mtl_i.v_color).a - (prev).a);\n"},
        {MetalFFWord(1, 1, 0, 0, 3, 2), 0, 0,
         "        color = (texture).rgba * (float4(1.0) - prev).aaaa * float(2.0);\n"},
        // Units 4 and up have no constant colour in the uniforms: white stands in for it.
        {MetalFFWord(1, 0, 0, 2, 0), 0, 5, "        color = (prev).rgba * (float4(1.0)).rgba;\n"},
        {MetalFFWord(12, 1, 0, 0, 0), 1, 0, "        color.rgb = float3(1.0);\n"},
    };
    // Has to exist before the loop, since it collects the messages that the statement writer logs
    // while it runs.
    MetalCapturedOutput output;
    for (const Case& c : cases) {
        std::string statement;
        // Appends to the string it is given, so every case starts from an empty one.
        WriteCombinerStatement(statement, c.unit, c.word, c.part);
        EXPECT_EQ(statement, c.expected) << std::hex << c.word;
    }
    // The two fallback rows still produce a usable statement, but each must report itself once. A
    // silent fallback would show up only as a wrong colour on screen.
    EXPECT_EQ(output.Count("Error: Unknown combiner operation 12"), 1u);
    EXPECT_EQ(output.Count("texture unit 5 has no constant colour"), 1u);
}

// A device drawing a triangle without programs, with texture stages made through the combiner calls.
struct MetalFixedFunctionFixture : ::testing::Test {
    MetalTestShell shell;
    // Three vertices of three floats, all at the same point. Nothing is rasterised from them; the
    // tests look at the recorded commands and buffers.
    std::vector<float> positions = std::vector<float>(9, 0.5f);
    std::vector<uint16_t> indices = {0, 1, 2};
    VBO* vbo = nullptr;
    // Kept as a member next to the combiners made from its pointer, so the bindings live as long
    // as the combiners do.
    std::vector<Tintora::TextureBinding> stages;
    TextureCombinersHandle* combiners = nullptr;

    // The frame is started before any state is set, so the draws of a test have a command buffer
    // to go to. Tests that draw finish the frame themselves.
    void SetUp() override {
        ASSERT_NE(shell.CreateDevice(), nullptr);
        shell.StartFrame(1);
        GfxDeviceMetal& d = device();
        d.SetDepthState(d.CreateDepthState(GfxDepthState()));
        d.SetBlendState(d.CreateBlendState(GfxBlendState()), 0.0f);
        d.SetRasterState(d.CreateRasterState(GfxRasterState()));
        VertexBufferData data;
        // Describes one stream holding channel 0 alone, tightly packed: 3 floats make a stride of
        // 12 bytes. The buffer has no colours, normals or coordinates, so whether a shader
        // declares those inputs depends on the channel bindings and the state, not on this data.
        data.channels[0].dimension = 3;
        data.streams[0].channelMask = 1;
        data.streams[0].stride = 12;
        data.buffer = reinterpret_cast<uint8_t*>(positions.data());
        data.bufferSize = uint32_t(positions.size() * sizeof(float));
        data.vertexCount = 3;
        vbo = d.CreateVBO();
        vbo->UpdateVertexData(data);
        IndexBufferData index;
        index.indices = indices.data();
        index.count = 3;
        vbo->UpdateIndexData(index);
    }
    // Combiners and vertex buffer are released while the device still exists; the shell, being a
    // member, is destroyed after this runs.
    void TearDown() override {
        device().DeleteTextureCombiners(combiners);
        device().DeleteVBO(vbo);
    }
    GfxDeviceMetal& device() { return shell.Device(); }
    // Replaces the current combiners with one stage for each pair of colour and alpha words. An
    // empty list is valid and gives a draw with no texture units. No property sheet is passed,
    // neither when the combiners are made nor when they are set.
    void SetStages(const std::vector<std::pair<uint32_t, uint32_t>>& words) {
        // The old combiners go before the vector they were made from is rewritten. On the first
        // call of a test the pointer is still null.
        device().DeleteTextureCombiners(combiners);
        stages.assign(words.size(), Tintora::TextureBinding());
        for (size_t i = 0; i < words.size(); ++i) {
            stages[i].colorCombiner = words[i].first;
            stages[i].alphaCombiner = words[i].second;
            // Gives each stage its own red value, 0.1, 0.2, 0.3 and so on, so a constant colour
            // that lands on the wrong unit is noticed.
            stages[i].constantColor.x.val = 0.1f * float(i + 1);
            stages[i].constantColor.w.val = 1.0f;
        }
        combiners = device().CreateTextureCombiners(int(stages.size()), stages.data(), nullptr);
        device().SetTextureCombiners(combiners, nullptr);
    }
    // Position, and the colour and normal inputs when asked, as a pass without programs binds them.
    static ChannelAssigns Channels(bool color, bool normal) {
        ChannelAssigns channels;
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        if (color) channels.Bind(kShaderChannelColor, kVertexCompColor);
        if (normal) channels.Bind(kShaderChannelNormal, kVertexCompNormal);
        channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
        return channels;
    }
    // Passes a null program for every shader type, which is what selects the generated shaders.
    // The shaders must be set before the draw and with the same channels, since those bindings
    // take part in choosing the inputs.
    void Draw(const ChannelAssigns& channels) {
        GpuProgram* programs[kShaderTypeCount] = {};
        const GpuProgramParameters* params[kShaderTypeCount] = {};
        const uint8_t* buffers[kShaderTypeCount] = {};
        device().SetShadersThreadable(&channels, programs, params, buffers);
        vbo->DrawVBO(channels, 0, 3, kPrimitiveTriangles, 0, 3);
    }
    // Texts in the order they were compiled. The size counts compilations, so an unchanged size
    // after a draw means a cached program was used, and back() is the newest text.
    const std::vector<std::string>& Sources() const { return shell.metalDevice->compiledSources; }
    // The offset is in bytes and the returned pointer in floats, so index 1 is the value 4 bytes
    // further on. Stage 1 is the vertex buffer; the fragment uniforms are read from stage 2.
    const float* VertexUniforms(int offset) {
        return reinterpret_cast<const float*>(device().GetConstantBufferRing().GetStageData(1) + offset);
    }
};

// Runs each state twice on one device. The cases must all differ in their vertex or fragment key,
// because each first draw has to add exactly one compiled text; a case repeating an earlier state
// would fail that check.
TEST_F(MetalFixedFunctionFixture, ADrawWithoutProgramsGetsGeneratedInputsForItsStateOncePerKey) {
    struct Case {
        const char* what;
        bool lighting;
        int colorMaterial;
        bool color, normal;
        std::vector<std::pair<uint32_t, uint32_t>> stages;
        const char* inputs;
    };
    const uint32_t prevTimesConstant = MetalFFWord(1, 0, 0, 2, 0);
    // Attribute numbers are handed out without gaps to the inputs the state reads. In the second
    // case the colour is missing and texcoord0 moves from 2 to 1. In the third the colour is bound
    // but lighting takes its colours from the material, so it is left out; the fourth reads it
    // again for emission and, having no stages, has no coordinate.
    const Case cases[] = {
        {"unlit, coloured",
         false,
         0,
         true,
         false,
         {{kTextureTimesPrimary, kTextureTimesPrimary}},
         "\tfloat4\tpos [[attribute(0)]];\n\tfloat4 color [[attribute(1)]];\n\tfloat3 texcoord0 [[attribute(2)]];\n"},
        {"unlit, no vertex colour",
         false,
         0,
         false,
         false,
         {{kTextureTimesPrimary, kTextureTimesPrimary}},
         "\tfloat4\tpos [[attribute(0)]];\n\tfloat3 texcoord0 [[attribute(1)]];\n"},
        {"lit, material colours",
         true,
         0,
         true,
         true,
         {{kTextureTimesPrimary, kTextureTimesPrimary}},
         "\tfloat4\tpos [[attribute(0)]];\n\tfloat3 normal [[attribute(1)]];\n\tfloat3 texcoord0 [[attribute(2)]];\n"},
        {"lit, emission from colour",
         true,
         1,
         true,
         true,
         {},
         "\tfloat4\tpos [[attribute(0)]];\n\tfloat4 color [[attribute(1)]];\n\tfloat3 normal [[attribute(2)]];\n"},
        {"second stage samples nothing",
         false,
         0,
         true,
         false,
         {{kTextureTimesPrimary, kTextureTimesPrimary}, {prevTimesConstant, prevTimesConstant}},
         "\tfloat4\tpos [[attribute(0)]];\n\tfloat4 color [[attribute(1)]];\n\tfloat3 texcoord0 [[attribute(2)]];\n"},
    };
    for (const Case& c : cases) {
        SetStages(c.stages);
        device().SetFFLighting(c.lighting, false, c.colorMaterial);
        device().DisableLights(c.lighting ? 1 : 0);
        // Compared as a difference, since the texts of the earlier cases stay in the list.
        size_t before = Sources().size();
        Draw(Channels(c.color, c.normal));
        // Stops the test here on failure, because the next line would otherwise read the text of
        // an earlier case, or call back() on an empty list.
        ASSERT_EQ(Sources().size(), before + 1) << c.what;
        EXPECT_EQ(MetalFFStructBody(Sources().back(), "ffpMtlVProgInput"), c.inputs) << c.what;
        // The same state again: no text is written or compiled, and both draws reach the encoder.
        Draw(Channels(c.color, c.normal));
        EXPECT_EQ(Sources().size(), before + 1) << c.what;
    }
    std::vector<std::string> draws = MetalCommandsStartingWith(GetMetalModuleState().commandBuffer, "draw");
    // Five cases drawn twice give 10 draws. Without this count, a second draw that was dropped
    // would look the same as one that used the cache.
    EXPECT_EQ(draws.size(), 2 * std::size(cases));
    mtl::RenderPipelineState* pipeline = nullptr;
    // Keeps overwriting the pointer, so it ends at the pipeline that was set last.
    for (const mtl::Command& command : GetMetalModuleState().encoder->commands)
        if (command.text == "setRenderPipelineState")
            pipeline =
                const_cast<mtl::RenderPipelineState*>(static_cast<const mtl::RenderPipelineState*>(command.object));
    ASSERT_NE(pipeline, nullptr);
    EXPECT_EQ(pipeline->descriptor.vertexFunction->name, "ffpMtlVProgMain");
    EXPECT_EQ(pipeline->descriptor.fragmentFunction->name, "ffpMtlFShaderMain");
    shell.FinishFrame();
}

// Immediate drawing has no channel bindings, so null is passed for them. Although a red colour is
// given for each vertex, the generated program has no colour input and takes vertexColor from the
// ff_color uniform.
TEST_F(MetalFixedFunctionFixture, ImmediateGeometryWithoutProgramsReadsPositionsAndCoordinatesOnly) {
    SetStages({{kTextureTimesPrimary, kTextureTimesPrimary}});
    GfxDeviceMetal& d = device();
    GpuProgram* programs[kShaderTypeCount] = {};
    const GpuProgramParameters* params[kShaderTypeCount] = {};
    const uint8_t* buffers[kShaderTypeCount] = {};
    d.SetShadersThreadable(nullptr, programs, params, buffers);
    d.ImmediateBegin(kPrimitiveTriangles);
    for (int i = 0; i < 3; ++i) {
        // Colour and coordinate are set ahead of the position, following the immediate-mode
        // convention that the position call completes a vertex.
        d.ImmediateColor(1.0f, 0.0f, 0.0f, 1.0f);
        d.ImmediateTexCoordAll(0.5f, 0.5f, 0.0f);
        d.ImmediateVertex(float(i), 0.0f, 0.0f);
    }
    d.ImmediateEnd();
    ASSERT_EQ(Sources().size(), 1u);
    EXPECT_EQ(MetalFFStructBody(Sources()[0], "ffpMtlVProgInput"),
              "\tfloat4\tpos [[attribute(0)]];\n\tfloat3 texcoord0 [[attribute(1)]];\n");
    EXPECT_NE(Sources()[0].find("\tfloat4 vertexColor = mtl_u.ff_color;\n"), std::string::npos);
    // The prefix matches the draw without indices; an indexed draw has another command name. All
    // three vertices go out in one call.
    EXPECT_EQ(MetalCommandsStartingWith(GetMetalModuleState().commandBuffer, "drawPrimitives").size(), 1u);
    shell.FinishFrame();
}

// Vertex and fragment programs are cached under separate keys. Each step adds one change on top of
// the earlier ones, so the fog draw at the end also has the alpha test and lighting active.
TEST_F(MetalFixedFunctionFixture, OnlyTheHalfWhoseKeyIsNewIsGenerated) {
    SetStages({{kTextureTimesPrimary, kTextureTimesPrimary}});
    const ChannelAssigns channels = Channels(true, false);
    Draw(channels);
    ASSERT_EQ(Sources().size(), 1u);
    // The section comment exists only in the combined form, so finding it shows that both halves
    // were new and were compiled as one text.
    EXPECT_NE(Sources()[0].find("/* Vertex Program */"), std::string::npos);
    // A new alpha test concerns the fragment shader alone.
    GfxBlendState blend;
    // The comparison is written into the shader text, while the reference value 0.5 is read from a
    // uniform.
    blend.alphaTest = 5;
    device().SetBlendState(device().CreateBlendState(blend), 0.5f);
    Draw(channels);
    ASSERT_EQ(Sources().size(), 2u);
    EXPECT_NE(Sources()[1].find("fragment ffpMtlFShaderOutput ffpMtlFShaderMain("), std::string::npos);
    EXPECT_EQ(Sources()[1].find("ffpMtlVProgMain"), std::string::npos);
    // Lighting concerns the vertex program alone (the fragment half of this key exists already).
    device().SetFFLighting(true, false, 0);
    Draw(channels);
    ASSERT_EQ(Sources().size(), 3u);
    EXPECT_NE(Sources()[2].find("vertex ffpMtlVProgOutput ffpMtlVProgMain("), std::string::npos);
    EXPECT_EQ(Sources()[2].find("ffpMtlFShaderMain"), std::string::npos);
    // Fog changes both halves: one text, one library.
    GfxFogParams fog;
    fog.fogMode = 1;
    device().EnableFog(fog);
    Draw(channels);
    ASSERT_EQ(Sources().size(), 4u);
    EXPECT_NE(Sources()[3].find("/* Fragment Shader */"), std::string::npos);
    // Three vertex programs: the first draw, lighting, fog. Three fragment programs: the first
    // draw, alpha test, fog. Those six halves came from four texts, because the first and last
    // draws compiled two halves at once.
    EXPECT_EQ(GetMetalFixedFunctionCache().vertexPrograms.size(), 3u);
    EXPECT_EQ(GetMetalFixedFunctionCache().fragmentPrograms.size(), 3u);
    EXPECT_EQ(MetalCommandsStartingWith(GetMetalModuleState().commandBuffer, "draw").size(), 4u);
    shell.FinishFrame();
}

// A failed result has to be remembered like a good one; otherwise every draw of that state would
// compile and log again in each frame.
TEST_F(MetalFixedFunctionFixture, AFailedCompilationIsKeptAndItsDrawsAreSkipped) {
    SetStages({{kTextureTimesPrimary, kTextureTimesPrimary}});
    MetalCapturedOutput output;
    // Set just before the draw, so the failure hits the generated text. Exactly one text and one
    // console message after two draws show that the second draw did not try again.
    mtl::injectLibraryError("unexpected token");
    Draw(Channels(true, false));
    Draw(Channels(true, false));
    EXPECT_EQ(Sources().size(), 1u);
    EXPECT_EQ(output.ConsoleCount("unexpected token"), 1u);
    EXPECT_TRUE(MetalCommandsStartingWith(GetMetalModuleState().commandBuffer, "draw").empty());
    // The statistics have to agree with the encoder: a skipped draw is not counted.
    EXPECT_EQ(device().GetFrameStats().draw.calls, 0);
    shell.FinishFrame();
}

// Sets every kind of fixed-function parameter, draws once, and reads the raw bytes the draw wrote.
// Names are not looked up, so this test ties the offsets to the order of members in the generated
// uniform struct.
TEST_F(MetalFixedFunctionFixture, ParametersReachTheUniformMembersAtTheirOffsets) {
    GfxDeviceMetal& d = device();
    SetStages({{kTextureTimesPrimary, kTextureTimesPrimary}, {kTextureTimesPrimary, kTextureTimesPrimary}});
    d.SetFFLighting(true, false, 0);
    d.DisableLights(1);
    // The alpha values of ambient, specular and emissive are deliberately not 1. The uniforms must
    // hold 1 there, while diffuse keeps its 0.8, since the lit vertex program takes its output
    // alpha from mat_diffuse.
    const float ambient[4] = {0.1f, 0.2f, 0.3f, 0.4f}, diffuse[4] = {0.5f, 0.6f, 0.7f, 0.8f};
    const float specular[4] = {0.9f, 0.8f, 0.7f, 0.5f}, emissive[4] = {0.3f, 0.2f, 0.1f, 0.5f};
    d.SetMaterial(ambient, diffuse, specular, emissive, 0.5f);
    const float color[4] = {1.0f, 0.5f, 0.25f, 0.125f}, modelAmbient[4] = {0.05f, 0.1f, 0.15f, 1.0f};
    d.SetColor(color);
    d.SetAmbient(modelAmbient);
    GfxFogParams fog;
    fog.fogMode = 1;
    fog.start = 10.0f, fog.end = 20.0f, fog.density = 0.5f;
    fog.color[0] = 0.75f, fog.color[3] = 1.0f;
    d.EnableFog(fog);
    d.SetBlendState(d.CreateBlendState(GfxBlendState()), 0.25f);
    BuiltinShaderParamValues& builtins = d.GetBuiltinParamValues();
    // Lights 0 and 7 are the two ends of the light block: light0Diffuse is its first vector and
    // light7Atten the last one of the whole struct. If both are right, the groups between them
    // have the expected total size.
    builtins.SetVectorParam(kShaderVecLightColor0, 1.0f, 0.9f, 0.8f, 1.0f);
    builtins.SetVectorParam(kShaderVecLightAtten0 + 7, 7.0f, 7.5f, 8.0f, 8.5f);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // A translation by 2 along x. The matrices are column-major, so it occupies the last four
    // values, which is column 3.
    const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 0, 0, 1};
    d.SetViewMatrix(identity);
    d.SetProjectionMatrix(identity);
    d.SetWorldMatrix(world);
    Draw(Channels(true, true));
    struct Member {
        const char* name;
        int offset;
        float expected[4];
    };
    // Column 3 of a matrix starts 48 bytes into it. In mvp the z there is 0.5 although all inputs
    // give 0, because clip depth is remapped from -1..1 to Metal's 0..1: (0 + 1) / 2. The normal
    // matrix drops the translation. Shininess 0.5 becomes 0.5 * 128 = 64, repeated in all four
    // components, and unused texture matrices are written as identity.
    const Member vertexMembers[] = {
        {"mvp column 3", 48, {2.0f, 0.0f, 0.5f, 1.0f}},
        {"mv column 3", 64 + 48, {2.0f, 0.0f, 0.0f, 1.0f}},
        {"normalMatrix column 3", 192 + 48, {0.0f, 0.0f, 0.0f, 1.0f}},
        {"matrix_texture5 (past the active units) column 0", 256 + 5 * 64, {1.0f, 0.0f, 0.0f, 0.0f}},
        {"fogColor", 768, {0.75f, 0.0f, 0.0f, 1.0f}},
        {"fogParams", 784, {0.5f * 1.2011224f, 0.5f * 1.442695f, -0.1f, 2.0f}},
        {"lightmodel_ambient", 800, {0.05f, 0.1f, 0.15f, 1.0f}},
        {"ff_color", 816, {1.0f, 0.5f, 0.25f, 0.125f}},
        {"mat_ambient", 832, {0.1f, 0.2f, 0.3f, 1.0f}},
        {"mat_diffuse", 848, {0.5f, 0.6f, 0.7f, 0.8f}},
        {"mat_specular", 864, {0.9f, 0.8f, 0.7f, 1.0f}},
        {"mat_shininess", 880, {64.0f, 64.0f, 64.0f, 64.0f}},
        {"mat_emission", 896, {0.3f, 0.2f, 0.1f, 1.0f}},
        {"light0Diffuse", 912, {1.0f, 0.9f, 0.8f, 1.0f}},
        {"light7Atten", 1408, {7.0f, 7.5f, 8.0f, 8.5f}},
    };
    // For fog from 10 to 20, z and w of fogParams are -1 / 10 and 20 / 10, so depth * z + w is 1
    // at depth 10 and 0 at depth 20. The y factor 1.442695 is 1 / ln 2, which turns exp2(-y *
    // depth) into e to the power of -density * depth; the factor in x is its square root.
    for (const Member& m : vertexMembers)
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(VertexUniforms(m.offset)[i], m.expected[i]) << m.name << " " << i;
    // Indexed in floats: each vector takes four, so textureEnvColor1 starts at 4, and
    // alphaTestReference, after four constant colours, at 16, which is byte 64. The reference 0.25
    // is repeated in all components.
    const float* fragment = reinterpret_cast<const float*>(d.GetConstantBufferRing().GetStageData(2));
    const float expectedFragment[3][4] = {{0.1f, 0, 0, 1.0f}, {0.2f, 0, 0, 1.0f}, {0.25f, 0.25f, 0.25f, 0.25f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(fragment[i], expectedFragment[0][i]) << "textureEnvColor0";
        EXPECT_FLOAT_EQ(fragment[4 + i], expectedFragment[1][i]) << "textureEnvColor1";
        EXPECT_FLOAT_EQ(fragment[16 + i], expectedFragment[2][i]) << "alphaTestReference";
    }
    const GpuProgramParameters& layout = *GetMetalFixedFunctionCache().vertexParams;
    // The declared sizes must cover the last members: light7Atten ends at 1408 + 16 = 1424, and
    // the five fragment vectors take 5 * 16 = 80.
    EXPECT_EQ(layout.GetConstantBuffers()[0].size, 1424);
    EXPECT_EQ(GetMetalFixedFunctionCache().fragmentParams->GetConstantBuffers()[0].size, 80);
    shell.FinishFrame();
}

// Checks that the texture a unit is given decides two things together: the object bound to its
// slot and the type its shader declares. A cube bound to a texture2d argument would not match.
TEST_F(MetalFixedFunctionFixture, CombinerTexturesAreBoundToTheirUnitsAndCubeUnitsSampleCubes) {
    GfxDeviceMetal& d = device();
    // Six faces of 4 x 4 pixels with 4 bytes each, 384 bytes. The flat texture uses the first 64
    // of them, and the cube passes 64 as the size of one face.
    std::vector<uint8_t> pixels(4 * 4 * 4 * 6, 0x80);
    const int flat = d.CreateTextureID(), cube = d.CreateTextureID();
    d.UploadTexture2D(flat, 2, pixels.data(), 64, 4, 4, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    d.UploadTextureCube(cube, pixels.data(), pixels.size(), 64, 4, kTexFormatRGBA32, 1, 0, 0);
    stages.assign(2, Tintora::TextureBinding());
    for (Tintora::TextureBinding& stage : stages) stage.colorCombiner = stage.alphaCombiner = kTextureTimesPrimary;
    // Made here instead of through SetStages, because the textures and constant colours come in
    // through the threadable call below. Storing the result in the member lets TearDown release
    // it.
    combiners = d.CreateTextureCombiners(2, stages.data(), nullptr);
    Tintora::TexEnvData env[2] = {};
    // The low value in the flags is the dimension of the texture, 2 for a flat one and 4 for a
    // cube. The identity flag says that the coordinates need no texture matrix.
    env[0].textureID = flat, env[0].flags = 2 | Tintora::kTexEnvDataIdentityFlag;
    env[1].textureID = cube, env[1].flags = 4 | Tintora::kTexEnvDataIdentityFlag;
    const float colors[8] = {};
    // The pass is opened before the textures are set, and the binding commands are read back from
    // its encoder below.
    EnsureMetalRenderPass();
    d.SetTextureCombinersThreadable(combiners, env, colors);
    Draw(Channels(true, false));
    std::vector<const mtl::Object*> bound;
    // A match at position 0 means the command starts with this text. Objects are collected in
    // command order, so the comparison with the two textures also checks which one went to which
    // unit.
    for (const mtl::Command& command : GetMetalModuleState().encoder->commands)
        if (command.text.rfind("setFragmentTexture", 0) == 0) bound.push_back(command.object);
    ASSERT_EQ(MetalCommandsStartingWith(GetMetalModuleState().commandBuffer, "setFragmentTexture"),
              (std::vector<std::string>{"setFragmentTexture 0", "setFragmentTexture 1"}));
    EXPECT_EQ(bound, (std::vector<const mtl::Object*>{d.FindTexture(flat)->texture, d.FindTexture(cube)->texture}));
    EXPECT_NE(Sources().back().find("\ttexturecube<float> tex1 [[texture(1)]], sampler smp1 [[sampler(1)]],\n"),
              std::string::npos);
    EXPECT_NE(Sources().back().find("tex1.sample(smp1, mtl_i.texcoord1.xyz)"), std::string::npos);
    shell.FinishFrame();
    // The textures are deleted after the frame whose draw used them has finished.
    d.DeleteTexture(flat);
    d.DeleteTexture(cube);
}

// Both rounds apply the combiners with the same sheet and differ just in whether the sheet was
// also there when they were made. The dimension is 2 both times, which shows that the texture
// itself is found when the combiners are set.
TEST_F(MetalFixedFunctionFixture, CombinersMadeWithASheetKeepTheStagePropertysTextureGeneration) {
    GfxDeviceMetal& d = device();
    std::vector<uint8_t> pixels(64, 0x80);
    const int texture = d.CreateTextureID();
    d.UploadTexture2D(texture, 2, pixels.data(), pixels.size(), 4, 4, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    Tintora::PropertySheet* sheet = new Tintora::PropertySheet();  // shared: released, never deleted
    const int name = FastPropertyName("_MetalFFTexture").index;
    sheet->SetRawTexture(name, texture, 4, 4, 0.25f, 0.25f, 1.0f, 1.0f)->SetTexGen(1);  // sphere map
    stages.assign(1, Tintora::TextureBinding());
    stages[0].textureName = name;
    stages[0].colorCombiner = stages[0].alphaCombiner = kTextureTimesPrimary;
    // Made without a sheet, the combiners override every unit's texture generation with none.
    for (bool sheetAtCreation : {true, false}) {
        d.DeleteTextureCombiners(combiners);
        combiners = d.CreateTextureCombiners(1, stages.data(), sheetAtCreation ? sheet : nullptr);
        d.SetTextureCombiners(combiners, sheet);
        EXPECT_EQ(d.GetTextureUnit(0).texGen, sheetAtCreation ? 1 : 0);
        // Sphere mapping computes its coordinate from the normal, so the per-unit query has to
        // follow the texture generation that was kept or dropped.
        EXPECT_EQ(d.IsNormalRequiredForTexGenUnit(0), sheetAtCreation);
        EXPECT_EQ(d.GetTextureUnit(0).dimension, 2);
    }
    sheet->Release();
    d.DeleteTexture(texture);
}

// Units beyond the stages of the new combiners must not go on asking for vertex inputs. Leftover
// bits would make a draw require a normal or a position for a unit it does not use.
TEST_F(MetalFixedFunctionFixture, CombinersUseAtMostEightUnitsAndClearTheTexGenBitsOfTheOthers) {
    GfxDeviceMetal& d = device();
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    d.SetTextureTransform(5, 2, 1, true, identity);  // sphere map on unit 5: needs the normal
    d.SetTextureTransform(6, 2, 3, true, identity);  // eye linear on unit 6: needs the position
    SetStages(std::vector<std::pair<uint32_t, uint32_t>>(3, {kTextureTimesPrimary, kTextureTimesPrimary}));
    EXPECT_EQ(d.GetActiveTextureUnitCount(), 3);
    // The mask ~7u removes units 0 to 2, which are in use, and leaves the bits of units 5 and 6
    // that were set above.
    EXPECT_EQ(d.GetTexGenNormalMask() & ~7u, 0u);
    EXPECT_EQ(d.GetTexGenPositionMask() & ~7u, 0u);
    EXPECT_EQ(d.GetTextureUnit(2).colorCombiner, kTextureTimesPrimary);
    // The third stage has 0.1 * 3. The comparison allows for rounding, since the product need not
    // have the same bits as 0.3.
    EXPECT_FLOAT_EQ(d.GetTextureUnit(2).constantColor[0], 0.3f);
    // Ten stages are two more than the units available; the surplus ones are dropped without
    // failing.
    SetStages(std::vector<std::pair<uint32_t, uint32_t>>(10, {kTextureTimesPrimary, kTextureTimesPrimary}));
    EXPECT_EQ(d.GetActiveTextureUnitCount(), 8);
    // Texture generation belongs to the fixed-function path: a bound vertex program reads no redirected input.
    d.SetTextureTransform(1, 2, 1, true, identity);
    EXPECT_TRUE(d.IsNormalRequiredForTexGenUnit(1));
    MetalTestPrograms programs;
    programs.Bind(d);
    EXPECT_FALSE(d.IsNormalRequiredForTexGenUnit(1));
    EXPECT_FALSE(d.IsNormalRequiredForTexGen());
}

// A page holds 255 cells, which the numbers follow from: 256 allocations fill the first page and
// take one cell of a second, leaving 254 free there.
TEST(MetalTextureRecords, CellsComeFromPagesAndFreedCellsAreTakenAgain) {
    MetalTextureRecordPool pool;
    std::vector<void*> cells;
    for (int i = 0; i < 256; ++i) cells.push_back(pool.Allocate());
    EXPECT_EQ(pool.GetPageCount(), 2u);
    EXPECT_EQ(static_cast<uint8_t*>(cells[1]) - static_cast<uint8_t*>(cells[0]), 16);
    // Both cells belong to the first page. They are freed in the order 100, 7, so the later
    // allocations must return 7 before 100.
    pool.Free(cells[100]);
    pool.Free(cells[7]);
    EXPECT_EQ(pool.GetFreeCellCount(), 254u + 2u);
    // The page of the last allocation (the second) is used while it has room, then the first page's
    // free cells, most recently freed first.
    std::vector<void*> again;
    // Uses up exactly what is left of the second page, so the next two allocations have to go back
    // to the first one.
    for (int i = 0; i < 254; ++i) again.push_back(pool.Allocate());
    EXPECT_EQ(pool.Allocate(), cells[7]);
    EXPECT_EQ(pool.Allocate(), cells[100]);
    EXPECT_EQ(pool.GetPageCount(), 2u);
    int foreign[4] = {};
    pool.Free(foreign);  // not a cell of the pool: ignored
    // One byte into a live cell lies inside a page but is not the start of a cell, so it is
    // ignored as well. With the pool full at 2 * 255 = 510 cells, either wrong free would show as
    // a count above 0.
    pool.Free(static_cast<uint8_t*>(cells[3]) + 1);
    EXPECT_EQ(pool.GetFreeCellCount(), 0u);
    // With no free cell left, the pool grows by a third page instead of failing.
    EXPECT_NE(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.GetPageCount(), 3u);
}

// Follows each texture through upload, replacement and deletion, checking the accounted size at
// every step, and then checks that the record's cell is handed out again.
TEST(MetalTextureRecords, TexturesAreAccountedWhileTheyLiveAndRecordsAreReused) {
    MetalTestShell shell;
    ASSERT_NE(shell.CreateDevice(), nullptr);
    GfxDeviceMetal& device = shell.Device();
    // Large enough for the biggest case: a 64 x 64 chain down to 1 x 1 needs 21844 bytes and the
    // buffer has 32768.
    std::vector<uint8_t> data(64 * 64 * 4 * 2, 0x40);
    struct Case {
        const char* what;
        int size, levels;
        bool cube;
        uint64_t bytes;
    };
    // A mip chain is accounted as 1.33 times its base level and not summed up: 16384 * 1.33, cut
    // to a whole number, is 21790. Seven levels take 64 down to 1. A cube counts all six faces,
    // 256 * 6 = 1536 bytes.
    const Case cases[] = {
        {"one level", 16, 1, false, 16 * 16 * 4},
        {"mipmapped", 64, 7, false, uint64_t(64 * 64 * 4 * 1.33)},
        {"cube", 8, 1, true, 8 * 8 * 4 * 6},
    };
    for (const Case& c : cases) {
        int id = device.CreateTextureID();
        if (c.cube)
            device.UploadTextureCube(id, data.data(), data.size(), c.size * c.size * 4, c.size, kTexFormatRGBA32,
                                     c.levels, 0, 0);
        else
            device.UploadTexture2D(id, 2, data.data(), data.size(), c.size, c.size, kTexFormatRGBA32, c.levels, 0, 0, 0,
                                   0);
        const MetalTextureRecord* record = device.FindTexture(id);
        ASSERT_NE(record, nullptr) << c.what;
        // Kept as a number because it serves as the key of the accounting after the texture object
        // is gone; it is never turned back into a pointer.
        uintptr_t key = reinterpret_cast<uintptr_t>(record->texture);
        EXPECT_EQ(GetExternalAllocationSize(key), int64_t(c.bytes)) << c.what;
        // Another size makes another texture: the old one leaves the record, the new one enters it.
        if (!c.cube) {
            device.UploadTexture2D(id, 2, data.data(), data.size(), c.size / 2, c.size / 2, kTexFormatRGBA32, 1, 0, 0,
                                   0, 0);
            uintptr_t replaced = reinterpret_cast<uintptr_t>(device.FindTexture(id)->texture);
            EXPECT_EQ(GetExternalAllocationSize(replaced), c.size / 2 * c.size / 2 * 4) << c.what;
            // The new texture may land at the address of the old one. The key then belongs to a
            // live entry, so the check for -1, which means not accounted, applies only when the
            // addresses differ.
            if (replaced != key) {
                EXPECT_EQ(GetExternalAllocationSize(key), -1) << c.what;
            }
            key = replaced;
        }
        device.DeleteTexture(id);
        EXPECT_EQ(GetExternalAllocationSize(key), -1) << c.what;
        EXPECT_EQ(device.FindTexture(id), nullptr);
        // The freed cell is the next record's.
        int next = device.CreateTextureID();
        device.RegisterMetalTexture(next, nullptr, true);
        // The old record pointer is compared as an address and not read, since its texture has
        // been deleted. Equality shows that the pool gave the same cell to the new ID.
        EXPECT_EQ(device.FindTexture(next), record) << c.what;
        device.DeleteTexture(next);
    }
}

}  // namespace
