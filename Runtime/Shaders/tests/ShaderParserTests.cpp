/*
 * Runs small shader texts through ParseShader on a null graphics device and checks what comes
 * back: whether there is a tree, what the first error entry says, and which values the tree holds.
 * The tests go through the fixture's Parse, which overwrites one shared error list, so messages
 * and lines have to be read before the next parse. Property, tag and keyword numbers come from
 * process-wide tables, so expected values are looked up by name instead of being written as fixed
 * numbers. Most tests are tables of texts walked by one loop, and the failure output carries the
 * text or its label to identify the row.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/tests/GraphicsTestSupport.h"
#include "Runtime/Shaders/language/ShaderParser.h"
#include "Runtime/Shaders/language/ShaderScanner.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/ShaderErrors.h"
#include "Runtime/Shaders/runtime/ShaderKeywords.h"

// A named namespace keeps the using-directive out of the other suites of a unity batch.
namespace shader_parser_tests {

using namespace Tintora;

// GoogleTest builds a new fixture object for each test, so the error list starts fresh, but the
// graphics tables outlive it and are reset in SetUp.
class ShaderParserTest : public ::testing::Test {
  protected:
    // The order matters: the tables are reset before anything registers in them, and the device is
    // in place before StaticInitialize runs. TearDown undoes the last two steps in reverse.
    void SetUp() override {
        EnsureGraphicsObjectModelForTests();
        ResetGraphicsProcessTables();
        SetGfxDevice(new NullGfxDevice());
        Tintora::StaticInitialize();
    }
    void TearDown() override {
        Tintora::StaticCleanup();
        DestroyGfxDevice();
    }
    // Clearing first makes the entries describe only the latest text. The size is passed
    // explicitly, so a NUL byte inside the text reaches the parser instead of ending it. The
    // default platform 4 keeps all five sub-programs of the platform filter test.
    std::unique_ptr<ParserShader> Parse(const std::string& text, int platform = 4) {
        errors.Clear();
        return ParseShader(text.data(), text.size(), platform, errors);
    }
    // A shader with one pass whose body is given.
    static std::string InPass(const std::string& body) {
        return "Shader \"T\" { SubShader { Pass { " + body + " } } }";
    }
    // The cast is unchecked, so the caller must know that the first entry is a plain Pass and not
    // a grab or use pass. The reference points into the tree, which must stay alive while it is
    // used. A missing subshader or pass makes at() throw.
    const ParserPass& FirstPass(const ParserShader& shader) {
        return static_cast<const ParserPass&>(*shader.subShaders.at(0)->passes.at(0));
    }
    std::string FirstMessage() const { return errors.GetEntries().empty() ? "" : errors.GetEntries()[0].message; }
    // -99 stands for "no entry". No test expects that line, so a parse that reports nothing fails
    // the comparison instead of matching by accident.
    int FirstLine() const { return errors.GetEntries().empty() ? -99 : errors.GetEntries()[0].line; }
    // Looks the name up in the same table the parser's property ids are compared against, so the
    // tests do not depend on registration order.
    static int ID(const char* name) { return FastPropertyName(name).index; }
    ShaderErrors errors;
};

// One table of texts the grammar accepts or rejects; rejected texts end with one syntax error.
TEST_F(ShaderParserTest, AcceptsExactlyTheLanguage) {
    struct Case {
        const char* what;
        std::string text;
        bool accepted;
    };
    // Stops right after the texture default with the Properties block and the shader still open.
    // Each case that uses it must supply the rest, including the closing braces.
    const std::string texProps = "Shader \"T\" { Properties { _A (\"a\", 2D) = \"white\" ";
    // Many rows are near twins that differ in one detail, so a change to the grammar shows up as
    // one of the pair flipping. For example, SetTexture directly after "ZTest [_Z]" is rejected,
    // but accepted once a Blend command stands between them. The NUL rows append std::string(1,
    // '\0') because building a string from a literal stops at its first NUL. The byte-order mark
    // can sit directly before "Shader" because S is not a hex digit; a letter from A to F would be
    // swallowed by the escape.
    const Case cases[] = {
        {"keywords ignore case", "SHADER \"a\" { subshader { PASS { zwrite OFF } } }", true},
        {"a longer word is an identifier", "Shader \"a\" { SubShaders { Pass { } } }", false},
        {"ZTest Less then a texture stage", InPass("ZTest Less SetTexture [_MainTex]"), true},
        {"ZTest [p] keeps the comparison state", InPass("ZTest [_Z] SetTexture [_MainTex]"), false},
        {"Blend returns to the initial state", InPass("ZTest [_Z] Blend One One SetTexture [_MainTex]"), true},
        {"number forms", InPass("Offset -.5, 1. LOD 3"), true},
        {"no plus sign", InPass("Offset +1, 1"), false},
        {"no exponent", InPass("LOD 1e3"), false},
        {"property reference with blanks and punctuation", InPass("Color [_A b(c),d.e]"), true},
        {"a bracket before a digit is a character", InPass("Color [1a]"), false},
        {"nested block comments", InPass("/* a /* b */ c */ ZWrite On"), true},
        {"line comment", "Shader \"a\" { // x }\n SubShader { Pass { } } }", true},
        {"Previous alpha with one space", InPass("SetTexture [_T] { combine previous alpha }"), true},
        {"Previous alpha with two spaces", InPass("SetTexture [_T] { combine previous  alpha }"), false},
        {"Fallback Off", "Shader \"a\" { SubShader { Pass { } } Fallback Off }", true},
        {"Fallback False", "Shader \"a\" { SubShader { Pass { } } Fallback False }", true},
        {"Fallback name and number", "Shader \"a\" { SubShader { Pass { } } Fallback \"B\", 1 }", true},
        {"Fallback number alone", "Shader \"a\" { SubShader { Pass { } } Fallback 1 }", false},
        {"tags as strings", InPass("Tags { \"A\" = \"B\" }"), true},
        {"tags as identifiers", InPass("Tags { A = B }"), true},
        {"mixed tag forms", InPass("Tags { \"A\" = B }"), false},
        {"texture default with options then colour",
         texProps + "{ TexGen SphereMap Matrix [_M] LightmapMode } _C (\"c\", Color) = (1,1,1) } "
                    "SubShader { Pass { } } }",
         true},
        {"texture default without options then colour",
         texProps + "_C (\"c\", Color) = (1,1,1,1) } SubShader { Pass { } } }", false},
        {"property kinds",
         "Shader \"T\" { Properties { [HideInInspector] [Header] _F (\"f\", Float) = 1 _I (\"i\", Int) = 2 "
         "_V (\"v\", Vector) = (1,2,3,4) _W (\"w\", Float) = (1,2,3) _R (\"r\", Range(0, 2)) = 1 "
         "_T (\"t\", Cube) = \"\" {} } SubShader { Pass { } } }",
         true},
        {"empty text", "", false},
        {"only comments", "// nothing\n/* here */", false},
        {"state command after the last pass", "Shader \"a\" { SubShader { Pass { } ZWrite On } }", false},
        {"subshader without pass", "Shader \"a\" { SubShader { ZWrite On } }", false},
        {"Cull On", InPass("Cull On"), false},
        {"Lighting with a property", InPass("Lighting [_L]"), false},
        {"Category with state and nested items",
         "Shader \"a\" { Category { ZWrite Off Category { SubShader { Pass { } } Fallback \"X\" } } }", true},
        {"state after a body item in a category", "Shader \"a\" { Category { SubShader { Pass { } } ZWrite Off } }",
         false},
        {"grab and use passes",
         "Shader \"a\" { SubShader { GrabPass { Name \"g\" \"_Tex\" Tags { A = B } } UsePass \"X/Y\" } }", true},
        {"stencil block", InPass("Stencil { Ref 2 ReadMask [_R] Comp Always Pass Replace ZFailBack IncrWrap }"), true},
        {"fog block", InPass("Fog { Mode Exp2 Color (1,0,0,1) Density 0.1 Range 1, [_E] }"), true},
        {"material block", InPass("Material { Diffuse [_C] Ambient (1,1,1) Shininess [_S] }"), true},
        {"channel bindings", InPass("BindChannels { Bind \"vertex\", vertex Bind \"texcoord\", texcoord0 }"), true},
        {"colour material", InPass("ColorMaterial AmbientAndDiffuse Lighting On"), true},
        {"a NUL inside a string", "Shader \"a" + std::string(1, '\0') + "b\" { SubShader { Pass { } } }", false},
        {"a NUL after the text", "Shader \"a\" { SubShader { Pass { } } }" + std::string(1, '\0'), false},
        {"text after the shader", "Shader \"a\" { SubShader { Pass { } } } x", false},
        {"byte-order mark", "\xEF\xBB\xBFShader \"a\" { SubShader { Pass { } } }", true},
        {"byte-order mark alone", "\xEF\xBB\xBF", false},
        {"two bytes of a mark are scanned", "\xEF\xBBShader \"a\" { SubShader { Pass { } } }", false},
        {"sub-program statements",
         InPass("Program \"vp\" { SubProgram \"gles \" { Keywords { \"A\" \"B\" } Bind \"vertex\" Vertex "
                "Float 0 [_F] Vector 1 [_V] 3 Matrix 2 [_M] MatrixHalf 3 [_H] 3 ScalarInt 4 [_I] VectorBool 5 [_B] 2 "
                "ConstBuffer \"CB\" 20 BindCB \"CB\" 1 SetBuffer 0 [_Buf] SetTexture 0 [_T] 2D 1 "
                "SetTexture [_U] Cube \"!!GLES\" } SubProgram { } }"),
         true},
        {"Bind after a texture binding",
         InPass("Program \"vp\" { SubProgram { SetTexture [_T] 2D Bind \"v\" Vertex } }"), false},
        {"a skipped sub-program is still parsed", InPass("Program \"vp\" { SubProgram \"d3d9 \" { Float x } }"), false},
    };
    for (const Case& c : cases) {
        auto tree = Parse(c.text);
        EXPECT_EQ(tree != nullptr, c.accepted) << c.what << ": " << FirstMessage();
        if (!c.accepted) {
            EXPECT_EQ(FirstMessage(), "Parse error: syntax error") << c.what;
        } else {
            // A tree alone does not prove a clean parse, since some texts return a tree together
            // with an error entry, as the message test below shows.
            EXPECT_FALSE(errors.HasErrors()) << c.what << ": " << FirstMessage();
        }
    }
}

