#pragma once
// What the canvas UI asks of cameras, materials and meshes, as two tables of functions that those
// modules install when they start. Until a table is installed, the paths that need it skip their
// work and report it once through the ledger of pending hooks (CanvasCameraServices,
// CanvasMaterialServices). Tests install tables of their own.

#include <cstdint>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"

namespace Morva {
class Object;
class Mesh;
}  // namespace Morva
class MaterialPropertyBlock;

namespace UI {

struct CanvasRay {
    Vector3f origin;
    Vector3f direction;
};

// One batch handed to a camera as a mesh intermediate renderer with a 16-bit sorting order.
struct CanvasBatchSubmission {
    Matrix4x4f localToWorld;
    Morva::Mesh* mesh = nullptr;
    int32_t subMeshIndex = 0;
    uint16_t order = 0;
    AABB bounds;  // the root canvas's bounds
    int32_t material = 0;
    uint32_t layer = 0;
    Morva::Object* camera = nullptr;  // none: the global list every camera sees
    const MaterialPropertyBlock* properties = nullptr;
    // Sorting order of the sorting root in the high 16 bits, its sorting-layer value in the low 16.
    uint32_t sortingKey = 0;
};

struct CanvasCameraServices {
    // The camera an instance ID names, or null.
    Morva::Object* (*resolveCamera)(int32_t instanceID) = nullptr;
    // Active and enabled (in its manager).
    bool (*isActiveAndEnabled)(Morva::Object* camera) = nullptr;
    Rectf (*pixelViewport)(Morva::Object* camera) = nullptr;
    bool (*isOrthographic)(Morva::Object* camera) = nullptr;
    float (*orthographicSize)(Morva::Object* camera) = nullptr;
    float (*fieldOfView)(Morva::Object* camera) = nullptr;
    CanvasRay (*screenPointToRay)(Morva::Object* camera, const Vector2f& screenPoint) = nullptr;
    // The render manager's window rectangle, rounded to pixels and flipped for the active target.
    Rectf (*windowRect)() = nullptr;
    void (*submitBatch)(const CanvasBatchSubmission& submission) = nullptr;
};

struct CanvasMaterialServices {
    bool (*isMaterial)(int32_t instanceID) = nullptr;
    // A copy of a material (same shader, name and properties) with the hide flags; 0 on failure.
    int32_t (*createMaterialFromMaterial)(int32_t sourceID, int hideFlags) = nullptr;
    // A material of the shader found by name through the script mapper; 0 when there is none.
    int32_t (*createMaterialWithShaderName)(const char* shaderName, int hideFlags) = nullptr;
    bool (*hasProperty)(int32_t material, const char* name) = nullptr;
    float (*getFloat)(int32_t material, const char* name) = nullptr;
    void (*setFloat)(int32_t material, const char* name, float value) = nullptr;
    void (*destroyMaterial)(int32_t material) = nullptr;
    // Passes of the active subshader; whether a pass's light mode is the first name ("ALWAYS");
    // activating a pass gives its channel assignment or null.
    int (*passCount)(int32_t material) = nullptr;
    bool (*passIsAlways)(int32_t material, int pass) = nullptr;
    const void* (*setPass)(int32_t material, int pass) = nullptr;
    // Draws one submesh of a batched mesh with a channel assignment.
    void (*drawSubMesh)(const void* channels, Morva::Mesh& mesh, int subMeshIndex) = nullptr;
};

// Null until the module installs its table; installing null removes it.
void SetCanvasCameraServices(const CanvasCameraServices* services);
const CanvasCameraServices* GetCanvasCameraServices();
void SetCanvasMaterialServices(const CanvasMaterialServices* services);
const CanvasMaterialServices* GetCanvasMaterialServices();

}  // namespace UI
