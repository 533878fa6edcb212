// Combines the depth texture and the normals buffer of deferred lighting into the depth-normals
// texture: the view-space normal in red and green, the linear depth in blue and alpha.
Shader "Hidden/Internal-CombineDepthNormals" {
SubShader {
  Pass {
    ZTest Always ZWrite Off Cull Off Lighting Off Fog { Mode Off }
    Program "vp" {
    SubProgram "gles " {
      Bind "vertex" Vertex Bind "texcoord" TexCoord
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 v_uv;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _WorldToCamera;
varying highp vec2 v_uv;
void main() {
  float depth = texture2D(_CameraDepthTexture, v_uv).r;
  if (depth >= 1.0) {
    gl_FragData[0] = vec4(0.5, 0.5, 1.0, 1.0);  // nothing drawn: the far plane facing the camera
    return;
  }
  // The view-space normal (z towards the viewer), stereographically projected into two channels.
  vec3 world = texture2D(_CameraNormalsTexture, v_uv).xyz * 2.0 - 1.0;
  vec3 view = normalize((_WorldToCamera * vec4(world, 0.0)).xyz);
  view.z = -view.z;
  vec2 encoded = view.xy / (view.z + 1.0) / 1.7777 * 0.5 + 0.5;
  // The linear 0..1 depth in two 8-bit channels.
  float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  vec2 depthRG = fract(vec2(1.0, 255.0) * linear01);
  depthRG.x -= depthRG.y / 255.0;
  gl_FragData[0] = vec4(encoded, depthRG);
}
#endif
"
    }
    SubProgram "gles3 " {
      Bind "vertex" Vertex Bind "texcoord" TexCoord
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 v_uv;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _WorldToCamera;
varying highp vec2 v_uv;
void main() {
  float depth = texture2D(_CameraDepthTexture, v_uv).r;
  if (depth >= 1.0) {
    gl_FragData[0] = vec4(0.5, 0.5, 1.0, 1.0);  // nothing drawn: the far plane facing the camera
    return;
  }
  // The view-space normal (z towards the viewer), stereographically projected into two channels.
  vec3 world = texture2D(_CameraNormalsTexture, v_uv).xyz * 2.0 - 1.0;
  vec3 view = normalize((_WorldToCamera * vec4(world, 0.0)).xyz);
  view.z = -view.z;
  vec2 encoded = view.xy / (view.z + 1.0) / 1.7777 * 0.5 + 0.5;
  // The linear 0..1 depth in two 8-bit channels.
  float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  vec2 depthRG = fract(vec2(1.0, 255.0) * linear01);
  depthRG.x -= depthRG.y / 255.0;
  gl_FragData[0] = vec4(encoded, depthRG);
}
#endif
"
    }
    }
    Program "fp" {
      SubProgram "gles " { SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D "!!GLES" }
      SubProgram "gles3 " { SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D "!!GLES3" } }
  }
}
Fallback Off
}