TEST_F(ShaderParserTest, LineNumbersFollowLineBreaksStringsAndLineDirectives) {
    struct Case {
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"Shader \"a\" {\n#LINE 40\nSubShader {\n Pass {\n x", 42},
        {"Shader \"a\" {\r\n\r\n x", 3},
        {"Shader \"a\" {\n\r\n x", 3},
        {"Shader \"a\" {\n\n x", 3},
        {"Shader \"a\nb\rc\" { x", 2},
        {"Shader \"a\" { /* \n\n */ x", 3},
        {"Shader \"a\" {\n#LINE 1 2 0\n x", 120},
        {"Shader \"a\" {\n#line 99999999999999999999\n x", INT32_MAX},
        {"Shader \"a\" { SubShader { Pass { ColorMaterial \n\n\n Emission x", 1},
    };
    for (const Case& c : cases) {
        // Each text ends in a stray x that the grammar cannot take, so the reported line shows
        // where the scanner's count stands at that point.
        EXPECT_EQ(Parse(c.text), nullptr) << c.text;
        EXPECT_EQ(FirstLine(), c.line) << c.text;
    }
}

TEST_F(ShaderParserTest, ScannerAndDirectiveMessages) {
    struct Case {
        std::string text;
        std::string message;
        bool warning;
        bool tree;
    };
    const Case cases[] = {
        {"Shader \"a\" { SubShader { Pass { } } } /* /* */", "Parse error: Block comment not closed (EOF in comment)",
         false, true},
        {"Shader \"a\" { /* never closed", "Parse error: Block comment not closed (EOF in comment)", false, false},
        {"Shader \"a\" { #LINE 12", "Parse error: EOF in #LINE directive", false, false},
        {"Shader \"a\" {\n#warning \nSubShader { Pass { } } }", "Parse error: #warning not terminated", false, false},
        {"Shader \"a\" { SubShader { Pass { } } }\n#error", "Parse error: #error not terminated", false, true},
        {"#warning careful here\nShader \"a\" { SubShader { Pass { } } }", "careful here", true, true},
        {"#ERROR stop\nShader \"a\" { SubShader { Pass { } } }", "stop", false, true},
        {InPass("Program \"VP\" { }"), "Shader program had errors", false, true},
        {InPass("Program \"vp\" { } Program \"vp\" { SubProgram { \"x\" } }"),
         "Shader program of type 'vp' already exists", false, true},
        {InPass("BindChannels { Bind \"normal\", color }"), "Invalid channel binding (1 to 2)", false, true},
    };
    for (const Case& c : cases) {
        auto tree = Parse(c.text);
        EXPECT_EQ(tree != nullptr, c.tree) << c.text;
        // This must be an ASSERT, because the lines below index entry 0 and would read past an
        // empty list.
        ASSERT_FALSE(errors.GetEntries().empty()) << c.text;
        EXPECT_EQ(FirstMessage(), c.message) << c.text;
        EXPECT_EQ(errors.GetEntries()[0].warning, c.warning) << c.text;
    }
    // The second "vp" block replaces the first.
    auto tree = Parse(InPass("Program \"vp\" { } Program \"vp\" { SubProgram { \"second\" } }"));
    ASSERT_NE(tree, nullptr);
    // Slot 1 holds the "vp" program; the properties test finds "fp" in slot 2.
    ASSERT_NE(FirstPass(*tree).programs[1], nullptr);
    EXPECT_EQ(FirstPass(*tree).programs[1]->at(0)->text, "second");
    // A "#warning" message carries its own line.
    Parse("Shader \"a\" {\n\n#warning w\nSubShader { Pass { } } }");
    EXPECT_EQ(FirstLine(), 3);
}

