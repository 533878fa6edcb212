// The camera effects' shaders that follow depth and motion: sun shafts, both depths of field, camera motion
// blur, and the depth-based obscurance, crease, edges and fog. Passes whose math the pixel tests compare
// have C++ twins in game/effects/tests/EffectReferences.cpp; a change here changes both.
#include "game/effects/shaders/EffectShaders.h"

namespace Vantor {

namespace {

// Pieces of a program in order (appended one by one: a chain of + on a temporary trips a false bounds warning).
template <class... Pieces>
std::string CinemaJoin(const Pieces&... pieces) {
    std::string text;
    ((text += pieces), ...);
    return text;
}

constexpr const char* kCinemaCopy = "  gl_FragData[0] = texture2D(_MainTex, v_uv);\n";

// Seven taps along a step in texture coordinates (weights 1, 6, 15, 20, 15, 6, 1 over 64); the alpha is the
// blurred alpha, or the largest alpha of the taps where `dilate` is set (the foreground spreads outwards).
std::string CinemaSevenTaps(const char* step, bool dilate) {
    std::string body = "  vec2 s = ";
    body += step;
    body +=
        ";\n"
        "  vec4 c0 = texture2D(_MainTex, v_uv);\n"
        "  vec4 a1 = texture2D(_MainTex, v_uv + s), b1 = texture2D(_MainTex, v_uv - s);\n"
        "  vec4 a2 = texture2D(_MainTex, v_uv + 2.0 * s), b2 = texture2D(_MainTex, v_uv - 2.0 * s);\n"
        "  vec4 a3 = texture2D(_MainTex, v_uv + 3.0 * s), b3 = texture2D(_MainTex, v_uv - 3.0 * s);\n"
        "  vec4 sum = (20.0 * c0 + 15.0 * (a1 + b1) + 6.0 * (a2 + b2) + (a3 + b3)) / 64.0;\n";
    if (dilate) body += "  sum.a = max(max(c0.a, max(max(a1.a, b1.a), max(a2.a, b2.a))), max(a3.a, b3.a));\n";
    body += "  gl_FragData[0] = sum;\n";
    return body;
}

// Taps on a disc (a golden-angle spiral) of `radius` texture units scaled by the pixel's own blur amount (in
// alpha: a pixel in focus stays sharp), each tap weighted by the square of its blur amount against the pixel's
// so sharp pixels do not bleed into blurred ones; the centre always counts.
std::string CinemaDiscTaps(int taps, const char* radius) {
    const std::string n = std::to_string(taps);
    std::string body = "  vec4 c0 = texture2D(_MainTex, v_uv);\n  vec2 r = clamp(c0.a, 0.0, 1.0) * ";
    body += radius;
    body +=
        ";\n"
        "  vec4 sum = vec4(c0.rgb, 1.0);\n"
        "  for (int i = 0; i < ";
    body += n;
    body +=
        "; ++i) {\n"
        "    float t = (float(i) + 0.5) / ";
    body += n;
    body +=
        ".0;\n"
        "    float phi = float(i) * 2.39996;\n"
        "    vec4 tap = texture2D(_MainTex, v_uv + r * sqrt(t) * vec2(cos(phi), sin(phi)));\n"
        "    float w = clamp(tap.a / max(c0.a, 1e-3), 0.0, 1.0);\n"
        "    sum += vec4(tap.rgb * w * w, w * w);\n"
        "  }\n"
        "  gl_FragData[0] = vec4(sum.rgb / sum.a, c0.a);\n";
    return body;
}

void AppendSunShaftShaders(std::vector<EffectShaderText>& out) {
    // 0 screen and 4 add of the shafts in _ColorBuffer tinted by _SunColor; 1 six taps towards the sun
    // (_SunPosition.xy) spaced by _BlurRadius4.xy; 2 the sky mask from depth (the far plane), fading out
    // _SunPosition.w from the sun; 3 the same from the skybox picture in _Skybox: pixels like the sky's count,
    // the rest by _NoSkyBoxMask.
    const char* mask =
        "  float fall = clamp(_SunPosition.w - length(_SunPosition.xy - v_uv), 0.0, 1.0);\n"
        "  vec4 c = texture2D(_MainTex, v_uv);\n";
    EffectShaderBuilder("Hidden/PostEffects/SunShaftsComposite")
        .Property("_ColorBuffer (\"Shafts\", 2D) = \"black\" {}")
        .Property("_Skybox (\"Skybox\", 2D) = \"black\" {}")
        .Property("_SunColor (\"Sun colour\", Vector) = (1, 1, 1, 1)")
        .Property("_SunPosition (\"Sun position\", Vector) = (0.5, 0.5, 0, 0.75)")
        .Property("_BlurRadius4 (\"Blur radius\", Vector) = (0.0033, 0.0033, 0, 0)")
        .Property("_NoSkyBoxMask (\"No skybox mask\", Float) = 0.25")
        .Shared(kEffectDepthFunctions)
        .Shared(
            "uniform sampler2D _ColorBuffer;\nuniform sampler2D _Skybox;\nuniform vec4 _SunColor;\n"
            "uniform highp vec4 _SunPosition;\nuniform highp vec4 _BlurRadius4;\nuniform float _NoSkyBoxMask;\n")
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  vec4 s = clamp(texture2D(_ColorBuffer, v_uv) * _SunColor, 0.0, 1.0);\n"
              "  gl_FragData[0] = 1.0 - (1.0 - c) * (1.0 - s);\n")
        .Pass("",
              "  vec2 dir = (_SunPosition.xy - v_uv) * _BlurRadius4.xy;\n"
              "  vec4 sum = vec4(0.0);\n"
              "  for (int i = 0; i < 6; ++i) sum += texture2D(_MainTex, v_uv + dir * float(i));\n"
              "  gl_FragData[0] = sum / 6.0;\n")
        .Pass("", CinemaJoin(mask,
                             "  float sky = step(0.99, SceneDepth01(v_uv));\n"
                             "  gl_FragData[0] = c * sky * fall;\n"))
        .Pass("", CinemaJoin(mask,
                             "  vec4 sky = texture2D(_Skybox, v_uv);\n"
                             "  float same = 1.0 - step(0.2, length(sky.rgb - c.rgb));\n"
                             "  gl_FragData[0] = c * max(same, _NoSkyBoxMask) * fall;\n"))
        .Pass("", "  gl_FragData[0] = texture2D(_MainTex, v_uv) + texture2D(_ColorBuffer, v_uv) * _SunColor;\n")
        .AddTo(out);
    // Clears what it is drawn over (the border strips).
    EffectShaderBuilder("Hidden/PostEffects/SimpleClear").Pass("", "  gl_FragData[0] = vec4(0.0);\n").AddTo(out);
}

// The blur amount of a depth: 0 inside the focal band (_CurveParams.w ± .z), growing towards the far plane
// by .y and towards the eye by .x, the far one in alpha of the image.
constexpr const char* kDof34Focus =
    "uniform highp vec4 _CurveParams;\n"
    "float BackgroundBlur(float d) { return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, "
    "1.0); }\n"
    "float ForegroundBlur(float d) { return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, "
    "1.0); }\n";

void AppendDepthOfField34Shaders(std::vector<EffectShaderText>& out) {
    // 0 the background mixed with its blurred images by the blur in alpha; 1 and 2 show the foreground's and
    // background's blur; 3 the background blur into alpha; 4 the blurred foreground over the image; 5 the
    // foreground blur into alpha; 6 the 2 x 2 down-sample (_InvRenderTargetSize of the target); 8 the bokeh
    // added; 11 the bokeh candidates (bright, high-contrast pixels by _Threshhold); 7, 9, 10 copies.
    EffectShaderBuilder("Hidden/PostEffects/DepthOfField34")
        .Property("_TapLowBackground (\"Background\", 2D) = \"black\" {}")
        .Property("_TapLowForeground (\"Foreground\", 2D) = \"black\" {}")
        .Property("_TapMedium (\"Medium\", 2D) = \"black\" {}")
        .Property("_CurveParams (\"Curve\", Vector) = (1, 1, 0, 0.5)")
        .Property("_InvRenderTargetSize (\"Texel\", Vector) = (0.002, 0.002, 0, 0)")
        .Property("_ForegroundBlurExtrude (\"Extrude\", Float) = 1.15")
        .Property("_Threshhold (\"Bokeh threshold\", Vector) = (0.2, 0.5, 0.95, 0)")
        .Shared(kEffectDepthFunctions)
        .Shared(kEffectLuminance)
        .Shared(kDof34Focus)
        .Shared(
            "uniform sampler2D _TapLowBackground;\nuniform sampler2D _TapLowForeground;\n"
            "uniform sampler2D _TapMedium;\nuniform highp vec4 _InvRenderTargetSize;\n"
            "uniform float _ForegroundBlurExtrude;\nuniform vec4 _Threshhold;\n")
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  vec4 low = texture2D(_TapLowBackground, v_uv);\n"
              "  vec4 med = texture2D(_TapMedium, v_uv);\n"
              "  vec3 blurred = mix(med.rgb, low.rgb, clamp(c.a * 2.0 - 1.0, 0.0, 1.0));\n"
              "  gl_FragData[0] = vec4(mix(c.rgb, blurred, clamp(c.a * 2.0, 0.0, 1.0)), c.a);\n")
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  float fg = texture2D(_TapLowForeground, v_uv).a;\n"
              "  gl_FragData[0] = vec4(mix(c.rgb * 0.5, vec3(1.0, 0.4, 0.0), fg), c.a);\n")
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  gl_FragData[0] = vec4(mix(c.rgb * 0.5, vec3(0.0, 0.4, 1.0), c.a), c.a);\n")
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  gl_FragData[0] = vec4(c.rgb, BackgroundBlur(SceneDepth01(v_uv)));\n")
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  vec4 fg = texture2D(_TapLowForeground, v_uv);\n"
              "  float w = clamp(fg.a * _ForegroundBlurExtrude, 0.0, 1.0);\n"
              "  gl_FragData[0] = vec4(mix(c.rgb, fg.rgb, w), c.a);\n")
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  gl_FragData[0] = vec4(c.rgb, ForegroundBlur(SceneDepth01(v_uv)));\n")
        .Pass("",
              "  vec2 h = _InvRenderTargetSize.xy * 0.25;\n"
              "  gl_FragData[0] = 0.25 * (texture2D(_MainTex, v_uv + vec2(-h.x, -h.y)) + texture2D(_MainTex, v_uv "
              "+ vec2(h.x, -h.y)) + texture2D(_MainTex, v_uv + vec2(-h.x, h.y)) + texture2D(_MainTex, v_uv + h));\n")
        .Pass("", kCinemaCopy)
        .Pass("Blend One One", kCinemaCopy)
        .Pass("", kCinemaCopy)
        .Pass("", kCinemaCopy)
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  vec2 t = _MainTex_TexelSize.xy * 1.5;\n"
              "  vec4 around = 0.25 * (texture2D(_MainTex, v_uv + vec2(t.x, t.y)) + texture2D(_MainTex, v_uv + "
              "vec2(-t.x, t.y)) + texture2D(_MainTex, v_uv + vec2(t.x, -t.y)) + texture2D(_MainTex, v_uv - t));\n"
              "  float lum = dot(c.rgb, kLum);\n"
              "  float keep = step(_Threshhold.x, lum - dot(around.rgb, kLum)) * step(_Threshhold.y, lum);\n"
              "  gl_FragData[0] = vec4(c.rgb * keep, c.a * keep);\n")
        .AddTo(out);
    // offsets.xy: the step in texture coordinates. 0 and 4 the background blur, 1 and 2 the foreground's
    // (its blur amount spreads outwards), 3 the medium and low images mixed by the low one's blur (the
    // source is none).
    EffectShaderBuilder("Hidden/PostEffects/SeparableWeightedBlurDof34")
        .Property("_TapLow (\"Low\", 2D) = \"black\" {}")
        .Property("_TapMedium (\"Medium\", 2D) = \"black\" {}")
        .Property("_TapHigh (\"High\", 2D) = \"black\" {}")
        .Property("offsets (\"Offsets\", Vector) = (0, 0.002, 0, 0)")
        .Shared(
            "uniform sampler2D _TapLow;\nuniform sampler2D _TapMedium;\nuniform sampler2D _TapHigh;\n"
            "uniform highp vec4 offsets;\n")
        .Pass("", CinemaSevenTaps("offsets.xy", false))
        .Pass("", CinemaSevenTaps("offsets.xy", true))
        .Pass("", CinemaSevenTaps("offsets.xy", true))
        .Pass("",
              "  vec4 low = texture2D(_TapLow, v_uv);\n"
              "  vec4 med = texture2D(_TapMedium, v_uv);\n"
              "  gl_FragData[0] = vec4(mix(med.rgb, low.rgb, clamp(low.a, 0.0, 1.0)), max(med.a, low.a));\n")
        .Pass("", CinemaSevenTaps("offsets.xy", false))
        .AddTo(out);
    // The bokeh sprites: every quad of the grid sits on its cell (uv2) of _Source and grows by the cell's
    // brightness there (_ArScale.xy at full strength); empty cells collapse. Drawn adding _MainTex's shape.
    EffectShaderBuilder("Hidden/PostEffects/Bokeh34")
        .Property("_Source (\"Bokeh source\", 2D) = \"black\" {}")
        .Property("_ArScale (\"Scale\", Vector) = (0.01, 0.01, 0.5, 0.5)")
        .Property("_Intensity (\"Intensity\", Float) = 0.15")
        .Varying("varying lowp vec4 v_color;\n")
        .Vertex(
            "attribute vec4 _glesMultiTexCoord1;\nuniform sampler2D _Source;\nuniform highp vec4 _ArScale;\n"
            "uniform float _Intensity;\n",
            "  vec4 bokeh = texture2DLod(_Source, _glesMultiTexCoord1.xy, 0.0);\n"
            "  float size = dot(bokeh.rgb, vec3(0.333));\n"
            "  vec2 corner = (_glesMultiTexCoord0.xy - 0.5) * _ArScale.xy * size;\n"
            "  vec4 p = glstate_matrix_mvp * vec4(_glesVertex.xy, 0.0, 1.0);\n"
            "  gl_Position = size > 0.01 ? vec4(p.xy + corner * p.w, p.z, p.w) : vec4(2.0, 2.0, 2.0, 1.0);\n"
            "  v_uv = _glesMultiTexCoord0.xy;\n"
            "  v_color = vec4(bokeh.rgb * _Intensity, 1.0);\n")
        .Pass("Blend One One", "  gl_FragData[0] = texture2D(_MainTex, v_uv) * v_color;\n")
        .AddTo(out);
}

