// The camera effects' shaders that work on the picture alone: colour grading by curves and lookup, tone
// mapping and contrast, the lens and film effects and the post-process antialiasing. Their math has C++ twins
// in game/effects/tests/EffectReferences.cpp where the pixel tests compare; a change here changes both.
#include "game/effects/shaders/EffectShaders.h"

namespace Vantor {

namespace {

// Pieces of a program in order (appended one by one: a chain of + on a temporary trips a false bounds warning).
template <class... Pieces>
std::string GradeJoin(const Pieces&... pieces) {
    std::string text;
    ((text += pieces), ...);
    return text;
}

constexpr const char* kGradeCopy = "  gl_FragData[0] = texture2D(_MainTex, v_uv);\n";

// A channel looked up in a 256-wide strip of rows: the texel centre of the value's column in row `row` of
// `rows`.
constexpr const char* kGradeCurveLookup =
    "float Curve(sampler2D strip, float v, float row, float rows) {\n"
    "  float x = (clamp(v, 0.0, 1.0) * 255.0 + 0.5) / 256.0;\n"
    "  return texture2D(strip, vec2(x, (row + 0.5) / rows)).r;\n"
    "}\n"
    "vec3 Curves(sampler2D strip, vec3 c) {\n"
    "  return vec3(Curve(strip, c.r, 0.0, 4.0), Curve(strip, c.g, 1.0, 4.0), Curve(strip, c.b, 2.0, 4.0));\n"
    "}\n";

void AppendCurveShaders(std::vector<EffectShaderText>& out) {
    // Each channel through its row of _RgbTex (red 0, green 1, blue 2), then mixed from its luminance by
    // _Saturation.
    const char* saturate =
        "  float lum = dot(rgb, kLum);\n"
        "  gl_FragData[0] = vec4(mix(vec3(lum), rgb, _Saturation), c.a);\n";
    EffectShaderBuilder("Hidden/PostEffects/ColorCorrectionCurvesSimple")
        .Property("_RgbTex (\"Curves\", 2D) = \"white\" {}")
        .Property("_Saturation (\"Saturation\", Float) = 1")
        .Shared(kEffectLuminance)
        .Shared("uniform sampler2D _RgbTex;\nuniform float _Saturation;\n")
        .Shared(kGradeCurveLookup)
        .Pass("", GradeJoin("  vec4 c = texture2D(_MainTex, v_uv);\n  vec3 rgb = Curves(_RgbTex, c.rgb);\n", saturate))
        .AddTo(out);
    // As the simple one, the near curves mixed into the far ones (_RgbDepthTex) by the depth curve _ZCurve.
    EffectShaderBuilder("Hidden/PostEffects/ColorCorrectionCurves")
        .Property("_RgbTex (\"Curves\", 2D) = \"white\" {}")
        .Property("_RgbDepthTex (\"Depth curves\", 2D) = \"white\" {}")
        .Property("_ZCurve (\"Depth curve\", 2D) = \"black\" {}")
        .Property("_Saturation (\"Saturation\", Float) = 1")
        .Shared(kEffectDepthFunctions)
        .Shared(kEffectLuminance)
        .Shared(
            "uniform sampler2D _RgbTex;\nuniform sampler2D _RgbDepthTex;\nuniform sampler2D _ZCurve;\n"
            "uniform float _Saturation;\n")
        .Shared(kGradeCurveLookup)
        .Pass("", GradeJoin("  vec4 c = texture2D(_MainTex, v_uv);\n"
                            "  float z = Curve(_ZCurve, SceneDepth01(v_uv), 0.0, 1.0);\n"
                            "  vec3 rgb = mix(Curves(_RgbTex, c.rgb), Curves(_RgbDepthTex, c.rgb), z);\n",
                            saturate))
        .AddTo(out);
    // Colours near selColor move towards targetColor, the nearer the more.
    EffectShaderBuilder("Hidden/PostEffects/ColorCorrectionSelective")
        .Property("selColor (\"From\", Color) = (1, 1, 1, 1)")
        .Property("targetColor (\"To\", Color) = (1, 1, 1, 1)")
        .Shared("uniform vec4 selColor;\nuniform vec4 targetColor;\n")
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  float near = clamp(1.0 - length(c.rgb - selColor.rgb) * 2.0, 0.0, 1.0);\n"
              "  gl_FragData[0] = vec4(mix(c.rgb, targetColor.rgb, near), c.a);\n")
        .AddTo(out);
    // The colour as a position in the volume _ClutTex (scaled into its texel centres by _Scale and
    // _Offset): 0 as stored, 1 for a linear picture (looked up in gamma space and back).
    EffectShaderBuilder("Hidden/PostEffects/ColorCorrection3DLut")
        .Property("_ClutTex (\"Lookup\", 3D) = \"\" {}")
        .Property("_Scale (\"Scale\", Float) = 0.9375")
        .Property("_Offset (\"Offset\", Float) = 0.03125")
        .Extension("GL_OES_texture_3D")
        .Shared("uniform lowp sampler3D _ClutTex;\nuniform float _Scale;\nuniform float _Offset;\n")
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  gl_FragData[0] = vec4(texture3D(_ClutTex, c.rgb * _Scale + _Offset).rgb, c.a);\n")
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  vec3 g = sqrt(max(c.rgb, 0.0));\n"
              "  vec3 l = texture3D(_ClutTex, g * _Scale + _Offset).rgb;\n"
              "  gl_FragData[0] = vec4(l * l, c.a);\n")
        .AddTo(out);
}