TEST_F(ShaderParserTest, RenderStateValues) {
    // Returns a copy of the state, so it stays valid after the tree is destroyed at the end of the
    // lambda. A failed parse yields a default state instead of dereferencing null. The check is an
    // EXPECT because ASSERT macros return without a value and would not compile in a lambda that
    // returns one.
    auto state = [&](const std::string& body) {
        auto tree = Parse(InPass(body));
        EXPECT_NE(tree, nullptr) << body << ": " << FirstMessage();
        return tree != nullptr ? FirstPass(*tree).state : ParserShaderState();
    };
    EXPECT_EQ(state("ColorMask 0").colorMask.value, 0);
    // Alpha is the lowest bit and the colours fill the three above it: rgb is 8 + 4 + 2 = 14, and
    // adding A gives 15.
    EXPECT_EQ(state("ColorMask rgb").colorMask.value, 14);
    EXPECT_EQ(state("ColorMask A").colorMask.value, 1);
    EXPECT_EQ(state("ColorMask RGBA").colorMask.value, 15);
    EXPECT_EQ(state("ColorMask Off").colorMask.value, 0);
    EXPECT_EQ(state("ColorMask [_M]").colorMask.propertyID, ID("_M"));

    // A single pair of factors also fills the alpha pair, so both read 5 and 10.
    ParserShaderState blend = state("Blend SrcAlpha OneMinusSrcAlpha");
    EXPECT_EQ(blend.srcBlend.value, 5);
    EXPECT_EQ(blend.dstBlend.value, 10);
    EXPECT_EQ(blend.srcBlendAlpha.value, 5);
    EXPECT_EQ(blend.dstBlendAlpha.value, 10);
    // The later command wins completely: Blend Off replaces the separate alpha factors too,
    // leaving 1 and 0 in both pairs.
    blend = state("Blend SrcAlpha One, Zero DstColor Blend Off");
    EXPECT_EQ(blend.srcBlend.value, 1);
    EXPECT_EQ(blend.dstBlend.value, 0);
    EXPECT_EQ(blend.srcBlendAlpha.value, 1);
    EXPECT_EQ(blend.dstBlendAlpha.value, 0);
    blend = state("BlendOp RevSub, LogicalOrInverted");
    EXPECT_EQ(blend.blendOp.value, 2);
    EXPECT_EQ(blend.blendOpAlpha.value, 20);

    // Off changes only the function; the reference 0.5 from the earlier command stays in the
    // state.
    ParserShaderState alpha = state("AlphaTest Greater 0.5 AlphaTest Off");
    EXPECT_EQ(alpha.alphaTestFunction.value, 0);
    EXPECT_FLOAT_EQ(alpha.alphaTestReference.value, 0.5f);
    EXPECT_EQ(state("AlphaTest On [_Cut]").alphaTestReference.propertyID, ID("_Cut"));
    EXPECT_EQ(state("ZTest On").zTest.value, 4);
    EXPECT_EQ(state("ZTest Off").zTest.value, 0);
    EXPECT_EQ(state("ZTest Always").zTest.value, 8);
    EXPECT_EQ(state("Cull Front").cullMode.value, 1);
    EXPECT_EQ(state("Cull Off").cullMode.value, 0);
    EXPECT_FLOAT_EQ(state("Offset -.5, 1.").offsetFactor.value, -0.5f);
    EXPECT_EQ(state("LOD -1").lod, -1);
    // Pass names are stored in upper case, so comparisons against the tree must use that form.
    EXPECT_EQ(state("Name \"forward_base\"").name, "FORWARD_BASE");

    // A colour with three components gets alpha 1. The id -1 means that no property is referenced.
    ParserShaderState color = state("Color (1, 0.5, 0)");
    EXPECT_EQ(color.color.a.value, 1);
    EXPECT_EQ(color.color.propertyID, -1);
    // A property reference is recorded on the colour as a whole. The components keep value 0 and
    // id -1, so they do not reveal that a property is used.
    color = state("Color [_Tint]");
    EXPECT_EQ(color.color.propertyName, "_Tint");
    EXPECT_EQ(color.color.propertyID, ID("_Tint"));
    EXPECT_EQ(color.color.r.value, 0);
    EXPECT_EQ(color.color.r.propertyID, -1);

    // Mode Off stores 0, whereas a pass without a Fog block has -1, so "turned off" and "not
    // mentioned" stay distinct. Density and colour that are not given refer to the built-in fog
    // properties.
    ParserShaderState fog = state("Fog { Mode Off }");
    EXPECT_EQ(fog.fogMode, 0);
    EXPECT_EQ(fog.fogDensity.propertyID, ID("morva_FogDensity"));
    EXPECT_EQ(fog.fogColor.propertyID, ID("morva_FogColor"));
    EXPECT_EQ(state("").fogMode, -1);

    // The mask 300 is kept as written, not cut to eight bits. Comp without a side also sets the
    // front comparison.
    ParserShaderState stencil = state("Stencil { Ref 2 Comp Always Pass Replace ZFailBack DecrWrap ReadMask 300 }");
    EXPECT_EQ(stencil.stencilRef.value, 2);
    EXPECT_EQ(stencil.stencilComp.value, 8);
    EXPECT_EQ(stencil.stencilPass.value, 2);
    EXPECT_EQ(stencil.stencilZFailBack.value, 7);
    EXPECT_EQ(stencil.stencilReadMask.value, 300);
    EXPECT_EQ(stencil.stencilCompFront.value, 8);

    // The slots array is indexed by target and holds the source. TexCoord1 is source 4 and
    // texcoord3 is target 8, so slots[8] is 4, bit 8 is set in the target mask and bit 4 in the
    // source mask.
    ParserShaderState channels = state("BindChannels { Bind \"Vertex\", vertex Bind \"TexCoord1\", texcoord3 }");
    EXPECT_EQ(channels.channels.slots[1], 0);
    EXPECT_EQ(channels.channels.slots[8], 4);
    EXPECT_EQ(channels.channels.targetMask, (1u << 1) | (1u << 8));
    EXPECT_EQ(channels.channels.sourceMask, (1u << 0) | (1u << 4));
    // An unknown name on a generic slot is accepted and binds nothing.
    channels = state("BindChannels { Bind \"nothing\", attr3 }");
    EXPECT_TRUE(errors.IsEmpty());
    EXPECT_EQ(channels.channels.targetMask, 0u);
    EXPECT_EQ(channels.channels.sourceMask, 0u);
}

