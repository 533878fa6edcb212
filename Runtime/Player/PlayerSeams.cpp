/*
 * Holds the program's single set of player seams and gives the steps of the shared seams readable
 * names. The overloads are chosen by enum type, so steps with equal numeric values in different
 * lists do not get mixed up.
 */
#include "Runtime/Player/PlayerSeams.h"

// Built on the first call, so code that installs a seam during static initialisation already finds
// the table ready. The reference stays the same, so later installs are visible to whoever holds
// it.
PlayerSeams& GetPlayerSeams() {
    static PlayerSeams s_Seams;
    return s_Seams;
}

// The default branch takes kCount and values outside the enum. Every path returns a string
// literal, which callers must not free.
const char* GetPlayerSeamStepName(FinishParticlesStep step) {
    switch (step) {
        case FinishParticlesStep::kWaitForParticleJobs:
            return "particle jobs";
        case FinishParticlesStep::kUpdateRenderers:
            return "renderer updates";
        default:
            return "";
    }
}

const char* GetPlayerSeamStepName(ReleaseUnusedStep step) {
    switch (step) {
        case ReleaseUnusedStep::kNotifyInvisibleRenderers:
            return "invisible renderers";
        case ReleaseUnusedStep::kReleaseUnusedRenderTextures:
            return "render-texture pool";
        case ReleaseUnusedStep::kReleaseUnusedTextMeshGenerators:
            return "text meshes";
        default:
            return "";
    }
}

const char* GetPlayerSeamStepName(FrameEndCleanupStep step) {
    switch (step) {
        case FrameEndCleanupStep::kAdvanceGlyphFrameCounter:
            return "glyph frame counter";
        case FrameEndCleanupStep::kUnloadShadersWithFailedPrograms:
            return "failed shader programs";
        case FrameEndCleanupStep::kRunFinalizerHandoffs:
            return "finalizer hand-offs";
        default:
            return "";
    }
}

const char* GetPlayerSeamStepName(CleanupFrameCachesStep step) {
    switch (step) {
        case CleanupFrameCachesStep::kClearTextMeshGeneratorCache:
            return "text meshes";
        case CleanupFrameCachesStep::kReleaseRenderTexturePool:
            return "render-texture pool";
        case CleanupFrameCachesStep::kClearShaderPropertyCache:
            return "shader property cache";
        default:
            return "";
    }
}

// Names are unique only within one enum: "render-texture pool" also names a step in two others.
const char* GetPlayerSeamStepName(AfterLevelLoadedStep step) {
    switch (step) {
        case AfterLevelLoadedStep::kClearTextMeshGeneratorCache:
            return "text meshes";
        case AfterLevelLoadedStep::kDrawSystemViewsOffScreen:
            return "system views";
        case AfterLevelLoadedStep::kReleaseUnusedRenderTextures:
            return "render-texture pool";
        default:
            return "";
    }
}
