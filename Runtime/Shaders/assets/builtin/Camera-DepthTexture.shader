// Draws opaque objects' depth into the camera's depth texture (a replacement shader keyed on
// "RenderType"); only the depth buffer matters.
Shader "Hidden/Camera-DepthTexture" {
SubShader {
  Tags { "RenderType" = "Opaque" }
  Pass {
    Fog { Mode Off } Lighting Off
    Program "vp" {
    SubProgram "gles " {
      Bind "vertex" Vertex
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragData[0] = vec4(0.0); }
#endif
"
    }
    SubProgram "gles3 " {
      Bind "vertex" Vertex
"!!GLES3
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragData[0] = vec4(0.0); }
#endif
"
    }
    }
    Program "fp" { SubProgram "gles " { "!!GLES" } SubProgram "gles3 " { "!!GLES3" } }
  }
}
Fallback Off
}