void AppendDepthOfFieldScatterShader(std::vector<EffectShaderText>& out) {
    // _CurveParams: (1, focal size, aperture, focal distance 0..1); _Offsets: blur steps, .w the largest
    // blur in texels. The circle of confusion lives in alpha.
    // 0 it written from depth (aperture times the relative distance from the focus, less the focal size); 2 the
    // foreground's spread along _Offsets.xy texels; 3 the foreground laid over; 4 the foreground's own
    // circle; 5 and 21 a blur along _Offsets.xy scaled by each pixel's circle; 6 the down-sample keeping the
    // largest circle; 9, 12 and 18 the image mixed with the half-size blurred _LowRez by its circle (9 with
    // the foreground in _FgOverlap); 11 and 17 the disc blurs, 12 and 28 taps; 13 the foreground's circle
    // merged in; 15 a plain down-sample; 16 the circle shown; 19 a three-tap box along _Offsets.xy texels;
    // 1, 7, 8, 10, 14, 20 copies.
    const char* circle =
        "float Circle(float d) {\n"
        "  float far = _CurveParams.z * abs(d - _CurveParams.w) / (d + 1e-5);\n"
        "  return clamp(far - _CurveParams.y, 0.0, 1.0);\n"
        "}\n"
        "float NearCircle(float d) {\n"
        "  return clamp(_CurveParams.z * (_CurveParams.w - d) / (d + 1e-5) - _CurveParams.y, 0.0, 1.0);\n"
        "}\n";
    const char* combine =
        "  vec4 c = texture2D(_MainTex, v_uv);\n"
        "  vec4 low = texture2D(_LowRez, v_uv);\n"
        "  gl_FragData[0] = vec4(mix(c.rgb, low.rgb, clamp(c.a * 2.0, 0.0, 1.0)), c.a);\n";
    const char* scaledBlur =
        "  vec4 c0 = texture2D(_MainTex, v_uv);\n"
        "  vec2 s = _Offsets.xy * _MainTex_TexelSize.xy * c0.a * 0.333;\n"
        "  vec4 sum = vec4(c0.rgb, 1.0);\n"
        "  for (int i = -3; i <= 3; ++i) {\n"
        "    if (i == 0) continue;\n"
        "    vec4 tap = texture2D(_MainTex, v_uv + s * float(i));\n"
        "    float w = clamp(tap.a, 0.0, 1.0);\n"
        "    sum += vec4(tap.rgb * w, w);\n"
        "  }\n"
        "  gl_FragData[0] = vec4(sum.rgb / sum.a, c0.a);\n";
    const std::string disc = "_Offsets.w * _MainTex_TexelSize.xy";
    EffectShaderBuilder("Hidden/PostEffects/DepthOfFieldScatter")
        .Property("_LowRez (\"Low\", 2D) = \"black\" {}")
        .Property("_FgOverlap (\"Foreground\", 2D) = \"black\" {}")
        .Property("_CurveParams (\"Curve\", Vector) = (1, 0.05, 1.15, 0.5)")
        .Property("_Offsets (\"Offsets\", Vector) = (0, 0, 0, 2)")
        .Shared(kEffectDepthFunctions)
        .Shared(
            "uniform sampler2D _LowRez;\nuniform sampler2D _FgOverlap;\nuniform highp vec4 _CurveParams;\n"
            "uniform highp vec4 _Offsets;\n")
        .Shared(circle)
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  gl_FragData[0] = vec4(c.rgb, Circle(SceneDepth01(v_uv)));\n")
        .Pass("", kCinemaCopy)
        .Pass("", CinemaSevenTaps("_Offsets.xy * _MainTex_TexelSize.xy", true))
        .Pass("Blend SrcAlpha OneMinusSrcAlpha", kCinemaCopy)
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  gl_FragData[0] = vec4(c.rgb, NearCircle(SceneDepth01(v_uv)));\n")
        .Pass("", scaledBlur)
        .Pass("",
              "  vec2 h = _MainTex_TexelSize.xy * 0.5;\n"
              "  vec4 a = texture2D(_MainTex, v_uv + vec2(-h.x, -h.y)), b = texture2D(_MainTex, v_uv + vec2(h.x, "
              "-h.y));\n"
              "  vec4 c = texture2D(_MainTex, v_uv + vec2(-h.x, h.y)), d = texture2D(_MainTex, v_uv + h);\n"
              "  gl_FragData[0] = vec4(0.25 * (a.rgb + b.rgb + c.rgb + d.rgb), max(max(a.a, b.a), max(c.a, "
              "d.a)));\n")
        .Pass("", kCinemaCopy)
        .Pass("", kCinemaCopy)
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  vec4 low = texture2D(_LowRez, v_uv);\n"
              "  vec4 fg = texture2D(_FgOverlap, v_uv);\n"
              "  vec3 rgb = mix(c.rgb, low.rgb, clamp(max(c.a, low.a) * 2.0, 0.0, 1.0));\n"
              "  gl_FragData[0] = vec4(mix(rgb, fg.rgb, clamp(fg.a, 0.0, 1.0)), c.a);\n")
        .Pass("", kCinemaCopy)
        .Pass("", CinemaDiscTaps(12, disc.c_str()))
        .Pass("", combine)
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  gl_FragData[0] = vec4(c.rgb, max(c.a, texture2D(_FgOverlap, v_uv).a));\n")
        .Pass("", kCinemaCopy)
        .Pass("",
              "  vec2 h = _MainTex_TexelSize.xy * 0.5;\n"
              "  gl_FragData[0] = 0.25 * (texture2D(_MainTex, v_uv + vec2(-h.x, -h.y)) + texture2D(_MainTex, v_uv "
              "+ vec2(h.x, -h.y)) + texture2D(_MainTex, v_uv + vec2(-h.x, h.y)) + texture2D(_MainTex, v_uv + h));\n")
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  gl_FragData[0] = vec4(mix(c.rgb * 0.3, vec3(1.0, 0.6, 0.1), c.a), c.a);\n")
        .Pass("", CinemaDiscTaps(28, disc.c_str()))
        .Pass("", combine)
        .Pass("",
              "  vec2 s = _Offsets.xy * _MainTex_TexelSize.xy;\n"
              "  gl_FragData[0] = (texture2D(_MainTex, v_uv - s) + texture2D(_MainTex, v_uv) + texture2D(_MainTex, "
              "v_uv + s)) / 3.0;\n")
        .Pass("", kCinemaCopy)
        .Pass("", scaledBlur)
        .AddTo(out);
}