void AppendToneShaders(std::vector<EffectShaderText>& out) {
    // The adapted state (_SmallTex) holds the log of the average luminance in red and the largest luminance
    // in green. 0 adaptive Reinhard with key _HdrParams.x, 10 the same with the white point from the largest
    // luminance; 1 the luminance into that form; 9 the 2 x 2 reduction keeping the largest; 2 the new state
    // blended over the old at a rate of _AdaptionSpeed, 3 it written outright; 4 each channel through the
    // user curve (_Curve over 0.._RangeScale's range); 5 the filmic curve, 6 simple Reinhard, 7 the
    // optimised filmic fit, 8 photographic, each after _ExposureAdjustment.
    const char* adaptive =
        "  vec4 c = texture2D(_MainTex, v_uv);\n"
        "  vec2 state = texture2D(_SmallTex, vec2(0.5)).rg;\n"
        "  float avg = exp(state.r);\n"
        "  float lum = dot(c.rgb, kLum);\n"
        "  float scaled = lum * _HdrParams.x / (avg + 0.001);\n";
    const char* hable =
        "vec3 Hable(vec3 x) {\n"
        "  const float A = 0.15, B = 0.5, C = 0.1, D = 0.2, E = 0.02, F = 0.3;\n"
        "  return ((x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F)) - E / F;\n"
        "}\n";
    EffectShaderBuilder("Hidden/PostEffects/Tonemapper")
        .Property("_SmallTex (\"Adapted\", 2D) = \"grey\" {}")
        .Property("_Curve (\"Curve\", 2D) = \"white\" {}")
        .Property("_ExposureAdjustment (\"Exposure\", Float) = 1.5")
        .Property("_RangeScale (\"Range scale\", Float) = 1")
        .Property("_AdaptionSpeed (\"Adaption speed\", Float) = 1.5")
        .Property("_HdrParams (\"HDR\", Vector) = (0.4, 0.4, 0.4, 4)")
        .Shared(kEffectLuminance)
        .Shared(
            "uniform sampler2D _SmallTex;\nuniform sampler2D _Curve;\nuniform float _ExposureAdjustment;\n"
            "uniform float _RangeScale;\nuniform float _AdaptionSpeed;\nuniform vec4 _HdrParams;\n")
        .Shared(hable)
        .Pass("", GradeJoin(adaptive,
                            "  float mapped = scaled / (1.0 + scaled);\n"
                            "  gl_FragData[0] = vec4(c.rgb * mapped / (lum + 0.001), c.a);\n"))
        .Pass("",
              "  float lum = dot(texture2D(_MainTex, v_uv).rgb, kLum);\n"
              "  gl_FragData[0] = vec4(log(lum + 0.001), lum, 0.0, 1.0);\n")
        .Pass("Blend SrcAlpha OneMinusSrcAlpha",
              "  gl_FragData[0] = vec4(texture2D(_MainTex, v_uv).rg, 0.0, clamp(0.0125 * _AdaptionSpeed, 0.0, "
              "1.0));\n")
        .Pass("", "  gl_FragData[0] = vec4(texture2D(_MainTex, v_uv).rg, 0.0, 1.0);\n")
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  vec3 x = (clamp(c.rgb * _RangeScale, 0.0, 1.0) * 255.0 + 0.5) / 256.0;\n"
              "  gl_FragData[0] = vec4(texture2D(_Curve, vec2(x.r, 0.5)).r, texture2D(_Curve, vec2(x.g, 0.5)).g, "
              "texture2D(_Curve, vec2(x.b, 0.5)).b, c.a);\n")
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  vec3 mapped = Hable(c.rgb * _ExposureAdjustment * 2.0) / Hable(vec3(11.2));\n"
              "  gl_FragData[0] = vec4(mapped, c.a);\n")
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  vec3 x = c.rgb * _ExposureAdjustment;\n"
              "  gl_FragData[0] = vec4(x / (1.0 + x), c.a);\n")
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  vec3 x = max(c.rgb * _ExposureAdjustment - 0.004, 0.0);\n"
              "  vec3 g = (x * (6.2 * x + 0.5)) / (x * (6.2 * x + 1.7) + 0.06);\n"
              "  gl_FragData[0] = vec4(g * g, c.a);\n")
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  gl_FragData[0] = vec4(1.0 - exp2(-_ExposureAdjustment * c.rgb), c.a);\n")
        .Pass("",
              "  vec2 h = _MainTex_TexelSize.xy * 0.5;\n"
              "  vec4 a = texture2D(_MainTex, v_uv + vec2(-h.x, -h.y)), b = texture2D(_MainTex, v_uv + vec2(h.x, "
              "-h.y));\n"
              "  vec4 c = texture2D(_MainTex, v_uv + vec2(-h.x, h.y)), d = texture2D(_MainTex, v_uv + h);\n"
              "  gl_FragData[0] = vec4(0.25 * (a.r + b.r + c.r + d.r), max(max(a.g, b.g), max(c.g, d.g)), 0.0, "
              "1.0);\n")
        .Pass("", GradeJoin(adaptive,
                            "  float white = max(state.g * _HdrParams.x / (avg + 0.001), 1e-3);\n"
                            "  float mapped = scaled * (1.0 + scaled / (white * white)) / (1.0 + scaled);\n"
                            "  gl_FragData[0] = vec4(c.rgb * mapped / (lum + 0.001), c.a);\n"))
        .AddTo(out);
    // The unsharp mask: where the picture's luminance differs from the blurred one's by more than
    // threshhold, the difference is pushed further by intensity.
    EffectShaderBuilder("Hidden/PostEffects/ContrastComposite")
        .Property("_MainTexBlurred (\"Blurred\", 2D) = \"white\" {}")
        .Property("intensity (\"Intensity\", Float) = 0.5")
        .Property("threshhold (\"Threshold\", Float) = 0")
        .Shared(kEffectLuminance)
        .Shared("uniform sampler2D _MainTexBlurred;\nuniform float intensity;\nuniform float threshhold;\n")
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  vec4 b = texture2D(_MainTexBlurred, v_uv);\n"
              "  vec4 diff = c - b;\n"
              "  float over = step(threshhold, abs(dot(diff.rgb, kLum)));\n"
              "  gl_FragData[0] = vec4(c.rgb + diff.rgb * intensity * over, c.a);\n")
        .AddTo(out);
}

