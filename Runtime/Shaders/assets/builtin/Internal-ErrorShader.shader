// Drawn in place of any shader that cannot run on the device, and of passes whose programs failed.
// Fixed-function state only, so every device draws it: plain magenta, no lighting, no textures.
Shader "Hidden/InternalErrorShader" {
    SubShader {
        Tags { "RenderType" = "Opaque" }
        Pass {
            Lighting Off
            Fog { Mode Off }
            Color (1, 0, 1, 1)
        }
    }
    Fallback Off
}
