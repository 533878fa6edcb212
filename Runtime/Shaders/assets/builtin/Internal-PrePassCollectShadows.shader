// Collects a directional light's shadows on screen: per pixel the attenuation (1 lit, the shadow
// strength's complement in shadow) from its world position against the cascade that holds it. The quad's
// corners carry their camera-space rays to the far plane in the normal.
Shader "Hidden/Internal-PrePassCollectShadows" {
SubShader {
  Pass {
    ZTest Always ZWrite Off Cull Off Lighting Off Fog { Mode Off }
    Program "vp" {
    SubProgram "gles " {
      Keywords { "SHADOWS_DEPTH" }
      Bind "vertex" Vertex Bind "normal" Normal Bind "texcoord" TexCoord
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 v_uv;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_uv = _glesMultiTexCoord0.xy;
  v_ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp mat4 _World2Shadow1;
uniform highp mat4 _World2Shadow2;
uniform highp mat4 _World2Shadow3;
uniform highp vec4 _LightSplitsNear;
uniform highp vec4 _LightSplitsFar;
uniform highp vec4 _LightShadowData;
uniform sampler2D _ShadowMapTexture;
varying highp vec2 v_uv;
varying highp vec3 v_ray;
void main() {
  // The ray reaches the far plane: scaled by the linear depth it gives the pixel's camera-space position.
  float depth = texture2D(_CameraDepthTexture, v_uv).r;
  vec4 view = vec4(v_ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0);
  vec4 world = _CameraToWorld * view;
  // The cascade whose depth range holds the pixel.
  vec4 weights = step(_LightSplitsNear, vec4(view.z)) * step(vec4(view.z), _LightSplitsFar);
  vec4 coord = _World2Shadow * world * weights.x + _World2Shadow1 * world * weights.y +
               _World2Shadow2 * world * weights.z + _World2Shadow3 * world * weights.w;
  gl_FragData[0] = vec4(texture2D(_ShadowMapTexture, coord.xy).r < coord.z ? _LightShadowData.x : 1.0);
}
#endif
"
    }
    SubProgram "gles3 " {
      Keywords { "SHADOWS_DEPTH" }
      Bind "vertex" Vertex Bind "normal" Normal Bind "texcoord" TexCoord
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 v_uv;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_uv = _glesMultiTexCoord0.xy;
  v_ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp mat4 _World2Shadow1;
uniform highp mat4 _World2Shadow2;
uniform highp mat4 _World2Shadow3;
uniform highp vec4 _LightSplitsNear;
uniform highp vec4 _LightSplitsFar;
uniform highp vec4 _LightShadowData;
uniform sampler2D _ShadowMapTexture;
varying highp vec2 v_uv;
varying highp vec3 v_ray;
void main() {
  // The ray reaches the far plane: scaled by the linear depth it gives the pixel's camera-space position.
  float depth = texture2D(_CameraDepthTexture, v_uv).r;
  vec4 view = vec4(v_ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0);
  vec4 world = _CameraToWorld * view;
  // The cascade whose depth range holds the pixel.
  vec4 weights = step(_LightSplitsNear, vec4(view.z)) * step(vec4(view.z), _LightSplitsFar);
  vec4 coord = _World2Shadow * world * weights.x + _World2Shadow1 * world * weights.y +
               _World2Shadow2 * world * weights.z + _World2Shadow3 * world * weights.w;
  gl_FragData[0] = vec4(texture2D(_ShadowMapTexture, coord.xy).r < coord.z ? _LightShadowData.x : 1.0);
}
#endif
"
    }
    SubProgram "gles " {
      Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
      Bind "vertex" Vertex Bind "normal" Normal Bind "texcoord" TexCoord
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 v_uv;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_uv = _glesMultiTexCoord0.xy;
  v_ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
#extension GL_EXT_shadow_samplers : require
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp mat4 _World2Shadow1;
uniform highp mat4 _World2Shadow2;
uniform highp mat4 _World2Shadow3;
uniform highp vec4 _LightSplitsNear;
uniform highp vec4 _LightSplitsFar;
uniform highp vec4 _LightShadowData;
uniform lowp sampler2DShadow _ShadowMapTexture;
varying highp vec2 v_uv;
varying highp vec3 v_ray;
void main() {
  // The ray reaches the far plane: scaled by the linear depth it gives the pixel's camera-space position.
  float depth = texture2D(_CameraDepthTexture, v_uv).r;
  vec4 view = vec4(v_ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0);
  vec4 world = _CameraToWorld * view;
  // The cascade whose depth range holds the pixel.
  vec4 weights = step(_LightSplitsNear, vec4(view.z)) * step(vec4(view.z), _LightSplitsFar);
  vec4 coord = _World2Shadow * world * weights.x + _World2Shadow1 * world * weights.y +
               _World2Shadow2 * world * weights.z + _World2Shadow3 * world * weights.w;
  gl_FragData[0] = vec4(mix(_LightShadowData.x, 1.0, shadow2DEXT(_ShadowMapTexture, coord.xyz)));
}
#endif
"
    }
    SubProgram "gles3 " {
      Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
      Bind "vertex" Vertex Bind "normal" Normal Bind "texcoord" TexCoord
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 v_uv;
out highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_uv = _glesMultiTexCoord0.xy;
  v_ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
precision highp float;
#define texture2D texture
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp mat4 _World2Shadow1;
uniform highp mat4 _World2Shadow2;
uniform highp mat4 _World2Shadow3;
uniform highp vec4 _LightSplitsNear;
uniform highp vec4 _LightSplitsFar;
uniform highp vec4 _LightShadowData;
uniform lowp sampler2DShadow _ShadowMapTexture;
in highp vec2 v_uv;
in highp vec3 v_ray;
out vec4 fragColor;
void main() {
  // The ray reaches the far plane: scaled by the linear depth it gives the pixel's camera-space position.
  float depth = texture2D(_CameraDepthTexture, v_uv).r;
  vec4 view = vec4(v_ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0);
  vec4 world = _CameraToWorld * view;
  // The cascade whose depth range holds the pixel.
  vec4 weights = step(_LightSplitsNear, vec4(view.z)) * step(vec4(view.z), _LightSplitsFar);
  vec4 coord = _World2Shadow * world * weights.x + _World2Shadow1 * world * weights.y +
               _World2Shadow2 * world * weights.z + _World2Shadow3 * world * weights.w;
  fragColor = vec4(mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz)));
}
#endif
"
    }
    }
    Program "fp" {
      SubProgram "gles " { SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_ShadowMapTexture] 2D "!!GLES" }
      SubProgram "gles3 " { SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_ShadowMapTexture] 2D "!!GLES3" } }
  }
}
Fallback Off
}
