// Stored canvas UI data from outside: the binary forms of RectTransform, Canvas and CanvasGroup read
// into the components of a small canvas scene (references kept, as the loader's repair keeps them),
// checked and awakened as a load does, with vertex lists, masks, re-parenting and activation mixed
// in; every step is followed by the frame's canvas hooks on the headless device. Input: records of
// [kind byte][length byte][bytes].
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Serialization/CachedReader.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/UIModule.h"
#include "fuzz/FuzzSupport.h"
#include "platform/ios/Screen.h"

namespace {

void StartCanvasFuzzEngine() {
    fuzzsupport::StartEngineOnce({RegisterBehaviourClasses, RegisterUIClasses}, fuzzsupport::kStartGameObjectMessages,
                                 [] {
                                     InstallNullGfxDevice();
                                     ios::GetScreenManager().UpdateSurfaceSize(640, 480, 3);
                                 });
}

struct CanvasFuzzScene {
    std::vector<Morva::GameObject*> objects;  // root, child, grandchild, nested
    std::vector<Morva::Object*> targets;      // what kinds 0..6 read into

    CanvasFuzzScene() {
        for (int i = 0; i < 4; ++i) objects.push_back(CreateGameObject("ui", "RectTransform", nullptr));
        objects[1]->GetTransform()->SetParent(objects[0]->GetTransform(), false);
        objects[2]->GetTransform()->SetParent(objects[1]->GetTransform(), false);
        objects[3]->GetTransform()->SetParent(objects[0]->GetTransform(), false);
        auto* root = static_cast<UI::Canvas*>(AddComponentByName(*objects[0], "Canvas", nullptr));
        root->SetRenderMode(UI::kScreenSpaceOverlay);
        auto* nested = static_cast<UI::Canvas*>(AddComponentByName(*objects[3], "Canvas", nullptr));
        Morva::Object* group = AddComponentByName(*objects[1], "CanvasGroup", nullptr);
        for (int i = 1; i < 4; ++i) {
            auto* renderer =
                static_cast<UI::CanvasRenderer*>(AddComponentByName(*objects[size_t(i)], "CanvasRenderer", nullptr));
            UI::UIVertex quad[4] = {};
            for (int c = 0; c < 4; ++c) {
                quad[c].position[0] = (c >= 2 ? 20.0f : 0.0f) + float(i);
                quad[c].position[1] = (c == 1 || c == 2) ? 20.0f : 0.0f;
                quad[c].color = UI::UIColor32{200, 100, 50, 255};
            }
            renderer->SetVertices(quad, 4);
            renderer->SetMaterial(900000 + i, 0);
        }
        targets = {
            objects[0]->GetTransform(), objects[1]->GetTransform(), objects[2]->GetTransform(), root, nested, group};
    }
    ~CanvasFuzzScene() { DestroyObjectImmediate(objects[0], true); }
};

// Reads a component's binary form from the bytes; the references the loader would repair (its game
// object, a transform's father and children) keep their live values.
void ReadComponent(Morva::Object& object, const uint8_t* data, size_t size) {
    auto& component = static_cast<Morva::Component&>(object);
    Morva::GameObject* gameObject = component.GetGameObjectPtr();
    Morva::Transform* transform = dynamic_object_cast<Morva::Transform>(&object);
    Morva::Transform* father = transform != nullptr ? transform->GetParent() : nullptr;
    Morva::Transform::TransformComList children;
    if (transform != nullptr) children = transform->GetChildrenInternal();
    std::vector<uint8_t> bytes(data, data + size);
    MemoryCacheReader cache(bytes);
    CachedReader reader;
    reader.InitRead(cache, 0, bytes.size());
    BinaryReadTransfer transfer;
    transfer.SetReader(reader);
    object.TransferBinaryRead(transfer);
    reader.End();
    component.SetGameObjectInternal(gameObject);
    if (transform != nullptr) {
        transform->SetParentInternal(father);
        transform->GetChildrenInternal() = children;
    }
    object.CheckConsistency();
    object.AwakeAfterLoad(0);
}

void RunCanvasFrame() {
    UI::UpdateCanvasRectTransforms();
    UI::UpdateCameraCanvasPlacement();
    UI::SubmitWorldCanvases();
    UI::SubmitCameraCanvases();
    UI::DrawOverlayCanvases();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartCanvasFuzzEngine();
    CanvasFuzzScene scene;
    size_t at = 0;
    int steps = 0;
    while (at + 2 <= size && steps++ < 64) {
        const uint8_t kind = data[at];
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        const uint8_t* bytes = data + at + 2;
        at += 2 + length;
        switch (kind % 10) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
                ReadComponent(*scene.targets[kind % 10], bytes, length);
                break;
            case 6: {
                // A vertex list of whole records from the bytes.
                std::vector<UI::UIVertex> vertices(length / sizeof(UI::UIVertex));
                if (!vertices.empty()) std::memcpy(vertices.data(), bytes, vertices.size() * sizeof(UI::UIVertex));
                auto* renderer = static_cast<UI::CanvasRenderer*>(
                    scene.objects[1 + kind / 10 % 3]->FindComponentOfExactClass(UI::CanvasRenderer::kClassID));
                renderer->SetVertices(vertices.data(), int64_t(vertices.size()));
                break;
            }
            case 7: {
                auto* renderer = static_cast<UI::CanvasRenderer*>(
                    scene.objects[1 + kind / 10 % 3]->FindComponentOfExactClass(UI::CanvasRenderer::kClassID));
                renderer->SetIsMask(length > 0 && (bytes[0] & 1) != 0);
                if (length > 0 && (bytes[0] & 2) != 0) renderer->Clear();
                break;
            }
            case 8: {
                // Re-parent the grandchild or the nested canvas under another object of the scene.
                Morva::GameObject* moved = scene.objects[(kind / 10) % 2 == 0 ? 2 : 3];
                Morva::GameObject* parent = scene.objects[length % 2];
                if (moved != parent) moved->GetTransform()->SetParent(parent->GetTransform(), length > 1);
                break;
            }
            default:
                scene.objects[1 + kind / 10 % 3]->SetActive(length % 2 == 0);
                break;
        }
        RunCanvasFrame();
    }
    return 0;
}