void AppendCameraMotionBlurShaders(std::vector<EffectShaderText>& out) {
    // Velocities are in source texels. 0 the velocity of each pixel from its depth and the camera's previous
    // pose (_ToPrevViewProjCombined), scaled and limited to _MaxVelocity; 1 shows it; 2 the largest in each
    // tile of _MaxRadiusOrKInPaper texels (64 taps); 3 the largest of the 3 x 3 neighbouring tiles; 4 and 7
    // the reconstruction along (4) or around (7) the neighbourhood's velocity, jittered by _NoiseTex; 5
    // along the pixel's own velocity; 6 the whole-camera blur of _BlurDirectionPacked (up, right, roll,
    // forward, in texels).
    const char* gather =
        "  vec4 c0 = texture2D(_MainTex, v_uv);\n"
        "  vec2 v = texture2D(_NeighbourMaxTex, v_uv).xy;\n"
        "  if (length(v) < max(_MinVelocity, 0.5)) { gl_FragData[0] = c0; return; }\n"
        "  float j = (texture2D(_NoiseTex, v_uv * _MainTex_TexelSize.zw / 32.0).r - 0.5) * _Jitter;\n"
        "  vec2 s = v * _MainTex_TexelSize.xy;\n";
    EffectShaderBuilder("Hidden/PostEffects/CameraMotionBlur")
        .Property("_VelTex (\"Velocity\", 2D) = \"black\" {}")
        .Property("_NeighbourMaxTex (\"Neighbour max\", 2D) = \"black\" {}")
        .Property("_TileTexDebug (\"Tiles\", 2D) = \"black\" {}")
        .Property("_NoiseTex (\"Noise\", 2D) = \"grey\" {}")
        .Property("_MaxVelocity (\"Max velocity\", Float) = 8")
        .Property("_MaxRadiusOrKInPaper (\"K\", Float) = 8")
        .Property("_MinVelocity (\"Min velocity\", Float) = 0.1")
        .Property("_VelocityScale (\"Velocity scale\", Float) = 0.375")
        .Property("_Jitter (\"Jitter\", Float) = 0.05")
        .Property("_SoftZDistance (\"Soft z\", Float) = 0.005")
        .Property("_DisplayVelocityScale (\"Display scale\", Float) = 1")
        .Property("_BlurDirectionPacked (\"Camera blur\", Vector) = (0, 0, 0, 0)")
        .Shared(kEffectDepthFunctions)
        .Shared(
            "uniform sampler2D _VelTex;\nuniform sampler2D _NeighbourMaxTex;\nuniform sampler2D _TileTexDebug;\n"
            "uniform sampler2D _NoiseTex;\nuniform highp mat4 _ToPrevViewProjCombined;\nuniform float _MaxVelocity;\n"
            "uniform float _MaxRadiusOrKInPaper;\nuniform float _MinVelocity;\nuniform float _VelocityScale;\n"
            "uniform float _Jitter;\nuniform float _SoftZDistance;\nuniform float _DisplayVelocityScale;\n"
            "uniform highp vec4 _BlurDirectionPacked;\n"
            "vec2 Longer(vec2 a, vec2 b) { return dot(a, a) >= dot(b, b) ? a : b; }\n")
        .Pass("",
              "  float z = texture2D(_CameraDepthTexture, v_uv).r;\n"
              "  vec4 here = vec4(v_uv * 2.0 - 1.0, z * 2.0 - 1.0, 1.0);\n"
              "  vec4 before = _ToPrevViewProjCombined * here;\n"
              "  vec2 v = (here.xy - before.xy / before.w) * 0.5 * _VelocityScale * _MainTex_TexelSize.zw;\n"
              "  float len = length(v);\n"
              "  if (len > _MaxVelocity) v *= _MaxVelocity / len;\n"
              "  gl_FragData[0] = vec4(v, 0.0, 1.0);\n")
        .Pass("",
              "  vec2 v = texture2D(_MainTex, v_uv).xy * _DisplayVelocityScale / max(_MaxVelocity, 1.0);\n"
              "  gl_FragData[0] = vec4(abs(v), 0.0, 1.0);\n")
        .Pass("",
              "  vec2 best = vec2(0.0);\n"
              "  vec2 tile = _MaxRadiusOrKInPaper * _MainTex_TexelSize.xy;\n"
              "  vec2 corner = (floor(v_uv / tile)) * tile;\n"
              "  for (int y = 0; y < 8; ++y)\n"
              "    for (int x = 0; x < 8; ++x)\n"
              "      best = Longer(best, texture2D(_MainTex, corner + (vec2(float(x), float(y)) + 0.5) / 8.0 * "
              "tile).xy);\n"
              "  gl_FragData[0] = vec4(best, 0.0, 1.0);\n")
        .Pass("",
              "  vec2 best = vec2(0.0);\n"
              "  for (int y = -1; y <= 1; ++y)\n"
              "    for (int x = -1; x <= 1; ++x)\n"
              "      best = Longer(best, texture2D(_MainTex, v_uv + vec2(float(x), float(y)) * "
              "_MainTex_TexelSize.xy).xy);\n"
              "  gl_FragData[0] = vec4(best, 0.0, 1.0);\n")
        .Pass("",
              CinemaJoin(gather,
                         "  vec4 sum = vec4(0.0);\n"
                         "  for (int i = 0; i < 10; ++i) sum += texture2D(_MainTex, v_uv + s * ((float(i) + 0.5 + j) / "
                         "10.0 - 0.5));\n"
                         "  gl_FragData[0] = vec4(sum.rgb / 10.0, c0.a);\n"))
        .Pass("",
              "  vec4 c0 = texture2D(_MainTex, v_uv);\n"
              "  vec2 s = texture2D(_VelTex, v_uv).xy * _MainTex_TexelSize.xy;\n"
              "  vec4 sum = vec4(0.0);\n"
              "  for (int i = 0; i < 8; ++i) sum += texture2D(_MainTex, v_uv + s * ((float(i) + 0.5) / 8.0 - "
              "0.5));\n"
              "  gl_FragData[0] = vec4(sum.rgb / 8.0, c0.a);\n")
        .Pass("",
              "  vec4 c0 = texture2D(_MainTex, v_uv);\n"
              "  vec2 d = v_uv - 0.5;\n"
              "  vec2 v = vec2(_BlurDirectionPacked.y, _BlurDirectionPacked.x) + _BlurDirectionPacked.z * vec2(-d.y, "
              "d.x) + _BlurDirectionPacked.w * d;\n"
              "  vec2 s = v * _MainTex_TexelSize.xy;\n"
              "  vec4 sum = vec4(0.0);\n"
              "  for (int i = 0; i < 8; ++i) sum += texture2D(_MainTex, v_uv + s * ((float(i) + 0.5) / 8.0 - "
              "0.5));\n"
              "  gl_FragData[0] = vec4(sum.rgb / 8.0, c0.a);\n")
        .Pass("", CinemaJoin(gather,
                             "  vec4 sum = c0;\n"
                             "  for (int i = 0; i < 12; ++i) {\n"
                             "    float phi = (float(i) + j) * 2.39996;\n"
                             "    float t = sqrt((float(i) + 0.5) / 12.0) * 0.5;\n"
                             "    sum += texture2D(_MainTex, v_uv + length(s) * t * vec2(cos(phi), sin(phi)));\n"
                             "  }\n"
                             "  gl_FragData[0] = vec4(sum.rgb / 13.0, c0.a);\n"))
        .AddTo(out);
    // The excluded layers' replacement: their pixels move with nothing.
    EffectShaderBuilder("Hidden/PostEffects/MotionBlurClear").Pass("", "  gl_FragData[0] = vec4(0.0);\n").AddTo(out);
}

