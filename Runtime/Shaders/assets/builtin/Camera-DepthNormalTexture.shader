// Draws opaque objects' view-space normals and linear depth into the camera's depth-and-normals
// texture (a replacement shader keyed on "RenderType"): the normal in red and green, the depth in blue
// and alpha, as the deferred path's combine writes them.
Shader "Hidden/Camera-DepthNormalTexture" {
SubShader {
  Tags { "RenderType" = "Opaque" }
  Pass {
    Fog { Mode Off } Lighting Off
    Program "vp" {
    SubProgram "gles " {
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
uniform highp vec4 _ProjectionParams;
varying highp vec3 v_normal;
varying highp float v_depth;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_normal = (glstate_matrix_invtrans_modelview0 * vec4(_glesNormal, 0.0)).xyz;
  v_depth = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec3 v_normal;
varying highp float v_depth;
void main() {
  // The view-space normal (z towards the viewer), stereographically projected into two channels.
  vec3 view = normalize(v_normal);
  vec2 encoded = view.xy / (view.z + 1.0) / 1.7777 * 0.5 + 0.5;
  // The linear 0..1 depth in two 8-bit channels.
  vec2 depthRG = fract(vec2(1.0, 255.0) * clamp(v_depth, 0.0, 0.999));
  depthRG.x -= depthRG.y / 255.0;
  gl_FragData[0] = vec4(encoded, depthRG);
}
#endif
"
    }
    SubProgram "gles3 " {
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
uniform highp vec4 _ProjectionParams;
varying highp vec3 v_normal;
varying highp float v_depth;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_normal = (glstate_matrix_invtrans_modelview0 * vec4(_glesNormal, 0.0)).xyz;
  v_depth = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec3 v_normal;
varying highp float v_depth;
void main() {
  // The view-space normal (z towards the viewer), stereographically projected into two channels.
  vec3 view = normalize(v_normal);
  vec2 encoded = view.xy / (view.z + 1.0) / 1.7777 * 0.5 + 0.5;
  // The linear 0..1 depth in two 8-bit channels.
  vec2 depthRG = fract(vec2(1.0, 255.0) * clamp(v_depth, 0.0, 0.999));
  depthRG.x -= depthRG.y / 255.0;
  gl_FragData[0] = vec4(encoded, depthRG);
}
#endif
"
    }
    }
  }
}
Fallback Off
}
