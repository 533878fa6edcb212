// Clears rectangles by drawing a quad in the clear colour. Pass k clears the buffers of bit mask k:
// bit 0 colour, bit 1 depth, bit 2 stencil. Colour comes from the quad's vertices; depth tests always pass.
Shader "Hidden/Internal-Clear" {
    SubShader {
        Pass {
            ZTest Always Cull Off Lighting Off Fog { Mode Off }
            ZWrite Off
            ColorMask 0
            BindChannels { Bind "vertex", vertex Bind "color", color }
        }
        Pass {
            ZTest Always Cull Off Lighting Off Fog { Mode Off }
            ZWrite Off
            ColorMask RGBA
            BindChannels { Bind "vertex", vertex Bind "color", color }
        }
        Pass {
            ZTest Always Cull Off Lighting Off Fog { Mode Off }
            ZWrite On
            ColorMask 0
            BindChannels { Bind "vertex", vertex Bind "color", color }
        }
        Pass {
            ZTest Always Cull Off Lighting Off Fog { Mode Off }
            ZWrite On
            ColorMask RGBA
            BindChannels { Bind "vertex", vertex Bind "color", color }
        }
        Pass {
            ZTest Always Cull Off Lighting Off Fog { Mode Off }
            ZWrite Off
            ColorMask 0
            Stencil { Ref 0 Comp Always Pass Replace }
            BindChannels { Bind "vertex", vertex Bind "color", color }
        }
        Pass {
            ZTest Always Cull Off Lighting Off Fog { Mode Off }
            ZWrite Off
            ColorMask RGBA
            Stencil { Ref 0 Comp Always Pass Replace }
            BindChannels { Bind "vertex", vertex Bind "color", color }
        }
        Pass {
            ZTest Always Cull Off Lighting Off Fog { Mode Off }
            ZWrite On
            ColorMask 0
            Stencil { Ref 0 Comp Always Pass Replace }
            BindChannels { Bind "vertex", vertex Bind "color", color }
        }
        Pass {
            ZTest Always Cull Off Lighting Off Fog { Mode Off }
            ZWrite On
            ColorMask RGBA
            Stencil { Ref 0 Comp Always Pass Replace }
            BindChannels { Bind "vertex", vertex Bind "color", color }
        }
    }
    Fallback Off
}