void AppendObscuranceShaders(std::vector<EffectShaderText>& out) {
    // 0 the obscurance of each pixel from ten depth taps on a spiral of _Radius (view units) around its
    // view-space position (_ProjInfo maps pixels to view rays), written to all channels; 1 five taps along
    // _Axis spaced _BlurFilterDistance texels; 2 the image times the obscurance in _AOTex; 4 a bilinear
    // up-sample; 3 a copy.
    EffectShaderBuilder("Hidden/PostEffects/AmbientObscurance")
        .Property("_AOTex (\"Obscurance\", 2D) = \"white\" {}")
        .Property("_Rand (\"Random\", 2D) = \"grey\" {}")
        .Property("_ProjInfo (\"Projection\", Vector) = (0, 0, 0, 0)")
        .Property("_Radius (\"Radius\", Float) = 0.3")
        .Property("_Radius2 (\"Radius squared\", Float) = 0.09")
        .Property("_Intensity (\"Intensity\", Float) = 0.5")
        .Property("_BlurFilterDistance (\"Blur distance\", Float) = 1.25")
        .Property("_Axis (\"Axis\", Vector) = (1, 0, 0, 0)")
        .Shared(kEffectDepthFunctions)
        .Shared(
            "uniform sampler2D _AOTex;\nuniform sampler2D _Rand;\nuniform highp vec4 _ProjInfo;\n"
            "uniform float _Radius;\nuniform float _Radius2;\nuniform float _Intensity;\n"
            "uniform float _BlurFilterDistance;\nuniform vec4 _Axis;\n"
            "vec3 ViewPosition(vec2 uv) {\n"
            "  float z = LinearEyeDepth(texture2D(_CameraDepthTexture, uv).r);\n"
            "  return vec3((uv * _MainTex_TexelSize.zw * _ProjInfo.xy + _ProjInfo.zw) * z, z);\n"
            "}\n")
        .Pass("",
              "  vec3 p = ViewPosition(v_uv);\n"
              "  vec3 px = ViewPosition(v_uv + vec2(_MainTex_TexelSize.x, 0.0)) - p;\n"
              "  vec3 py = ViewPosition(v_uv + vec2(0.0, _MainTex_TexelSize.y)) - p;\n"
              "  vec3 n = normalize(cross(py, px));\n"
              "  float spin = texture2D(_Rand, v_uv * _MainTex_TexelSize.zw / 64.0).r * 6.2831;\n"
              "  float reach = _Radius / max(p.z, 0.01) * 0.5;\n"
              "  float sum = 0.0;\n"
              "  for (int i = 0; i < 10; ++i) {\n"
              "    float t = (float(i) + 0.5) / 10.0;\n"
              "    float phi = t * 43.98 + spin;\n"
              "    vec3 v = ViewPosition(v_uv + reach * t * vec2(cos(phi), sin(phi))) - p;\n"
              "    float vv = dot(v, v);\n"
              "    float f = max(_Radius2 - vv, 0.0) / max(_Radius2, 1e-4);\n"
              "    sum += f * f * f * max((dot(v, n) - 0.01 * p.z) / (vv + 0.01), 0.0);\n"
              "  }\n"
              "  float ao = clamp(1.0 - sum * 5.0 * _Intensity / 10.0, 0.0, 1.0);\n"
              "  gl_FragData[0] = vec4(ao);\n")
        .Pass("",
              "  vec2 s = _Axis.xy * _MainTex_TexelSize.xy * _BlurFilterDistance;\n"
              "  gl_FragData[0] = (6.0 * texture2D(_MainTex, v_uv) + 4.0 * (texture2D(_MainTex, v_uv + s) + "
              "texture2D(_MainTex, v_uv - s)) + texture2D(_MainTex, v_uv + 2.0 * s) + texture2D(_MainTex, v_uv - 2.0 "
              "* s)) / 16.0;\n")
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  gl_FragData[0] = vec4(c.rgb * texture2D(_AOTex, v_uv).r, c.a);\n")
        .Pass("", kCinemaCopy)
        .Pass("", kCinemaCopy)
        .AddTo(out);
}