TEST_F(ShaderParserTest, TagsScopesAndInheritance) {
    // Tags placed between the two passes show when inheritance happens: a pass takes the subshader
    // tags seen before it. The first pass therefore lacks Queue and the second has it, while the
    // subshader ends with both tags.
    auto tree = Parse(
        "Shader \"a\" { SubShader { Tags { RenderType = Opaque } LOD 200 Pass { Tags { RenderType = Other X = first } "
        "Tags { X = second } } Tags { Queue = Transparent } Pass { Name \"two\" } } }");
    ASSERT_NE(tree, nullptr) << FirstMessage();
    const ParserSubShader& sub = *tree->subShaders[0];
    const auto& first = static_cast<const ParserPass&>(*sub.passes[0]);
    const auto& second = static_cast<const ParserPass&>(*sub.passes[1]);
    // The pass's own RenderType = Other does not replace the inherited Opaque, and the second X
    // does not replace the first: the earliest value of a tag is kept.
    EXPECT_EQ(first.state.tags.at(GetShaderTagID("RenderType")), GetShaderTagID("Opaque"));
    EXPECT_EQ(first.state.tags.at(GetShaderTagID("X")), GetShaderTagID("first"));
    EXPECT_EQ(first.state.tags.count(GetShaderTagID("Queue")), 0u);
    EXPECT_EQ(second.state.tags.at(GetShaderTagID("Queue")), GetShaderTagID("Transparent"));
    // The lookup uses lower case on purpose: tag ids ignore case, for names and values alike.
    EXPECT_EQ(sub.tags.at(GetShaderTagID("queue")), GetShaderTagID("transparent"));
    EXPECT_EQ(sub.lod, 200);
    EXPECT_EQ(second.state.name, "TWO");
}