void AppendLensShaders(std::vector<EffectShaderText>& out) {
    // The picture bent outwards from the centre, more along each axis the further out on the other one
    // (intensity.xy).
    EffectShaderBuilder("Hidden/PostEffects/Fisheye")
        .Property("intensity (\"Intensity\", Vector) = (0, 0, 0, 0)")
        .Shared("uniform highp vec4 intensity;\n")
        .Pass("",
              "  vec2 coords = (v_uv - 0.5) * 2.0;\n"
              "  vec2 offset = vec2((1.0 - coords.y * coords.y) * intensity.y * coords.x,\n"
              "                     (1.0 - coords.x * coords.x) * intensity.x * coords.y);\n"
              "  gl_FragData[0] = texture2D(_MainTex, v_uv - offset);\n")
        .AddTo(out);
    // Darkened and blurred (_VignetteTex) towards the corners by _Intensity and _Blur.
    EffectShaderBuilder("Hidden/PostEffects/VignettingShader")
        .Property("_VignetteTex (\"Blurred\", 2D) = \"black\" {}")
        .Property("_Intensity (\"Intensity\", Float) = 0.375")
        .Property("_Blur (\"Blur\", Float) = 0")
        .Shared("uniform sampler2D _VignetteTex;\nuniform float _Intensity;\nuniform float _Blur;\n")
        .Pass("",
              "  vec2 d = (v_uv - 0.5) * 2.0;\n"
              "  float edge = dot(d, d);\n"
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  if (_Blur > 0.0) c.rgb = mix(c.rgb, texture2D(_VignetteTex, v_uv).rgb, clamp(_Blur * edge, 0.0, "
              "1.0));\n"
              "  gl_FragData[0] = vec4(c.rgb * clamp(1.0 - edge * _Intensity, 0.0, 1.0), c.a);\n")
        .AddTo(out);
    // 0 a plain copy (the half-size start of the blur); 1 red and blue pulled apart towards the corners by
    // _ChromaticAberration texels; 2 besides, the colour spread along the radius by _AxialAberration where
    // the picture is bright (_Luminance) over _BlurDistance.
    EffectShaderBuilder("Hidden/PostEffects/ChromaticAberration")
        .Property("_ChromaticAberration (\"Tangential\", Float) = 0.2")
        .Property("_AxialAberration (\"Axial\", Float) = 0.5")
        .Property("_BlurDistance (\"Blur distance\", Vector) = (-0.1, 0.1, 0, 0)")
        .Property("_Luminance (\"Luminance\", Float) = 4")
        .Shared(kEffectLuminance)
        .Shared(
            "uniform float _ChromaticAberration;\nuniform float _AxialAberration;\nuniform vec4 _BlurDistance;\n"
            "uniform float _Luminance;\n")
        .Pass("", kGradeCopy)
        .Pass("",
              "  vec2 d = (v_uv - 0.5) * 2.0;\n"
              "  vec2 shift = d * dot(d, d) * _ChromaticAberration * _MainTex_TexelSize.xy;\n"
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  gl_FragData[0] = vec4(texture2D(_MainTex, v_uv - shift).r, c.g, texture2D(_MainTex, v_uv + "
              "shift).b, c.a);\n")
        .Pass("",
              "  vec2 d = (v_uv - 0.5) * 2.0;\n"
              "  vec2 shift = d * dot(d, d) * _ChromaticAberration * _MainTex_TexelSize.xy;\n"
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  vec2 axial = d * _AxialAberration * _MainTex_TexelSize.xy;\n"
              "  vec4 a = texture2D(_MainTex, v_uv + axial * _BlurDistance.x);\n"
              "  vec4 b = texture2D(_MainTex, v_uv + axial * _BlurDistance.y);\n"
              "  float bright = clamp(dot(c.rgb, kLum) * _Luminance, 0.0, 1.0);\n"
              "  vec3 spread = mix(c.rgb, (a.rgb + b.rgb + c.rgb) / 3.0, bright);\n"
              "  gl_FragData[0] = vec4(texture2D(_MainTex, v_uv - shift).r, spread.g, texture2D(_MainTex, v_uv + "
              "shift).b, c.a);\n")
        .AddTo(out);
}

void AppendFilmGrainShaders(std::vector<EffectShaderText>& out) {
    // The grain tiles are drawn in screen coordinates 0..1 (so v_uv comes from the position) with the noise
    // coordinates in the first set. Grain per channel (_NoisePerChannel, tiled by _NoiseTilingPerChannel),
    // strongest in the mid tones (_NoiseAmount: general, dark, light around _MidGrey.x). 0 the grain added
    // to the picture; 1 a picture of grain (_NoiseTex, drawn softened) added; 2 the grain picture itself.
    const char* grain =
        "vec3 GrainAt(vec2 n) {\n"
        "  return vec3(texture2D(_NoiseTex, n * _NoiseTilingPerChannel.r).r, texture2D(_NoiseTex, n * "
        "_NoiseTilingPerChannel.g).g, texture2D(_NoiseTex, n * _NoiseTilingPerChannel.b).b);\n"
        "}\n"
        "vec3 Grained(vec3 c, vec3 g) {\n"
        "  float lum = dot(c, kLum);\n"
        "  float amount = _NoiseAmount.x + _NoiseAmount.y * max(1.0 - lum / max(_MidGrey.x, 1e-3), 0.0) + "
        "_NoiseAmount.z * max((lum - _MidGrey.x) * _MidGrey.y, 0.0);\n"
        "  return c + (g - 0.5) * _NoisePerChannel.rgb * amount;\n"
        "}\n";
    EffectShaderBuilder("Hidden/PostEffects/NoiseAndGrain")
        .Property("_NoiseTex (\"Noise\", 2D) = \"grey\" {}")
        .Property("_NoisePerChannel (\"Per channel\", Vector) = (1, 1, 1, 0)")
        .Property("_NoiseTilingPerChannel (\"Tiling\", Vector) = (1, 1, 1, 0)")
        .Property("_NoiseAmount (\"Amount\", Vector) = (0.125, 0.25, 0.25, 0)")
        .Property("_MidGrey (\"Mid grey\", Vector) = (0.2, 1.25, -5, 0)")
        .Varying("varying highp vec2 v_noise;\n")
        .Vertex("",
                "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                "  v_uv = _glesVertex.xy;\n"
                "  v_noise = _glesMultiTexCoord0.xy;\n")
        .Shared(kEffectLuminance)
        .Shared(
            "uniform sampler2D _NoiseTex;\nuniform vec4 _NoisePerChannel;\nuniform vec4 _NoiseTilingPerChannel;\n"
            "uniform vec4 _NoiseAmount;\nuniform vec4 _MidGrey;\n")
        .Shared(grain)
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  gl_FragData[0] = vec4(Grained(c.rgb, GrainAt(v_noise)), c.a);\n")
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  gl_FragData[0] = vec4(Grained(c.rgb, texture2D(_NoiseTex, v_uv).rgb), c.a);\n")
        .Pass("", "  gl_FragData[0] = vec4(GrainAt(v_noise), 1.0);\n")
        .AddTo(out);
    // Pass = blend mode, the overlay picture (_Overlay) weighted by _Intensity: 0 added with its mid grey as
    // zero, 1 screen, 2 multiply, 3 overlay, 4 alpha blend.
    const char* read =
        "  vec4 c = texture2D(_MainTex, v_uv);\n"
        "  vec4 o = texture2D(_Overlay, v_uv * _UV_Transform.xw + _UV_Transform.yz);\n";
    EffectShaderBuilder("Hidden/PostEffects/BlendModesOverlay")
        .Property("_Overlay (\"Overlay\", 2D) = \"grey\" {}")
        .Property("_Intensity (\"Intensity\", Float) = 1")
        .Property("_UV_Transform (\"UV transform\", Vector) = (1, 0, 0, 1)")
        .Shared("uniform sampler2D _Overlay;\nuniform float _Intensity;\nuniform vec4 _UV_Transform;\n")
        .Pass("", GradeJoin(read, "  gl_FragData[0] = vec4(c.rgb + (o.rgb * 2.0 - 1.0) * _Intensity, c.a);\n"))
        .Pass("", GradeJoin(read,
                            "  vec3 s = 1.0 - (1.0 - c.rgb) * (1.0 - clamp(o.rgb * _Intensity, 0.0, 1.0));\n"
                            "  gl_FragData[0] = vec4(s, c.a);\n"))
        .Pass("", GradeJoin(read, "  gl_FragData[0] = vec4(c.rgb * mix(vec3(1.0), o.rgb, _Intensity), c.a);\n"))
        .Pass("", GradeJoin(read,
                            "  vec3 low = 2.0 * c.rgb * o.rgb;\n"
                            "  vec3 high = 1.0 - 2.0 * (1.0 - c.rgb) * (1.0 - o.rgb);\n"
                            "  vec3 ov = mix(low, high, step(0.5, c.rgb));\n"
                            "  gl_FragData[0] = vec4(mix(c.rgb, ov, _Intensity), c.a);\n"))
        .Pass("",
              GradeJoin(read, "  gl_FragData[0] = vec4(mix(c.rgb, o.rgb, clamp(o.a * _Intensity, 0.0, 1.0)), c.a);\n"))
        .AddTo(out);
}

// The fast approximate antialiasing: where the luminance contrast of the four neighbours exceeds
// max(edgeMin, edge x the local maximum), the pixel is replaced by taps along the edge (across the
// gradient), the outer pair only when it stays within the neighbourhood's range; `sharp` scales the span.
std::string GradeFxaaBody(const char* edgeMin, const char* edge, const char* span) {
    std::string body =
        "  vec3 m = texture2D(_MainTex, v_uv).rgb;\n"
        "  vec2 t = _MainTex_TexelSize.xy;\n"
        "  float lM = dot(m, kLum);\n"
        "  float lNW = dot(texture2D(_MainTex, v_uv + vec2(-t.x, t.y)).rgb, kLum);\n"
        "  float lNE = dot(texture2D(_MainTex, v_uv + t).rgb, kLum);\n"
        "  float lSW = dot(texture2D(_MainTex, v_uv - t).rgb, kLum);\n"
        "  float lSE = dot(texture2D(_MainTex, v_uv + vec2(t.x, -t.y)).rgb, kLum);\n"
        "  float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));\n"
        "  float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));\n"
        "  vec4 c = texture2D(_MainTex, v_uv);\n"
        "  if (lMax - lMin < max(";
    body += edgeMin;
    body += ", lMax * ";
    body += edge;
    body +=
        ")) { gl_FragData[0] = c; return; }\n"
        "  vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));\n"
        "  float reduce = max((lNW + lNE + lSW + lSE) * 0.03125, 1.0 / 128.0);\n"
        "  dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-8.0), vec2(8.0)) * t * ";
    body += span;
    body +=
        ";\n"
        "  vec3 a = 0.5 * (texture2D(_MainTex, v_uv - dir / 6.0).rgb + texture2D(_MainTex, v_uv + dir / 6.0).rgb);\n"
        "  vec3 b = 0.5 * a + 0.25 * (texture2D(_MainTex, v_uv - dir * 0.5).rgb + texture2D(_MainTex, v_uv + dir "
        "* 0.5).rgb);\n"
        "  float lB = dot(b, kLum);\n"
        "  gl_FragData[0] = vec4((lB < lMin || lB > lMax) ? a : b, c.a);\n";
    return body;
}

void AppendAntialiasingShaders(std::vector<EffectShaderText>& out) {
    // The fixed presets differ in the span of their taps.
    const struct {
        const char* name;
        const char* span;
    } presets[] = {{"Hidden/PostEffects/FXAAPreset2", "0.75"},
                   {"Hidden/PostEffects/FXAAPreset3", "0.75"},
                   {"Hidden/PostEffects/FXAAII", "1.0"}};
    for (const auto& preset : presets)
        EffectShaderBuilder(preset.name)
            .Shared(kEffectLuminance)
            .Pass("", GradeFxaaBody("1.0 / 16.0", "0.125", preset.span))
            .AddTo(out);
    EffectShaderBuilder("Hidden/PostEffects/FXAAIII")
        .Property("_EdgeThresholdMin (\"Edge minimum\", Float) = 0.05")
        .Property("_EdgeThreshold (\"Edge\", Float) = 0.2")
        .Property("_EdgeSharpness (\"Sharpness\", Float) = 4")
        .Shared(kEffectLuminance)
        .Shared("uniform float _EdgeThresholdMin;\nuniform float _EdgeThreshold;\nuniform float _EdgeSharpness;\n")
        .Pass("", GradeFxaaBody("_EdgeThresholdMin", "_EdgeThreshold", "clamp(4.0 / _EdgeSharpness, 0.25, 2.0)"))
        .AddTo(out);
    // The rotated-grid super-sampling filter: the centre with four taps a half texel diagonally out.
    EffectShaderBuilder("Hidden/PostEffects/SSAA")
        .Pass("",
              "  vec2 t = _MainTex_TexelSize.xy * 0.5;\n"
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  vec4 around = texture2D(_MainTex, v_uv + vec2(t.x, t.y * 0.5)) + texture2D(_MainTex, v_uv + "
              "vec2(-t.x * 0.5, t.y)) + texture2D(_MainTex, v_uv - vec2(t.x, t.y * 0.5)) + texture2D(_MainTex, v_uv "
              "- vec2(-t.x * 0.5, t.y));\n"
              "  gl_FragData[0] = vec4((c.rgb * 2.0 + around.rgb) / 6.0, c.a);\n")
        .AddTo(out);
    // 0 the edge strength (luminance difference across the cross) into alpha; 1 a blur along edges by it,
    // 2 the same over a shorter span (sharper).
    const char* dlaaBlur =
        "  vec4 c = texture2D(_MainTex, v_uv);\n"
        "  vec2 t = _MainTex_TexelSize.xy * span;\n"
        "  vec4 h = 0.5 * (texture2D(_MainTex, v_uv + vec2(t.x, 0.0)) + texture2D(_MainTex, v_uv - vec2(t.x, "
        "0.0)));\n"
        "  vec4 v = 0.5 * (texture2D(_MainTex, v_uv + vec2(0.0, t.y)) + texture2D(_MainTex, v_uv - vec2(0.0, "
        "t.y)));\n"
        "  vec3 blurred = 0.5 * (h.rgb + v.rgb);\n"
        "  gl_FragData[0] = vec4(mix(c.rgb, blurred, clamp(c.a, 0.0, 1.0) * 0.5), 1.0);\n";
    EffectShaderBuilder("Hidden/PostEffects/DLAA")
        .Shared(kEffectLuminance)
        .Pass("",
              "  vec2 t = _MainTex_TexelSize.xy;\n"
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  float l = dot(c.rgb, kLum);\n"
              "  float d = abs(dot(texture2D(_MainTex, v_uv + vec2(t.x, 0.0)).rgb, kLum) - l) + "
              "abs(dot(texture2D(_MainTex, v_uv - vec2(t.x, 0.0)).rgb, kLum) - l) + abs(dot(texture2D(_MainTex, "
              "v_uv + vec2(0.0, t.y)).rgb, kLum) - l) + abs(dot(texture2D(_MainTex, v_uv - vec2(0.0, t.y)).rgb, "
              "kLum) - l);\n"
              "  gl_FragData[0] = vec4(c.rgb, clamp(d * 2.0, 0.0, 1.0));\n")
        .Pass("", GradeJoin("  float span = 1.5;\n", dlaaBlur))
        .Pass("", GradeJoin("  float span = 0.75;\n", dlaaBlur))
        .AddTo(out);
    // The luminance gradient's normal (_OffsetScale texels apart) steers a blur along the edge of _BlurRadius
    // texels: 0 the filtered picture, 1 the normals shown.
    const char* nfaaNormal =
        "  vec2 t = _MainTex_TexelSize.xy * _OffsetScale;\n"
        "  float up = dot(texture2D(_MainTex, v_uv + vec2(0.0, t.y)).rgb, kLum);\n"
        "  float down = dot(texture2D(_MainTex, v_uv - vec2(0.0, t.y)).rgb, kLum);\n"
        "  float right = dot(texture2D(_MainTex, v_uv + vec2(t.x, 0.0)).rgb, kLum);\n"
        "  float left = dot(texture2D(_MainTex, v_uv - vec2(t.x, 0.0)).rgb, kLum);\n"
        "  vec2 n = vec2(up - down, -(right - left));\n";
    EffectShaderBuilder("Hidden/PostEffects/NFAA")
        .Property("_OffsetScale (\"Offset\", Float) = 0.2")
        .Property("_BlurRadius (\"Blur radius\", Float) = 18")
        .Shared(kEffectLuminance)
        .Shared("uniform float _OffsetScale;\nuniform float _BlurRadius;\n")
        .Pass("",
              GradeJoin(nfaaNormal,
                        "  vec4 c = texture2D(_MainTex, v_uv);\n"
                        "  if (length(n) < 1.0 / 16.0) { gl_FragData[0] = c; return; }\n"
                        "  vec2 s = clamp(n * _BlurRadius, vec2(-1.0), vec2(1.0)) * _MainTex_TexelSize.xy;\n"
                        "  vec4 sum = c + texture2D(_MainTex, v_uv + s * 0.5) + texture2D(_MainTex, v_uv - s * 0.5) + "
                        "texture2D(_MainTex, v_uv + s) + texture2D(_MainTex, v_uv - s);\n"
                        "  gl_FragData[0] = vec4(sum.rgb / 5.0, c.a);\n"))
        .Pass("", GradeJoin(nfaaNormal, "  gl_FragData[0] = vec4(n * 0.5 + 0.5, 1.0, 1.0);\n"))
        .AddTo(out);
}

}  // namespace

void AppendGradingShaders(std::vector<EffectShaderText>& out) {
    AppendCurveShaders(out);
    AppendToneShaders(out);
}

void AppendFilmShaders(std::vector<EffectShaderText>& out) {
    AppendLensShaders(out);
    AppendFilmGrainShaders(out);
    AppendAntialiasingShaders(out);
}

}  // namespace Vantor
