// Screen-space GUI textures: the texture tinted by the vertex colour at twice its value, so the
// elements' default grey (0.5) shows the texture as it is; blended over what is below.
Shader "Hidden/Internal-GUITexture" {
    Properties {
        _MainTex ("Texture", 2D) = "white" {}
    }
    SubShader {
        Tags { "ForceSupported" = "True" }
        Lighting Off Cull Off ZTest Always ZWrite Off Fog { Mode Off }
        Blend SrcAlpha OneMinusSrcAlpha
        Pass {
            BindChannels { Bind "vertex", vertex Bind "color", color Bind "texcoord", texcoord }
            SetTexture [_MainTex] { combine primary * texture double, primary * texture double }
        }
    }
}