TEST_F(ShaderParserTest, TextureStagesAndCombinerWords) {
    auto tree = Parse(InPass(
        "SetTexture [_A] SetTexture [_B] { combine texture * primary, texture Matrix [_Mat] } "
        "SetTexture [_C] { combine previous lerp(texture) constant ConstantColor (1,2,3,4) } "
        "SetTexture [_D] { combine texture * primary Double } SetTexture [_E] { combine previous + constant } "
        "SetTexture [_F] { combine one - texture } SetTexture [_G] { combine texture * previous + - constant Quad }"));
    ASSERT_NE(tree, nullptr) << FirstMessage();
    const auto& stages = FirstPass(*tree).textureStages;
    // Fixes the count before the indexing below. A SetTexture without braces counts as a stage as
    // well, and gets the default combiner words.
    ASSERT_EQ(stages.size(), 7u);
    EXPECT_EQ(stages[0].colorCombine, 0x01010000u);
    EXPECT_EQ(stages[0].alphaCombine, 0x01050004u);
    EXPECT_EQ(stages[0].textureID, ID("_A"));
    // Stages 1 and 3 use the same colour expression, and their words differ only in the top byte,
    // which holds the scale: 0x01 without a suffix, 0x02 for Double. Quad in stage 6 gives 0x04.
    EXPECT_EQ(stages[1].colorCombine, 0x01010103u);
    EXPECT_EQ(stages[1].alphaCombine, 0x01050004u);
    EXPECT_EQ(stages[1].matrixID, ID("_Mat"));
    // Only the byte that holds the lerp argument is compared, so the rest of this word is not
    // pinned by the test.
    EXPECT_EQ((stages[2].colorCombine >> 8) & 0xFF, 0x81u);
    EXPECT_TRUE(stages[2].hasConstantColor);
    EXPECT_EQ(stages[2].constantColor.a.value, 4);
    EXPECT_EQ(stages[3].colorCombine, 0x02010103u);
    EXPECT_EQ(stages[4].colorCombine, 0x01000202u);
    EXPECT_EQ(stages[5].colorCombine, 0x01090000u);
    EXPECT_EQ(stages[6].colorCombine, 0x0401C002u);
}