void AppendCreaseAndEdgeShaders(std::vector<EffectShaderText>& out) {
    // The linear depth in every channel (the crease's high-resolution depth).
    EffectShaderBuilder("Hidden/PostEffects/ConvertDepth")
        .Shared(kEffectDepthFunctions)
        .Pass("", "  gl_FragData[0] = vec4(SceneDepth01(v_uv));\n")
        .AddTo(out);
    // Pixels deeper than their blurred surroundings (a crease) darken by intensity times the difference.
    EffectShaderBuilder("Hidden/PostEffects/CreaseApply")
        .Property("_HrDepthTex (\"Depth\", 2D) = \"black\" {}")
        .Property("_LrDepthTex (\"Blurred depth\", 2D) = \"black\" {}")
        .Property("intensity (\"Intensity\", Float) = 0.5")
        .Shared("uniform sampler2D _HrDepthTex;\nuniform sampler2D _LrDepthTex;\nuniform float intensity;\n")
        .Pass("",
              "  vec4 c = texture2D(_MainTex, v_uv);\n"
              "  float d = texture2D(_HrDepthTex, v_uv).r - texture2D(_LrDepthTex, v_uv).r;\n"
              "  gl_FragData[0] = vec4(c.rgb * (1.0 - clamp(d * intensity, 0.0, 1.0)), c.a);\n")
        .AddTo(out);
    // Pass = mode: 0 depth-and-normals differences across a triangle of taps, 1 across a Roberts cross; 2 the
    // Sobel of linear depth, 3 its thin (one-sided) variant; 4 luminance differences over _Threshold. An edge
    // draws black over the image faded to _BgColor by _BgFade.
    const char* edgeOut =
        "  vec4 c = texture2D(_MainTex, v_uv);\n"
        "  vec4 bg = mix(c, _BgColor, _BgFade);\n"
        "  gl_FragData[0] = vec4(bg.rgb * edge, c.a);\n";
    const char* sobel =
        "  vec2 t = _MainTex_TexelSize.xy * _SampleDistance;\n"
        "  float tl = SceneDepth01(v_uv + vec2(-t.x, t.y)), tc = SceneDepth01(v_uv + vec2(0.0, t.y));\n"
        "  float tr = SceneDepth01(v_uv + t), ml = SceneDepth01(v_uv - vec2(t.x, 0.0));\n"
        "  float mr = SceneDepth01(v_uv + vec2(t.x, 0.0)), bl = SceneDepth01(v_uv - t);\n"
        "  float bc = SceneDepth01(v_uv - vec2(0.0, t.y)), br = SceneDepth01(v_uv + vec2(t.x, -t.y));\n"
        "  float centre = SceneDepth01(v_uv);\n";
    EffectShaderBuilder("Hidden/PostEffects/EdgeDetectNormals")
        .Property("_Sensitivity (\"Sensitivity\", Vector) = (1, 1, 1, 1)")
        .Property("_BgFade (\"Background fade\", Float) = 0")
        .Property("_SampleDistance (\"Sample distance\", Float) = 1")
        .Property("_BgColor (\"Background\", Vector) = (1, 1, 1, 1)")
        .Property("_Exponent (\"Exponent\", Float) = 1")
        .Property("_Threshold (\"Threshold\", Float) = 0.2")
        .Shared(kEffectDepthFunctions)
        .Shared(kEffectDepthNormalsFunctions)
        .Shared(kEffectLuminance)
        .Shared(
            "uniform vec4 _Sensitivity;\nuniform float _BgFade;\nuniform float _SampleDistance;\n"
            "uniform vec4 _BgColor;\nuniform float _Exponent;\nuniform float _Threshold;\n"
            "float Same(vec4 a, vec4 b) {\n"
            "  vec2 dn = abs(a.xy - b.xy) * _Sensitivity.y;\n"
            "  float normalSame = step(dn.x + dn.y, 0.1);\n"
            "  float da = DecodeDepth(a.zw), db = DecodeDepth(b.zw);\n"
            "  float depthSame = step(abs(da - db) * _Sensitivity.x, 0.09 * da);\n"
            "  return normalSame * depthSame;\n"
            "}\n")
        .Pass("",
              CinemaJoin("  vec2 t = _MainTex_TexelSize.xy * _SampleDistance;\n"
                         "  vec4 centre = texture2D(_CameraDepthNormalsTexture, v_uv);\n"
                         "  float edge = Same(centre, texture2D(_CameraDepthNormalsTexture, v_uv + vec2(t.x, 0.0))) * "
                         "Same(centre, texture2D(_CameraDepthNormalsTexture, v_uv + vec2(-t.x, -t.y)));\n",
                         edgeOut))
        .Pass("", CinemaJoin("  vec2 t = _MainTex_TexelSize.xy * _SampleDistance;\n"
                             "  vec4 a = texture2D(_CameraDepthNormalsTexture, v_uv + t);\n"
                             "  vec4 b = texture2D(_CameraDepthNormalsTexture, v_uv - t);\n"
                             "  vec4 c2 = texture2D(_CameraDepthNormalsTexture, v_uv + vec2(-t.x, t.y));\n"
                             "  vec4 d = texture2D(_CameraDepthNormalsTexture, v_uv + vec2(t.x, -t.y));\n"
                             "  float edge = Same(a, b) * Same(c2, d);\n",
                             edgeOut))
        .Pass("", CinemaJoin(sobel,
                             "  float gx = (tr + 2.0 * mr + br) - (tl + 2.0 * ml + bl);\n"
                             "  float gy = (tl + 2.0 * tc + tr) - (bl + 2.0 * bc + br);\n"
                             "  float g = sqrt(gx * gx + gy * gy) / max(centre, 1e-4);\n"
                             "  float edge = 1.0 - clamp(pow(g * _Sensitivity.x, max(_Exponent, 0.01)), 0.0, 1.0);\n",
                             edgeOut))
        .Pass("", CinemaJoin(sobel,
                             "  float g = max(max(abs(mr - centre), abs(tc - centre)), max(abs(ml - centre), abs(bc - "
                             "centre)));\n"
                             "  g = (max(max(tr, tl), max(br, bl)) - centre > 0.0 ? g : 0.0) / max(centre, 1e-4);\n"
                             "  float edge = 1.0 - clamp(pow(g * _Sensitivity.x, max(_Exponent, 0.01)), 0.0, 1.0);\n",
                             edgeOut))
        .Pass("", CinemaJoin("  vec2 t = _MainTex_TexelSize.xy * _SampleDistance;\n"
                             "  float l = dot(texture2D(_MainTex, v_uv).rgb, kLum);\n"
                             "  float a = dot(texture2D(_MainTex, v_uv + vec2(t.x, 0.0)).rgb, kLum);\n"
                             "  float b = dot(texture2D(_MainTex, v_uv + vec2(-t.x, -t.y)).rgb, kLum);\n"
                             "  float edge = step(max(abs(l - a), abs(l - b)), _Threshold);\n",
                             edgeOut))
        .AddTo(out);
}

