// GUI style backgrounds and images: the texture tinted by the vertex colour, masked by the current
// GUI clip.
// The position in local GUI pixels goes through "_GUIClipTextureMatrix", which maps the current clip
// rectangle onto [0.0625, 0.9375]: the interior of the 16 x 16 clip mask. Outside it the alpha is 0,
// as the mask's transparent border gives with point sampling.
Shader "Hidden/Internal-GUITextureClip" {
Properties {
  _MainTex ("Texture", 2D) = "white" {}
}
SubShader {
  Tags { "ForceSupported" = "True" }
  Lighting Off Cull Off ZTest Always ZWrite Off Fog { Mode Off }
  Blend SrcAlpha OneMinusSrcAlpha
  Pass {
    Program "vp" {
    SubProgram "gles " {
      Bind "vertex" Vertex Bind "color" Color Bind "texcoord" TexCoord
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 _GUIClipTextureMatrix;
varying lowp vec4 v_color;
varying mediump vec2 v_uv;
varying highp vec2 v_clip;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_color = _glesColor;
  v_uv = _glesMultiTexCoord0.xy;
  v_clip = (_GUIClipTextureMatrix * (glstate_matrix_modelview0 * _glesVertex)).xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
varying lowp vec4 v_color;
varying mediump vec2 v_uv;
varying highp vec2 v_clip;
void main() {
  vec2 inside = step(vec2(0.0625), v_clip) * (vec2(1.0) - step(vec2(0.9375), v_clip));
  vec4 c = texture2D(_MainTex, v_uv) * v_color;
  gl_FragData[0] = vec4(c.rgb, c.a * inside.x * inside.y);
}
#endif
"
    }
    SubProgram "gles3 " {
      Bind "vertex" Vertex Bind "color" Color Bind "texcoord" TexCoord
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 _GUIClipTextureMatrix;
varying lowp vec4 v_color;
varying mediump vec2 v_uv;
varying highp vec2 v_clip;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_color = _glesColor;
  v_uv = _glesMultiTexCoord0.xy;
  v_clip = (_GUIClipTextureMatrix * (glstate_matrix_modelview0 * _glesVertex)).xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
varying lowp vec4 v_color;
varying mediump vec2 v_uv;
varying highp vec2 v_clip;
void main() {
  vec2 inside = step(vec2(0.0625), v_clip) * (vec2(1.0) - step(vec2(0.9375), v_clip));
  vec4 c = texture2D(_MainTex, v_uv) * v_color;
  gl_FragData[0] = vec4(c.rgb, c.a * inside.x * inside.y);
}
#endif
"
    }
    }
    Program "fp" { SubProgram "gles " { SetTexture 0 [_MainTex] 2D "!!GLES" }
      SubProgram "gles3 " { SetTexture 0 [_MainTex] 2D "!!GLES3" } }
  }
}
}