TEST_F(ShaderParserTest, PropertiesAndSubPrograms) {
    auto tree = Parse(
        "Shader \"Props\" { Properties { [hideininspector] [Header] _F (\"f\", Float) = 1.5 "
        "_R (\"r\", Range(-1, 3)) = 2 _T (\"t\", 3D) = \"gray\" { TexGen CubeNormal Matrix [_TM] } "
        "_W (\"w\", Float) = (1,2,3) } SubShader { Pass { Program \"fp\" { SubProgram \"gles \" { "
        "\"!!GLES text\" Keywords { \"KW_A\" } ConstBuffer \"CB\" 20 Vector 0 [_V] Matrix 1 [_M] BindCB \"CB\" 3 "
        "SetTexture [_T0] 2D SetTexture 4 [_T1] Cube 6 } } } } Dependency \"Dep\" = \"Other\" CustomEditor \"Ed\" }");
    ASSERT_NE(tree, nullptr) << FirstMessage();
    EXPECT_EQ(CurrentShaderName, "Props");
    ASSERT_EQ(tree->properties.size(), 4u);
    // The hideininspector attribute is recognised in any case and becomes a flag, so it is missing
    // from the attribute list, where only Header remains.
    EXPECT_EQ(tree->properties[0].flags, kParserPropFlagHideInInspector);
    ASSERT_EQ(tree->properties[0].attributes.size(), 1u);
    EXPECT_EQ(tree->properties[0].attributes[0], "Header");
    EXPECT_EQ(tree->properties[1].kind, kParserPropRange);
    // The default comes first in the values, followed by the limits, although the text gives the
    // limits first: Range(-1, 3) = 2 is stored as 2, -1, 3.
    EXPECT_EQ(tree->properties[1].values[0], 2);
    EXPECT_EQ(tree->properties[1].values[1], -1);
    EXPECT_EQ(tree->properties[1].values[2], 3);
    EXPECT_EQ(tree->properties[2].textureDimension, 3);
    EXPECT_EQ(tree->properties[2].texGenMode, 5);
    EXPECT_EQ(tree->properties[2].textureMatrixName, "_TM");
    // The form of the default decides the kind: _W is declared Float but has a parenthesised
    // value, so it becomes a vector, with the omitted fourth component set to 1.
    EXPECT_EQ(tree->properties[3].kind, kParserPropVector);
    EXPECT_EQ(tree->properties[3].values[3], 1);
    ASSERT_EQ(tree->dependencies.size(), 1u);
    EXPECT_EQ(tree->dependencies[0].second, "Other");
    EXPECT_EQ(tree->customEditorName, "Ed");

    const ParserPass& pass = FirstPass(*tree);
    ASSERT_NE(pass.programs[2], nullptr);
    const ParserSubProgram& sub = *pass.programs[2]->at(0);
    EXPECT_EQ(sub.text, "!!GLES text");
    // Create returns the number the parse already registered for this name. The shift needs a
    // 64-bit operand, because keyword numbers can go beyond the width of an int.
    EXPECT_EQ(sub.keywordMask, uint64_t(1) << ShaderKeyword::Create("KW_A"));
    ASSERT_EQ(sub.constantBuffers.size(), 1u);
    EXPECT_EQ(sub.constantBuffers[0].vectors.size(), 1u) << "constants after a buffer go into it";
    EXPECT_EQ(sub.constantBuffers[0].matrices.size(), 1u);
    EXPECT_TRUE(sub.vectors.empty());
    ASSERT_EQ(sub.textures.size(), 2u);
    // The binding without a number gets index 0. In the second one the number before the property
    // is the index, 4, and the one after the dimension is the sampler unit, 6.
    EXPECT_EQ(sub.textures[0].index, 0);
    EXPECT_EQ(sub.textures[1].index, 4);
    EXPECT_EQ(sub.textures[1].samplerUnit, 6);
    EXPECT_EQ(sub.textures[1].dimension, 4);
    EXPECT_EQ(sub.constantBufferBinds[0].bindPoint, 3);
}

