// Text from a font's glyph texture: the vertex colour, its alpha times the glyph's coverage (the
// texture's alpha), blended over what is below.
Shader "GUI/Text Shader" {
    Properties {
        _MainTex ("Font Texture", 2D) = "white" {}
        _Color ("Text Color", Color) = (1,1,1,1)
    }
    SubShader {
        Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
        Lighting Off Cull Off ZWrite Off Fog { Mode Off }
        Blend SrcAlpha OneMinusSrcAlpha
        Pass {
            BindChannels { Bind "vertex", vertex Bind "color", color Bind "texcoord", texcoord }
            SetTexture [_MainTex] { combine primary, texture * primary }
        }
    }
}
