// Copies a texture over the whole target: the material of full-screen blits and of the image-filter
// chain's own copies.
Shader "Hidden/BlitCopy" {
    Properties { _MainTex ("Texture", 2D) = "white" {} }
    SubShader {
        Pass {
            ZTest Always Cull Off ZWrite Off Lighting Off Fog { Mode Off }
            SetTexture [_MainTex] { combine texture }
        }
    }
    Fallback Off
}