TEST_F(ShaderParserTest, SubProgramsAreFilteredByPlatformCode) {
    // Each sub-program carries one letter as its text, so the joined string shows at a glance
    // which ones were kept, in source order. The blank at the end of the platform names matters
    // when comparing them: "gles " occurs in "d3d9 gles " but not in "gles3 " or "glesdesktop ".
    const std::string text = InPass(
        "Program \"vp\" { SubProgram \"gles \" { \"a\" } SubProgram \"glesdesktop \" { \"b\" } "
        "SubProgram \"gles3 \" { \"c\" } SubProgram { \"d\" } SubProgram \"d3d9 gles \" { \"e\" } }");
    auto texts = [&](int platform) {
        std::string joined;
        auto tree = Parse(text, platform);
        EXPECT_NE(tree, nullptr);
        if (tree != nullptr)
            for (const auto& sub : *FirstPass(*tree).programs[1]) joined += sub->text;
        return joined;
    };
    // Platform 8 drops "b" and "c", and platform 10 keeps only "b" and the unnamed "d". The
    // sub-program without a name survives on all four platforms.
    EXPECT_EQ(texts(8), "ade");
    EXPECT_EQ(texts(4), "abcde");
    EXPECT_EQ(texts(11), "abcde");
    EXPECT_EQ(texts(10), "bd");
    EXPECT_TRUE(IsSubProgramForOtherPlatform(1, "opengl"));
    // A null name and the unknown platform code -3 both count as "not for another platform", so
    // nothing is filtered out in those cases.
    EXPECT_FALSE(IsSubProgramForOtherPlatform(1, nullptr));
    EXPECT_FALSE(IsSubProgramForOtherPlatform(-3, "x"));
    // A skipped sub-program registers none of its keywords.
    int before = ShaderKeyword::GetKeywordCount();
    Parse(InPass("Program \"vp\" { SubProgram \"d3d9 \" { Keywords { \"NEVER_SEEN\" } } }"), 8);
    EXPECT_EQ(ShaderKeyword::GetKeywordCount(), before);
}

