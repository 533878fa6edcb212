// Sprites: the sprite's texture tinted by the vertex colour, blended over what is below.
Shader "Sprites/Default" {
    Properties {
        _MainTex ("Sprite Texture", 2D) = "white" {}
        _Color ("Tint", Color) = (1,1,1,1)
    }
    SubShader {
        Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
        Cull Off Lighting Off ZWrite Off Fog { Mode Off }
        Blend SrcAlpha OneMinusSrcAlpha
        Pass {
            BindChannels { Bind "vertex", vertex Bind "color", color Bind "texcoord", texcoord }
            SetTexture [_MainTex] { combine texture * primary }
        }
    }
}