void AppendGlobalFogShader(std::vector<EffectShaderText>& out) {
    // Drawn as a quad whose corners carry their frustum row (top left 0, top right 1, bottom right 2, bottom
    // left 3) in z; the corner's ray (_FrustumCornersWS's row) to the far plane, scaled by the pixel's depth,
    // gives its world position. Pass = mode: 0 height and distance, 1 height, 2 distance, 3 height relative
    // to the camera and distance. Distance fog starts at 1 / _StartDistance.x and thickens by _GlobalDensity;
    // height fog below _Y.x over 1 / _Y.y.
    const char* fog =
        "  vec4 c = texture2D(_MainTex, v_uv);\n"
        "  vec3 ray = SceneDepth01(v_uv) * v_ray.xyz;\n"
        "  vec3 world = _CameraWS.xyz + ray;\n"
        "  float distanceFog = 1.0 - exp(-max(length(ray) - 1.0 / _StartDistance.x, 0.0) * _GlobalDensity);\n";
    const char* mixFog = "  gl_FragData[0] = vec4(mix(c.rgb, _FogColor.rgb, clamp(amount, 0.0, 1.0)), c.a);\n";
    EffectShaderBuilder("Hidden/PostEffects/GlobalFog")
        .Property("_FogColor (\"Fog colour\", Color) = (0.5, 0.5, 0.5, 1)")
        .Property("_StartDistance (\"Start\", Vector) = (0.005, 1, 0, 0)")
        .Property("_Y (\"Height\", Vector) = (0, 0.01, 0, 0)")
        .Property("_GlobalDensity (\"Density\", Float) = 0.01")
        .Varying("varying highp vec4 v_ray;\n")
        .Vertex("uniform highp mat4 _FrustumCornersWS;\n",
                "  vec4 row = vec4(equal(vec4(_glesVertex.z), vec4(0.0, 1.0, 2.0, 3.0)));\n"
                "  v_ray = row * _FrustumCornersWS;\n"
                "  gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xy, 0.1, 1.0);\n"
                "  v_uv = _glesMultiTexCoord0.xy;\n")
        .Shared(kEffectDepthFunctions)
        .Shared(
            "uniform vec4 _FogColor;\nuniform highp vec4 _StartDistance;\nuniform highp vec4 _Y;\n"
            "uniform highp vec4 _CameraWS;\nuniform float _GlobalDensity;\n"
            "float HeightFog(float y) { return clamp((_Y.x - y) * _Y.y, 0.0, 1.0); }\n")
        .Pass("", CinemaJoin(fog, "  float amount = distanceFog * HeightFog(world.y);\n", mixFog))
        .Pass("", CinemaJoin(fog, "  float amount = HeightFog(world.y);\n", mixFog))
        .Pass("", CinemaJoin(fog, "  float amount = distanceFog;\n", mixFog))
        .Pass("", CinemaJoin(fog, "  float amount = distanceFog * HeightFog(ray.y);\n", mixFog))
        .AddTo(out);
}

}  // namespace

void AppendCinematicShaders(std::vector<EffectShaderText>& out) {
    AppendSunShaftShaders(out);
    AppendDepthOfField34Shaders(out);
    AppendDepthOfFieldScatterShader(out);
    AppendCameraMotionBlurShaders(out);
}

void AppendScreenSpaceShaders(std::vector<EffectShaderText>& out) {
    AppendObscuranceShaders(out);
    AppendCreaseAndEdgeShaders(out);
    AppendGlobalFogShader(out);
}

}  // namespace Vantor
