/*
 * Checks the rewriting of a GLSL vertex and fragment pair for fog, along with the helpers that
 * read a version line, judge varying room and recognise uniform arrays. The patch edits both
 * strings in place, so the tests restore them from the constants before each new call and then
 * search the result for expected text. Modes 0 to 3 are each exercised, as are sources the patch
 * must refuse.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/GfxDevice/GLSLFogPatch.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace {

const char* const kFogTestVertex =
    "#version 300 es\n"
    "in highp vec4 _glesVertex;\n"
    "void main() {\n"
    "  gl_Position = _glesVertex;\n"
    "  gl_PointSize = 1.0;\n"
    "}\n";
// Has no version line, unlike the vertex source, so a test can tell which stage's version chose
// the declaration syntax.
const char* const kFogTestFragment =
    "precision mediump float;\n"
    "void main() {\n"
    "  gl_FragColor = vec4(1.0);\n"
    "}\n";

TEST(GLSLFogPatch, DeclarationsFollowTheVersionOfTheStageTheFlagNames) {
    std::string vertex = kFogTestVertex, fragment = kFogTestFragment;
    ASSERT_TRUE(PatchGLSLFog(vertex, fragment, 1, true));
    // After the directive line, with the "out" forms of the vertex stage's version 300.
    EXPECT_EQ(vertex.find("#version 300 es\nuniform highp vec4 _morva_FogParams;\nuniform lowp vec4 "
                          "_morva_FogColor;\nout lowp vec4 _morva_FogColorPreMul;\nout lowp vec4 _morva_FogVar;\n"),
              0u);
    EXPECT_NE(fragment.find("in lowp vec4 _morva_FogColorPreMul;"), std::string::npos);
    size_t position = vertex.find("gl_Position = _glesVertex;\n");
    size_t fog = vertex.find("  _morva_FogVar = vec4(clamp (_morva_FogParams.z * gl_Position.z");
    // The fog code must start right behind the position statement and its newline, because it
    // reads the gl_Position just written.
    EXPECT_EQ(fog, position + std::strlen("gl_Position = _glesVertex;\n"));
    // The shader's own write is redirected to _patchFragColor, and the blended result then goes to
    // the real output.
    EXPECT_NE(fragment.find("gl_FragColor = _patchFragColor * _morva_FogVar + _morva_FogColorPreMul;"),
              std::string::npos);
    EXPECT_NE(fragment.find("_patchFragColor = vec4(1.0);"), std::string::npos);

    // With the flag clear the fragment stage's version (none here) decides: the "varying" forms.
    vertex = kFogTestVertex;
    fragment = kFogTestFragment;
    ASSERT_TRUE(PatchGLSLFog(vertex, fragment, 3, false));
    EXPECT_NE(vertex.find("varying lowp float _morva_FogVar;"), std::string::npos);
    EXPECT_NE(vertex.find("_patchFog = _patchFog * _patchFog;"), std::string::npos);
    // With no directive to skip, the declarations open the text at offset 0.
    EXPECT_EQ(fragment.find("uniform lowp vec4 _morva_FogColor;\nvarying lowp float _morva_FogVar;\n"), 0u);
    EXPECT_NE(fragment.find("mix (_morva_FogColor.rgb, _patchFragColor.rgb, _morva_FogVar); gl_FragColor = "
                            "_patchFragColor;"),
              std::string::npos);
}

TEST(GLSLFogPatch, OutputChoiceFailuresAndModeZero) {
    std::string vertex = kFogTestVertex;
    std::string fragment = "void main() {\n  gl_FragData[0] = vec4(0.0);\n  // not gl_FragColor\n}\n";
    ASSERT_TRUE(PatchGLSLFog(vertex, fragment, 2, false));
    EXPECT_NE(fragment.find("not gl_FragColor"), std::string::npos) << "only the first output name is rewired";
    EXPECT_NE(fragment.find("gl_FragData[0] = _patchFragColor;"), std::string::npos);

    // Each pair lacks one thing the patch needs as an anchor, while its other stage is usable.
    struct Case {
        const char* vertex;
        const char* fragment;
    } failures[] = {
        {"void main() { gl_PointSize = 1.0; }", kFogTestFragment},        // no gl_Position
        {"void main() {\n  gl_Position = vec4(0.0);", kFogTestFragment},  // nothing after its statement
        {"void main() {\n  gl_Position = vec4(0.0)", kFogTestFragment},   // no ';'
        {kFogTestVertex, "void main() {\n  discard;\n}\n"},               // no known output
    };
    for (const Case& c : failures) {
        std::string v = c.vertex, f = c.fragment;
        EXPECT_FALSE(PatchGLSLFog(v, f, 1, false)) << c.vertex << " / " << c.fragment;
    }

    vertex = kFogTestVertex;
    fragment = kFogTestFragment;
    // Mode 0 still succeeds: it adds the declarations and the temporary colour but computes no
    // fog.
    ASSERT_TRUE(PatchGLSLFog(vertex, fragment, 0, false));
    EXPECT_EQ(vertex.find("_morva_FogVar ="), std::string::npos) << "no fog computation";
    EXPECT_NE(vertex.find("_morva_FogParams;"), std::string::npos);
    EXPECT_NE(fragment.find("lowp vec4 _patchFragColor;"), std::string::npos);
}

TEST(GLSLFogPatch, VersionsVaryingRoomAndUniformArrays) {
    // Blanks around the hash and the number are accepted, but the directive has to come first: a
    // define ahead of it gives 0.
    EXPECT_EQ(GetGLSLVersion("  \t#  version   150\n", 0), 150);
    EXPECT_EQ(GetGLSLVersion("#define X\n#version 300\n", 0), 0);
    EXPECT_EQ(GetGLSLVersion("void main(){}", 0), 0);

    // Two declared varyings fit a limit of 4 and three do not, which matches fog adding two of its
    // own: 2 + 2 = 4 fits, 3 + 2 = 5 does not.
    GetGraphicsCaps().maxVaryings = 4;
    EXPECT_TRUE(CanUsePerVertexFogColor("varying a; varying b;"));
    EXPECT_FALSE(CanUsePerVertexFogColor("varying a; varying b; varying c;"));
    // The limit was written to process-wide caps and would carry over into later tests.
    ResetGraphicsCaps();

    bool isArray = false;
    // Either an index suffix or a size above 1 makes an array, as _Color with size 4 shows below.
    // A bare suffix with no name before it is refused.
    EXPECT_TRUE(IsUniformArrayName("_Lights[0]", 10, 1, &isArray));
    EXPECT_TRUE(isArray);
    EXPECT_FALSE(IsUniformArrayName("_Color", 6, 1, &isArray));
    EXPECT_FALSE(isArray);
    EXPECT_FALSE(IsUniformArrayName("[0]", 3, 1, &isArray));
    EXPECT_TRUE(IsUniformArrayName("_Color", 6, 4, &isArray));
}

}  // namespace
