// Glowing decals and flashes: the texture tinted by _TintColor, added over what is behind.
Shader "Sample/Glow" {
    Properties {
        _TintColor ("Tint", Color) = (0.5, 0.5, 0.5, 0.5)
        _MainTex ("Glow", 2D) = "white" {}
        _SelfIllumStrength ("Self-illumination", Float) = 0
    }
    SubShader {
        Tags { "Queue" = "Transparent" "RenderType" = "Transparent" }
        Cull Off ZWrite Off Lighting Off Fog { Mode Off }
        Blend SrcAlpha One
        Pass {
            SetTexture [_MainTex] { constantColor [_TintColor] combine texture * constant }
        }
    }
}
