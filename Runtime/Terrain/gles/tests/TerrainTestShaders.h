#pragma once
// The splat and base-map shaders the terrain's Mesa pixel tests and drawing benchmark register under
// the built-in names the terrain's material set looks up: one textured program each (GLSL ES 1.00,
// which the ES 3 device compiles) with the terrain's vertex layout bound.

// One textured program (GLSL ES 1.00, which the ES 3 device compiles) with the terrain's vertex layout
// bound; FRAGMENT_BODY writes gl_FragData[0] from v_uv.
#define TERRAINTEST_SHADER(NAME, TAGS, PROPERTIES, SAMPLERS, SET_TEXTURES, FRAGMENT_BODY) \
    "Shader \"" NAME                                                                      \
    "\" {\n"                                                                              \
    "Properties {\n" PROPERTIES                                                           \
    "}\n"                                                                                 \
    "SubShader {\n"                                                                       \
    "  Tags { " TAGS                                                                      \
    " }\n"                                                                                \
    "  Pass {\n"                                                                          \
    "    Cull Off ZWrite On ZTest LEqual Lighting Off Fog { Mode Off }\n"                 \
    "    Program \"vp\" { SubProgram \"gles3 \" {\n"                                      \
    "      Bind \"vertex\" Vertex Bind \"texcoord\" TexCoord\n"                           \
    "\"!!GLES3\n"                                                                         \
    "#ifdef VERTEX\n"                                                                     \
    "attribute vec4 _glesVertex;\n"                                                       \
    "attribute vec4 _glesMultiTexCoord0;\n"                                               \
    "uniform highp mat4 glstate_matrix_mvp;\n"                                            \
    "varying highp vec2 v_uv;\n"                                                          \
    "void main() {\n"                                                                     \
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"                                 \
    "  v_uv = _glesMultiTexCoord0.xy;\n"                                                  \
    "}\n"                                                                                 \
    "#endif\n"                                                                            \
    "#ifdef FRAGMENT\n"                                                                   \
    "precision highp float;\n" SAMPLERS                                                   \
    "varying highp vec2 v_uv;\n"                                                          \
    "void main() {\n" FRAGMENT_BODY                                                       \
    "}\n"                                                                                 \
    "#endif\n"                                                                            \
    "\"\n"                                                                                \
    "    } }\n"                                                                           \
    "    Program \"fp\" { SubProgram \"gles3 \" { " SET_TEXTURES                          \
    " \"!!GLES3\" } }\n"                                                                  \
    "  }\n"                                                                               \
    "}\n"                                                                                 \
    "}\n"

#define TERRAINTEST_SPLAT_PROPERTIES               \
    "  _Control (\"Control\", 2D) = \"red\" {}\n"  \
    "  _Splat0 (\"Layer 0\", 2D) = \"white\" {}\n" \
    "  _Splat1 (\"Layer 1\", 2D) = \"white\" {}\n" \
    "  _Splat2 (\"Layer 2\", 2D) = \"white\" {}\n" \
    "  _Splat3 (\"Layer 3\", 2D) = \"white\" {}\n" \
    "  _MainTex (\"Base\", 2D) = \"white\" {}\n"

// The first pass: layer 0 weighted by the control's red, layer 1 by its green.
inline const char* const kTerrainTestFirstPassShader = TERRAINTEST_SHADER(
    "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "\"SplatCount\" = \"4\" \"Queue\" = \"Geometry-100\"",
    TERRAINTEST_SPLAT_PROPERTIES,
    "uniform sampler2D _Control;\nuniform sampler2D _Splat0;\nuniform sampler2D _Splat1;\n",
    "SetTexture 0 [_Control] 2D SetTexture 1 [_Splat0] 2D SetTexture 2 [_Splat1] 2D",
    "  vec4 c = texture2D(_Control, v_uv);\n"
    "  gl_FragData[0] = vec4(c.r * texture2D(_Splat0, v_uv).rgb + c.g * texture2D(_Splat1, v_uv).rgb, 1.0);\n");

// Layers past the fourth are not used here; the add pass draws nothing visible if it is ever asked for.
inline const char* const kTerrainTestAddPassShader = TERRAINTEST_SHADER(
    "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", "\"SplatCount\" = \"4\" \"Queue\" = \"Geometry-99\"",
    TERRAINTEST_SPLAT_PROPERTIES, "", "", "  gl_FragData[0] = vec4(0.0, 0.0, 0.0, 1.0);\n");

// Distant patches: the base map as it is.
inline const char* const kTerrainTestBaseMapShader =
    TERRAINTEST_SHADER("Diffuse", "\"Queue\" = \"Geometry\"", "  _MainTex (\"Base\", 2D) = \"white\" {}\n",
                       "uniform sampler2D _MainTex;\n", "SetTexture 0 [_MainTex] 2D",
                       "  gl_FragData[0] = vec4(texture2D(_MainTex, v_uv).rgb, 1.0);\n");