TEST_F(ShaderParserTest, CurrentShaderNameAfterRejectedTexts) {
    // The name is stored as soon as it has been read, so it survives the syntax error that
    // follows. The second text fails before any name, and the one from the previous parse must not
    // linger.
    Parse("Shader \"Named\" { x");
    EXPECT_EQ(CurrentShaderName, "Named");
    Parse("Shad");
    EXPECT_EQ(CurrentShaderName, "");
}

// Hostile texts end with an error entry, never a crash or a runaway recursion.
TEST_F(ShaderParserTest, HostileTextsEndWithAnError) {
    // The braces are balanced, so depth is the only reason for rejection. Together with the 1000
    // levels accepted below, this places the parser's nesting limit somewhere between 1000 and
    // 20000 categories.
    std::string nested = "Shader \"a\" { ";
    for (int i = 0; i < 20000; ++i) nested += "Category { ";
    nested += "SubShader { Pass { } } ";
    for (int i = 0; i < 20000; ++i) nested += "} ";
    nested += "}";
    EXPECT_EQ(Parse(nested), nullptr);
    EXPECT_EQ(FirstMessage(), "Parse error: memory exhausted");

    // Moderate nesting stays within the stack.
    std::string moderate = "Shader \"a\" { ";
    for (int i = 0; i < 1000; ++i) moderate += "Category { ";
    moderate += "SubShader { Pass { } } ";
    for (int i = 0; i < 1000; ++i) moderate += "} ";
    EXPECT_NE(Parse(moderate + "}"), nullptr) << FirstMessage();

    std::string keywords;
    // Seventy distinct names exceed the 64 that fit a 64-bit keyword mask. The surplus is not
    // registered, and the text still yields a tree.
    for (int i = 0; i < 70; ++i) keywords += "\"KW" + std::to_string(i) + "\" ";
    auto tree = Parse(InPass("Program \"vp\" { SubProgram { Keywords { " + keywords + "} } }"));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(ShaderKeyword::GetKeywordCount(), 64);

    // Numbers beyond 32 bits saturate at the nearest limit instead of wrapping or failing the
    // parse, upwards for LOD and downwards for the negative id.
    const std::string huge = InPass("LOD 999999999999999999999999999999999999999 GpuProgramID -99999999999999999999");
    tree = Parse(huge);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(FirstPass(*tree).state.lod, INT32_MAX);
    EXPECT_EQ(FirstPass(*tree).state.gpuProgramID, INT32_MIN);

    // Three hundred digits exceed any integer type, yet the line number stops at INT32_MAX. The
    // text is rejected because x stands where the quoted shader name belongs, which makes that
    // line observable.
    std::string longLine = "#LINE " + std::string(300, '9') + "\nShader x";
    EXPECT_EQ(Parse(longLine), nullptr);
    EXPECT_EQ(FirstLine(), INT32_MAX);
}

}  // namespace shader_parser_tests
