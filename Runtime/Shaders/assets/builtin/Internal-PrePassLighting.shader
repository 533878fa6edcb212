// The light pass of deferred lighting: one draw per light over its screen quad or volume. Each pixel's
// world position comes from the depth texture along the camera-space ray (the vertex's, or the quad's
// corner ray carried in the normal), its normal and specular power from the normals buffer. Pass 0
// multiplies 2^-light into a low dynamic range buffer, pass 1 adds the light to a high dynamic range one.
// Variants follow the light's keyword (a point light's cookie is a cube map) and its shadows: a point
// light's cube map of distances, a spot light's map, compared in hardware where the device can, or a
// directional light's shadows collected on screen.
Shader "Hidden/Internal-PrePassLighting" {
SubShader {
  Fog { Mode Off } Lighting Off
  Pass {
    ZWrite Off Blend DstColor Zero
    Program "vp" {
    SubProgram "gles " {
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  // Lights multiply into the buffer: it holds 2 to the power of minus the light.
  gl_FragData[0] = exp2(-light);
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
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  // Lights multiply into the buffer: it holds 2 to the power of minus the light.
  gl_FragData[0] = exp2(-light);
}
#endif
"
    }
    SubProgram "gles " {
      Keywords { "POINT" "SHADOWS_CUBE" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _LightPositionRange;
uniform samplerCube _ShadowMapTexture;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  // The cube map holds each caster's distance from the light in units of its range, packed in four
  // channels; the small margin keeps a lit surface from shadowing itself.
  vec3 fromLight = world - _LightPositionRange.xyz;
  float stored = dot(textureCube(_ShadowMapTexture, fromLight),
                     vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  atten *= stored < length(fromLight) * _LightPositionRange.w - 0.01 ? _LightShadowData.x : 1.0;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  // Lights multiply into the buffer: it holds 2 to the power of minus the light.
  gl_FragData[0] = exp2(-light);
}
#endif
"
    }
    SubProgram "gles3 " {
      Keywords { "POINT" "SHADOWS_CUBE" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _LightPositionRange;
uniform samplerCube _ShadowMapTexture;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  // The cube map holds each caster's distance from the light in units of its range, packed in four
  // channels; the small margin keeps a lit surface from shadowing itself.
  vec3 fromLight = world - _LightPositionRange.xyz;
  float stored = dot(textureCube(_ShadowMapTexture, fromLight),
                     vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  atten *= stored < length(fromLight) * _LightPositionRange.w - 0.01 ? _LightShadowData.x : 1.0;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  // Lights multiply into the buffer: it holds 2 to the power of minus the light.
  gl_FragData[0] = exp2(-light);
}
#endif
"
    }
    SubProgram "gles " {
      Keywords { "POINT_COOKIE" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform samplerCube _LightTexture0;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xyz).w;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  // Lights multiply into the buffer: it holds 2 to the power of minus the light.
  gl_FragData[0] = exp2(-light);
}
#endif
"
    }
    SubProgram "gles3 " {
      Keywords { "POINT_COOKIE" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform samplerCube _LightTexture0;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xyz).w;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  // Lights multiply into the buffer: it holds 2 to the power of minus the light.
  gl_FragData[0] = exp2(-light);
}
#endif
"
    }
    SubProgram "gles " {
      Keywords { "POINT_COOKIE" "SHADOWS_CUBE" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform samplerCube _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _LightPositionRange;
uniform samplerCube _ShadowMapTexture;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xyz).w;
  // The cube map holds each caster's distance from the light in units of its range, packed in four
  // channels; the small margin keeps a lit surface from shadowing itself.
  vec3 fromLight = world - _LightPositionRange.xyz;
  float stored = dot(textureCube(_ShadowMapTexture, fromLight),
                     vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  atten *= stored < length(fromLight) * _LightPositionRange.w - 0.01 ? _LightShadowData.x : 1.0;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  // Lights multiply into the buffer: it holds 2 to the power of minus the light.
  gl_FragData[0] = exp2(-light);
}
#endif
"
    }
    SubProgram "gles3 " {
      Keywords { "POINT_COOKIE" "SHADOWS_CUBE" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform samplerCube _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _LightPositionRange;
uniform samplerCube _ShadowMapTexture;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xyz).w;
  // The cube map holds each caster's distance from the light in units of its range, packed in four
  // channels; the small margin keeps a lit surface from shadowing itself.
  vec3 fromLight = world - _LightPositionRange.xyz;
  float stored = dot(textureCube(_ShadowMapTexture, fromLight),
                     vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  atten *= stored < length(fromLight) * _LightPositionRange.w - 0.01 ? _LightShadowData.x : 1.0;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  // Lights multiply into the buffer: it holds 2 to the power of minus the light.
  gl_FragData[0] = exp2(-light);
}
#endif
"
    }
    SubProgram "gles " {
      Keywords { "SPOT" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
  atten *= cookie.w > 0.0 ? texture2D(_LightTexture0, cookie.xy / cookie.w).w : 0.0;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  // Lights multiply into the buffer: it holds 2 to the power of minus the light.
  gl_FragData[0] = exp2(-light);
}
#endif
"
    }
    SubProgram "gles3 " {
      Keywords { "SPOT" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
  atten *= cookie.w > 0.0 ? texture2D(_LightTexture0, cookie.xy / cookie.w).w : 0.0;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  // Lights multiply into the buffer: it holds 2 to the power of minus the light.
  gl_FragData[0] = exp2(-light);
}
#endif
"
    }
    SubProgram "gles " {
      Keywords { "SPOT" "SHADOWS_DEPTH" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _World2Shadow;
uniform sampler2D _ShadowMapTexture;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
  atten *= cookie.w > 0.0 ? texture2D(_LightTexture0, cookie.xy / cookie.w).w : 0.0;
  vec4 shadowCoord = _World2Shadow * vec4(world, 1.0);
  atten *= texture2D(_ShadowMapTexture, shadowCoord.xy / shadowCoord.w).r < shadowCoord.z / shadowCoord.w ?
           _LightShadowData.x : 1.0;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  // Lights multiply into the buffer: it holds 2 to the power of minus the light.
  gl_FragData[0] = exp2(-light);
}
#endif
"
    }
    SubProgram "gles3 " {
      Keywords { "SPOT" "SHADOWS_DEPTH" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _World2Shadow;
uniform sampler2D _ShadowMapTexture;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
  atten *= cookie.w > 0.0 ? texture2D(_LightTexture0, cookie.xy / cookie.w).w : 0.0;
  vec4 shadowCoord = _World2Shadow * vec4(world, 1.0);
  atten *= texture2D(_ShadowMapTexture, shadowCoord.xy / shadowCoord.w).r < shadowCoord.z / shadowCoord.w ?
           _LightShadowData.x : 1.0;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  // Lights multiply into the buffer: it holds 2 to the power of minus the light.
  gl_FragData[0] = exp2(-light);
}
#endif
"
    }
    SubProgram "gles " {
      Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
#extension GL_EXT_shadow_samplers : require
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _World2Shadow;
uniform lowp sampler2DShadow _ShadowMapTexture;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
  atten *= cookie.w > 0.0 ? texture2D(_LightTexture0, cookie.xy / cookie.w).w : 0.0;
  vec4 shadowCoord = _World2Shadow * vec4(world, 1.0);
  atten *= mix(_LightShadowData.x, 1.0, shadow2DProjEXT(_ShadowMapTexture, shadowCoord));
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  // Lights multiply into the buffer: it holds 2 to the power of minus the light.
  gl_FragData[0] = exp2(-light);
}
#endif
"
    }
    SubProgram "gles3 " {
      Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
out highp vec4 v_screen;
out highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
#define texture2D texture
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _World2Shadow;
uniform lowp sampler2DShadow _ShadowMapTexture;
in highp vec4 v_screen;
in highp vec3 v_ray;
out vec4 fragColor;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
  atten *= cookie.w > 0.0 ? texture2D(_LightTexture0, cookie.xy / cookie.w).w : 0.0;
  vec4 shadowCoord = _World2Shadow * vec4(world, 1.0);
  atten *= mix(_LightShadowData.x, 1.0, textureProj(_ShadowMapTexture, shadowCoord));
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  // Lights multiply into the buffer: it holds 2 to the power of minus the light.
  fragColor = exp2(-light);
}
#endif
"
    }
    SubProgram "gles " {
      Keywords { "DIRECTIONAL" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  float atten = 1.0;
  vec3 lightDir = -_LightDir.xyz;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  // Lights multiply into the buffer: it holds 2 to the power of minus the light.
  gl_FragData[0] = exp2(-light);
}
#endif
"
    }
    SubProgram "gles3 " {
      Keywords { "DIRECTIONAL" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  float atten = 1.0;
  vec3 lightDir = -_LightDir.xyz;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  // Lights multiply into the buffer: it holds 2 to the power of minus the light.
  gl_FragData[0] = exp2(-light);
}
#endif
"
    }
    SubProgram "gles " {
      Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec4 _LightShadowData;
uniform sampler2D _ShadowMapTexture;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  float atten = 1.0;
  vec3 lightDir = -_LightDir.xyz;
  atten *= texture2D(_ShadowMapTexture, uv).r;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  // Lights multiply into the buffer: it holds 2 to the power of minus the light.
  gl_FragData[0] = exp2(-light);
}
#endif
"
    }
    SubProgram "gles3 " {
      Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec4 _LightShadowData;
uniform sampler2D _ShadowMapTexture;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  float atten = 1.0;
  vec3 lightDir = -_LightDir.xyz;
  atten *= texture2D(_ShadowMapTexture, uv).r;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  // Lights multiply into the buffer: it holds 2 to the power of minus the light.
  gl_FragData[0] = exp2(-light);
}
#endif
"
    }
    SubProgram "gles " {
      Keywords { "DIRECTIONAL_COOKIE" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  float atten = 1.0;
  vec3 lightDir = -_LightDir.xyz;
  atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).w;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  // Lights multiply into the buffer: it holds 2 to the power of minus the light.
  gl_FragData[0] = exp2(-light);
}
#endif
"
    }
    SubProgram "gles3 " {
      Keywords { "DIRECTIONAL_COOKIE" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  float atten = 1.0;
  vec3 lightDir = -_LightDir.xyz;
  atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).w;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  // Lights multiply into the buffer: it holds 2 to the power of minus the light.
  gl_FragData[0] = exp2(-light);
}
#endif
"
    }
    SubProgram "gles " {
      Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform sampler2D _ShadowMapTexture;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  float atten = 1.0;
  vec3 lightDir = -_LightDir.xyz;
  atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).w;
  atten *= texture2D(_ShadowMapTexture, uv).r;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  // Lights multiply into the buffer: it holds 2 to the power of minus the light.
  gl_FragData[0] = exp2(-light);
}
#endif
"
    }
    SubProgram "gles3 " {
      Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform sampler2D _ShadowMapTexture;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  float atten = 1.0;
  vec3 lightDir = -_LightDir.xyz;
  atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).w;
  atten *= texture2D(_ShadowMapTexture, uv).r;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  // Lights multiply into the buffer: it holds 2 to the power of minus the light.
  gl_FragData[0] = exp2(-light);
}
#endif
"
    }
    }
    Program "fp" {
      SubProgram "gles " { SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTexture0] 2D SetTexture 3 [_ShadowMapTexture] 2D "!!GLES" }
      SubProgram "gles3 " { SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTexture0] 2D SetTexture 3 [_ShadowMapTexture] 2D "!!GLES3" } }
  }
  Pass {
    ZWrite Off Blend One One
    Program "vp" {
    SubProgram "gles " {
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  gl_FragData[0] = light;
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
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  gl_FragData[0] = light;
}
#endif
"
    }
    SubProgram "gles " {
      Keywords { "POINT" "SHADOWS_CUBE" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _LightPositionRange;
uniform samplerCube _ShadowMapTexture;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  // The cube map holds each caster's distance from the light in units of its range, packed in four
  // channels; the small margin keeps a lit surface from shadowing itself.
  vec3 fromLight = world - _LightPositionRange.xyz;
  float stored = dot(textureCube(_ShadowMapTexture, fromLight),
                     vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  atten *= stored < length(fromLight) * _LightPositionRange.w - 0.01 ? _LightShadowData.x : 1.0;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  gl_FragData[0] = light;
}
#endif
"
    }
    SubProgram "gles3 " {
      Keywords { "POINT" "SHADOWS_CUBE" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _LightPositionRange;
uniform samplerCube _ShadowMapTexture;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  // The cube map holds each caster's distance from the light in units of its range, packed in four
  // channels; the small margin keeps a lit surface from shadowing itself.
  vec3 fromLight = world - _LightPositionRange.xyz;
  float stored = dot(textureCube(_ShadowMapTexture, fromLight),
                     vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  atten *= stored < length(fromLight) * _LightPositionRange.w - 0.01 ? _LightShadowData.x : 1.0;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  gl_FragData[0] = light;
}
#endif
"
    }
    SubProgram "gles " {
      Keywords { "POINT_COOKIE" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform samplerCube _LightTexture0;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xyz).w;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  gl_FragData[0] = light;
}
#endif
"
    }
    SubProgram "gles3 " {
      Keywords { "POINT_COOKIE" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform samplerCube _LightTexture0;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xyz).w;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  gl_FragData[0] = light;
}
#endif
"
    }
    SubProgram "gles " {
      Keywords { "POINT_COOKIE" "SHADOWS_CUBE" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform samplerCube _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _LightPositionRange;
uniform samplerCube _ShadowMapTexture;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xyz).w;
  // The cube map holds each caster's distance from the light in units of its range, packed in four
  // channels; the small margin keeps a lit surface from shadowing itself.
  vec3 fromLight = world - _LightPositionRange.xyz;
  float stored = dot(textureCube(_ShadowMapTexture, fromLight),
                     vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  atten *= stored < length(fromLight) * _LightPositionRange.w - 0.01 ? _LightShadowData.x : 1.0;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  gl_FragData[0] = light;
}
#endif
"
    }
    SubProgram "gles3 " {
      Keywords { "POINT_COOKIE" "SHADOWS_CUBE" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform samplerCube _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _LightPositionRange;
uniform samplerCube _ShadowMapTexture;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xyz).w;
  // The cube map holds each caster's distance from the light in units of its range, packed in four
  // channels; the small margin keeps a lit surface from shadowing itself.
  vec3 fromLight = world - _LightPositionRange.xyz;
  float stored = dot(textureCube(_ShadowMapTexture, fromLight),
                     vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  atten *= stored < length(fromLight) * _LightPositionRange.w - 0.01 ? _LightShadowData.x : 1.0;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  gl_FragData[0] = light;
}
#endif
"
    }
    SubProgram "gles " {
      Keywords { "SPOT" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
  atten *= cookie.w > 0.0 ? texture2D(_LightTexture0, cookie.xy / cookie.w).w : 0.0;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  gl_FragData[0] = light;
}
#endif
"
    }
    SubProgram "gles3 " {
      Keywords { "SPOT" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
  atten *= cookie.w > 0.0 ? texture2D(_LightTexture0, cookie.xy / cookie.w).w : 0.0;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  gl_FragData[0] = light;
}
#endif
"
    }
    SubProgram "gles " {
      Keywords { "SPOT" "SHADOWS_DEPTH" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _World2Shadow;
uniform sampler2D _ShadowMapTexture;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
  atten *= cookie.w > 0.0 ? texture2D(_LightTexture0, cookie.xy / cookie.w).w : 0.0;
  vec4 shadowCoord = _World2Shadow * vec4(world, 1.0);
  atten *= texture2D(_ShadowMapTexture, shadowCoord.xy / shadowCoord.w).r < shadowCoord.z / shadowCoord.w ?
           _LightShadowData.x : 1.0;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  gl_FragData[0] = light;
}
#endif
"
    }
    SubProgram "gles3 " {
      Keywords { "SPOT" "SHADOWS_DEPTH" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _World2Shadow;
uniform sampler2D _ShadowMapTexture;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
  atten *= cookie.w > 0.0 ? texture2D(_LightTexture0, cookie.xy / cookie.w).w : 0.0;
  vec4 shadowCoord = _World2Shadow * vec4(world, 1.0);
  atten *= texture2D(_ShadowMapTexture, shadowCoord.xy / shadowCoord.w).r < shadowCoord.z / shadowCoord.w ?
           _LightShadowData.x : 1.0;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  gl_FragData[0] = light;
}
#endif
"
    }
    SubProgram "gles " {
      Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
#extension GL_EXT_shadow_samplers : require
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _World2Shadow;
uniform lowp sampler2DShadow _ShadowMapTexture;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
  atten *= cookie.w > 0.0 ? texture2D(_LightTexture0, cookie.xy / cookie.w).w : 0.0;
  vec4 shadowCoord = _World2Shadow * vec4(world, 1.0);
  atten *= mix(_LightShadowData.x, 1.0, shadow2DProjEXT(_ShadowMapTexture, shadowCoord));
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  gl_FragData[0] = light;
}
#endif
"
    }
    SubProgram "gles3 " {
      Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
out highp vec4 v_screen;
out highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
#define texture2D texture
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform highp mat4 _World2Shadow;
uniform lowp sampler2DShadow _ShadowMapTexture;
in highp vec4 v_screen;
in highp vec3 v_ray;
out vec4 fragColor;
// The light's fall-off over the squared distance in units of its range (the attenuation ramp's curve).
float DeferredAttenuation(float x) {
  float value = 1.0 / (1.0 + 25.0 * x);
  if (x >= 0.64) value *= 1.0 - (x - 0.64) / 0.36;
  return x > 1.0 ? 0.0 : value;
}
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  vec3 toLight = _LightPos.xyz - world;
  float atten = DeferredAttenuation(dot(toLight, toLight) * _LightPos.w);
  vec3 lightDir = normalize(toLight);
  vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
  atten *= cookie.w > 0.0 ? texture2D(_LightTexture0, cookie.xy / cookie.w).w : 0.0;
  vec4 shadowCoord = _World2Shadow * vec4(world, 1.0);
  atten *= mix(_LightShadowData.x, 1.0, textureProj(_ShadowMapTexture, shadowCoord));
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  fragColor = light;
}
#endif
"
    }
    SubProgram "gles " {
      Keywords { "DIRECTIONAL" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  float atten = 1.0;
  vec3 lightDir = -_LightDir.xyz;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  gl_FragData[0] = light;
}
#endif
"
    }
    SubProgram "gles3 " {
      Keywords { "DIRECTIONAL" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  float atten = 1.0;
  vec3 lightDir = -_LightDir.xyz;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  gl_FragData[0] = light;
}
#endif
"
    }
    SubProgram "gles " {
      Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec4 _LightShadowData;
uniform sampler2D _ShadowMapTexture;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  float atten = 1.0;
  vec3 lightDir = -_LightDir.xyz;
  atten *= texture2D(_ShadowMapTexture, uv).r;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  gl_FragData[0] = light;
}
#endif
"
    }
    SubProgram "gles3 " {
      Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec4 _LightShadowData;
uniform sampler2D _ShadowMapTexture;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  float atten = 1.0;
  vec3 lightDir = -_LightDir.xyz;
  atten *= texture2D(_ShadowMapTexture, uv).r;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  gl_FragData[0] = light;
}
#endif
"
    }
    SubProgram "gles " {
      Keywords { "DIRECTIONAL_COOKIE" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  float atten = 1.0;
  vec3 lightDir = -_LightDir.xyz;
  atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).w;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  gl_FragData[0] = light;
}
#endif
"
    }
    SubProgram "gles3 " {
      Keywords { "DIRECTIONAL_COOKIE" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  float atten = 1.0;
  vec3 lightDir = -_LightDir.xyz;
  atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).w;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  gl_FragData[0] = light;
}
#endif
"
    }
    SubProgram "gles " {
      Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform sampler2D _ShadowMapTexture;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  float atten = 1.0;
  vec3 lightDir = -_LightDir.xyz;
  atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).w;
  atten *= texture2D(_ShadowMapTexture, uv).r;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  gl_FragData[0] = light;
}
#endif
"
    }
    SubProgram "gles3 " {
      Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" }
      Bind "vertex" Vertex Bind "normal" Normal
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  v_screen = gl_Position;
  highp vec4 viewPos = glstate_matrix_modelview0 * _glesVertex;
  v_ray = mix(vec3(viewPos.xy, -viewPos.z), _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform highp vec4 _LightShadowData;
uniform sampler2D _ShadowMapTexture;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
void main() {
  // The pixel's world position: the ray to the far plane scaled by the linear depth.
  vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
  float depth = texture2D(_CameraDepthTexture, uv).r;
  vec3 ray = v_ray * (_ProjectionParams.z / v_ray.z);
  vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
  vec4 normalSpec = texture2D(_CameraNormalsTexture, uv);
  vec3 normal = normalize(normalSpec.xyz * 2.0 - 1.0);
  float atten = 1.0;
  vec3 lightDir = -_LightDir.xyz;
  atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(world, 1.0)).xy).w;
  atten *= texture2D(_ShadowMapTexture, uv).r;
  float diffuse = max(0.0, dot(normal, lightDir));
  vec3 halfway = normalize(lightDir - normalize(world - _WorldSpaceCameraPos.xyz));
  float spec = pow(max(0.0, dot(halfway, normal)), max(normalSpec.a * 128.0, 0.0001));
  vec4 light = vec4(_LightColor.rgb * diffuse, spec * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071))) * atten;
  gl_FragData[0] = light;
}
#endif
"
    }
    }
    Program "fp" {
      SubProgram "gles " { SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTexture0] 2D SetTexture 3 [_ShadowMapTexture] 2D "!!GLES" }
      SubProgram "gles3 " { SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTexture0] 2D SetTexture 3 [_ShadowMapTexture] 2D "!!GLES3" } }
  }
}
Fallback Off
}
