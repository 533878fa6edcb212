/*
 * Turns resource paths into loaded objects and hands each one to a data callback, then raises a
 * finish callback once the whole list has been worked through. PreprocessPaths filters a list
 * through CanProcessPath, and the accepted paths are what Acquire expects, since Acquire does not
 * test them again. The synchronous gatherer loops to the end inside Acquire, while the
 * asynchronous ones return a coroutine that has to be driven. A path that fails is logged and gets
 * no data callback, but the finish callback still comes. Callbacks are read at the moment of
 * raising, so they must be attached before the work runs.
 */
#include "game/resources/core/Gatherers.h"

#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "framework/core/logging/Logger.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/Scheduler.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "platform/managed/corlib/Uri.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/web/WWW.h"

namespace Pellings {
namespace {
using PendingLoad = Tuple<AsyncItem*, MorvaEngine::ResourceRequest*>;
using PendingLoads = System::Collections::Generic::List<PendingLoad*>;

// Shared by both base setters. It throws whatever value is passed, even the priority the gatherer
// already has.
[[noreturn]] void RefusePriorityChange() { managed::ThrowNew<System::InvalidOperationException>("%s", ""); }

// Null becomes an empty string, so a log message can be put together from a missing path or error
// without a null check at each use.
std::u16string Text16(System::String* text) {
    return text != nullptr ? std::u16string(text->View()) : std::u16string();
}

// The form of the path is tested first, so the optional constraints function is not called with
// null or with a bundle, pooled or URL path. Without such a function the form test alone decides.
bool LocalGathererAccepts(System::String* path, System::Type* type) {
    if (!Utility::IsValidPath(path)) return false;
    PathConstraintsFunc* constraints = ResourceManager::get_GathererLocalPathConstraintsProviderFunc();
    return constraints == nullptr || constraints->Invoke(path, type);
}
}  // namespace

// --- Bases ---------------------------------------------------------------------------------------

void GathererSync::set_Priority(PriorityEnum) { RefusePriorityChange(); }

// With no listener attached the data is dropped silently.
void GathererSync::RaiseDataAcquired(System::String* path, System::Object* data) {
    if (onDataAcquired != nullptr) onDataAcquired->Invoke(path, data);
}

void GathererSync::RaiseAcquireFinished() {
    if (onAcquireFinished != nullptr) onAcquireFinished->Invoke();
}

void GathererASync::set_Priority(PriorityEnum) { RefusePriorityChange(); }

void GathererASync::RaiseDataAcquired(AsyncItem* item, System::Object* data) {
    if (onDataAcquired != nullptr) onDataAcquired->Invoke(item, data);
}

void GathererASync::RaiseAcquireFinished() {
    if (onAcquireFinished != nullptr) onAcquireFinished->Invoke();
}

// Asks the gatherer's own CanProcessPath about each path, so all gatherers share this loop and
// differ only in that test. Order and duplicates are kept: of three paths with the second refused,
// the result is one group holding the first and the third.
PathGroups* PreprocessWithFilter(IGatherer* gatherer, PathList* paths, System::Type* type) {
    auto* accepted = managed::New<PathList>();
    for (int32_t i = 0; i < paths->Count(); ++i) {
        System::String* path = (*paths)[i];
        if (gatherer->CanProcessPath(path, type)) accepted->Add(path);
    }
    // Callers must be ready for null here; an empty group is not produced.
    if (accepted->Count() == 0) return nullptr;
    auto* groups = managed::New<PathGroups>(1);
    groups->Add(accepted);
    return groups;
}

// --- Local resources -----------------------------------------------------------------------------

System::Collections::IEnumerator* GathererLocalAsync::Acquire(AsyncItemList* items, JobPreprocessStatusEnum) {
    return AcquireRoutine(this, items);
}

// Starts all loads up front and then polls them, so data arrives in the order the loads complete,
// not in list order. The gatherer comes in as a parameter because the routine is static.
managed::Enumerator GathererLocalAsync::AcquireRoutine(GathererLocalAsync* self, AsyncItemList* items) {
    auto* pending = managed::New<PendingLoads>(items->Count());
    auto* endOfFrame = managed::New<MorvaEngine::WaitForEndOfFrame>();
    Pinwale::ILogger* logger = Pinwale::Logger::Get<GathererLocalAsync>();
    for (int32_t i = 0; i < items->Count(); ++i) {
        AsyncItem* item = (*items)[i];
        // Requests are created before the first wait so that they overlap; creating them inside
        // the polling loop would load one after another.
        pending->Add(managed::New<PendingLoad>(item, MorvaEngine::Resources::LoadAsync(item->get_A())));
    }
    for (;;) {
        // Tested before waiting, so an empty list finishes without yielding. After the last load
        // is delivered the routine yields once more, and only then raises the finish.
        if (pending->Count() == 0) {
            self->RaiseAcquireFinished();
            co_return;
        }
        int32_t index = 0;
        // The index moves on only past a load that is still running, because removing a finished
        // one shifts the next into its place. With A, B, C pending and B done, index goes from 0
        // to 1, B is removed, and C is then examined at 1.
        while (index < pending->Count()) {
            PendingLoad* load = (*pending)[index];
            MorvaEngine::ResourceRequest* request = load->get_B();
            if (!request->get_isDone()) {
                ++index;
                continue;
            }
            MorvaEngine::Object* asset = request->get_asset();
            // A request can be done and still have no usable asset. That case is logged and the
            // entry is removed all the same, so a missing asset does not hold back the finish
            // callback.
            if (managed::IsAlive(asset)) {
                self->RaiseDataAcquired(load->get_A(), asset);
            } else {
                logger->Error(System::String::NewUtf16(u"GathererLocalAsync can't find asset: " +
                                                       Text16(load->get_A()->get_A())));
            }
            pending->RemoveAt(index);
        }
        co_yield endOfFrame;
    }
}

bool GathererLocalAsync::CanProcessPath(System::String* path, System::Type* type) {
    return LocalGathererAccepts(path, type);
}

// The new gatherer starts with no callbacks; they are not carried over and have to be attached to
// the clone.
IGatherer* GathererLocalAsync::Clone() { return managed::New<GathererLocalAsync>(); }

PathGroups* GathererLocalAsync::PreprocessPaths(PathList* paths, System::Type* type) {
    return PreprocessWithFilter(this, paths, type);
}

GathererLocalSync::GathererLocalSync() : logger(Pinwale::Logger::Get<GathererLocalSync>()) {}

// Blocks until each path has been tried. The requested type is not used for loading; it has its
// say earlier, in CanProcessPath.
void GathererLocalSync::Acquire(PathList* paths, System::Type*) {
    for (int32_t i = 0; i < paths->Count(); ++i) {
        System::String* path = (*paths)[i];
        MorvaEngine::Object* asset = MorvaEngine::Resources::Load(path);
        if (managed::IsAlive(asset)) {
            RaiseDataAcquired(path, asset);
        } else {
            logger->Error(System::String::NewUtf16(u"GathererLocal could not acquire \"" + Text16(path) + u"\""));
        }
    }
    RaiseAcquireFinished();
}

bool GathererLocalSync::CanProcessPath(System::String* path, System::Type* type) {
    return LocalGathererAccepts(path, type);
}

IGatherer* GathererLocalSync::Clone() { return managed::New<GathererLocalSync>(); }

PathGroups* GathererLocalSync::PreprocessPaths(PathList* paths, System::Type* type) {
    return PreprocessWithFilter(this, paths, type);
}

// --- Web textures --------------------------------------------------------------------------------

GathererWWW::GathererWWW() : logger(Pinwale::Logger::Get<GathererWWW>()) {}

System::Collections::IEnumerator* GathererWWW::Acquire(AsyncItemList* items, JobPreprocessStatusEnum) {
    return AcquireRoutine(this, items);
}

// A request left behind when the coroutine is stopped is released by its own finalizer.
managed::Enumerator GathererWWW::AcquireRoutine(GathererWWW* self, AsyncItemList* items) {
    // Looked up once, since the loop compares each item's type with it.
    System::Type* textureType = managed::TypeOf<MorvaEngine::Texture2D>();
    for (int32_t i = 0; i < items->Count(); ++i) {
        AsyncItem* item = (*items)[i];
        System::String* url = item->get_A();
        // One request at a time: the next download is not created until this one has been read and
        // disposed.
        auto* www = managed::New<MorvaEngine::WWW>(url);
        co_yield www;
        System::String* error = www->get_error();
        // Null and an empty text both mean that the download succeeded.
        if (error == nullptr || error->Length() == 0) {
            // CanProcessPath lets through textures only. An item of another type would still get
            // its data callback, with null as data.
            System::Object* data = item->get_B()->type == textureType ? www->get_texture() : nullptr;
            self->RaiseDataAcquired(item, data);
        } else {
            ::Debug::LogError(System::String::NewUtf16(u"GathererWWW.Acquire Shouldn't happen. url: " + Text16(url) +
                                                       u". error: " + Text16(error)));
        }
        // Reached after success and failure alike, and only after the texture has been taken from
        // the request.
        www->Dispose();
    }
    self->RaiseAcquireFinished();
}

// The type must be exactly Texture2D, so a request without a type is refused. The local gatherers
// refuse a path holding "://", which keeps such URLs out of their hands.
bool GathererWWW::CanProcessPath(System::String* path, System::Type* type) {
    return type != nullptr && type == managed::TypeOf<MorvaEngine::Texture2D>() && path != nullptr &&
           managed::corlib::Uri::IsWellFormedAbsolute(path->View());
}

IGatherer* GathererWWW::Clone() { return managed::New<GathererWWW>(); }

PathGroups* GathererWWW::PreprocessPaths(PathList* paths, System::Type* type) {
    return PreprocessWithFilter(this, paths, type);
}

// --- Utility --------------------------------------------------------------------------------------

bool Utility::IsValidPath(System::String* path) {
    // Null is refused before its text is read. An empty path holds no marker and therefore passes.
    if (path == nullptr) return false;
    std::u16string_view view = path->View();
    // The markers are looked for anywhere in the path, not just at its start: "ui/[AB]x" is
    // refused like "[AB]x".
    for (System::String* marker : {Constants::prefixAssetBundle(), Constants::separatorAssetBundle(),
                                   Constants::separatorPooled(), MORVA_LITERAL("://")}) {
        if (view.find(marker->View()) != std::u16string_view::npos) return false;
    }
    return true;
}

// The source must be a game object, since the copy is cast to one and its transform is used at
// once.
MorvaEngine::GameObject* Utility::Instantiate(MorvaEngine::Object* o, MorvaEngine::Transform* parent) {
    auto* instance = managed::Cast<MorvaEngine::GameObject*>(MorvaEngine::Object::Instantiate(o));
    MorvaEngine::Transform* transform = instance->get_transform();
    transform->SetParent(parent, false);
    // Comes after the parenting because local values are relative to the parent; the copy ends up
    // at the parent's origin.
    ResetTransform(transform);
    return instance;
}

void Utility::ResetTransform(MorvaEngine::Transform* t) {
    t->set_localPosition(MorvaEngine::Vector3::get_zero());
    t->set_localRotation(MorvaEngine::Quaternion::get_identity());
    t->set_localScale(MorvaEngine::Vector3::get_one());
}

// --- Binding --------------------------------------------------------------------------------------

MORVA_BIND(GathererSync) {
    b.ClassFlags(managed::kAbstractClass);
    b.Interface<IGatherer>();
    MORVA_FIELD(onDataAcquired);
    MORVA_FIELD(onAcquireFinished);
    MORVA_PROPERTY(OnAcquireFinished, managed::kVirtualMethod);
    MORVA_PROPERTY(Priority, managed::kVirtualMethod);
    // The number is the method's parameter count: 2 for Acquire with its list and second argument,
    // 0 for Clone.
    b.AbstractMethod("Acquire", 2);
    b.AbstractMethod("CanProcessPath", 2, &managed::ClassOf<bool>);
    b.AbstractMethod("Clone", 0);
    b.AbstractMethod("PreprocessPaths", 2);
}

MORVA_BIND(GathererASync) {
    b.ClassFlags(managed::kAbstractClass);
    b.Interface<IGatherer>();
    MORVA_FIELD(onDataAcquired);
    MORVA_FIELD(onAcquireFinished);
    MORVA_PROPERTY(OnAcquireFinished, managed::kVirtualMethod);
    MORVA_PROPERTY(Priority, managed::kVirtualMethod);
    b.AbstractMethod("Acquire", 2);
    b.AbstractMethod("CanProcessPath", 2, &managed::ClassOf<bool>);
    b.AbstractMethod("Clone", 0);
    b.AbstractMethod("PreprocessPaths", 2);
}

MORVA_BIND(GathererLocalAsync) {
    MORVA_METHOD(Acquire, managed::kVirtualMethod);
    MORVA_METHOD(CanProcessPath, managed::kVirtualMethod);
    MORVA_METHOD(Clone, managed::kVirtualMethod);
    MORVA_METHOD(PreprocessPaths, managed::kVirtualMethod);
}

MORVA_BIND(GathererLocalSync) {
    // Bound as private although the C++ member is public.
    MORVA_FIELD(logger, managed::FieldAttr::Private);
    MORVA_METHOD(Acquire, managed::kVirtualMethod);
    MORVA_METHOD(CanProcessPath, managed::kVirtualMethod);
    MORVA_METHOD(Clone, managed::kVirtualMethod);
    MORVA_METHOD(PreprocessPaths, managed::kVirtualMethod);
}

MORVA_BIND(GathererWWW) {
    MORVA_FIELD(logger, managed::FieldAttr::Private);
    MORVA_METHOD(Acquire, managed::kVirtualMethod);
    MORVA_METHOD(CanProcessPath, managed::kVirtualMethod);
    MORVA_METHOD(Clone, managed::kVirtualMethod);
    MORVA_METHOD(PreprocessPaths, managed::kVirtualMethod);
}

MORVA_BIND(Utility) {
    MORVA_METHOD(IsValidPath);
    MORVA_METHOD(Instantiate);
    MORVA_METHOD(ResetTransform);
}

}  // namespace Pellings
