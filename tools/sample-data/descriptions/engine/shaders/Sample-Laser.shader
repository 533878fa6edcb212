// The laser: its beam texture times a scrolling noise texture, tinted, added over what is behind.
Shader "Sample/Laser" {
    Properties {
        _TintColor ("Tint", Color) = (1, 0.15, 0.1, 1)
        _MainTex ("Beam", 2D) = "white" {}
        _NoiseTex ("Noise", 2D) = "white" {}
    }
    SubShader {
        Tags { "Queue" = "Transparent" "RenderType" = "Transparent" }
        Cull Off ZWrite Off Lighting Off Fog { Mode Off }
        Blend SrcAlpha One
        Pass {
            SetTexture [_MainTex] { constantColor [_TintColor] combine texture * constant }
            SetTexture [_NoiseTex] { combine previous * texture }
        }
    }
}
