// The managed surface that the bridge and reflection reach by name: value-type field layouts,
// Object's overridden members, the dereference pairs and the string conversion of the bodies.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Textures/Texture.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Invoke.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/bindings/ICallString.h"
#include "scripting-api/math/Gradient.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/Object.h"
#include "scripting-api/tests/ScriptingWorld.h"

using MObject = MorvaEngine::Object;

namespace EngineApiSurfaceSuite {

// A null string becomes "<null>", so a failed comparison prints something readable. It also
// differs from "null", the text a dead handle's ToString really returns, so the two cannot be
// confused.
std::string Text(System::String* s) { return s != nullptr ? s->ToUTF8() : std::string("<null>"); }

managed::Class* EngineClass(const char* name) { return managed::GetEngineImage()->FindClass("MorvaEngine", name); }

// Keeps the order of GetFields and leaves static fields out. The tests compare the whole vector,
// so a swapped, missing or extra field fails just as a wrong name does.
std::vector<std::string> InstanceFieldNames(managed::Class* k) {
    std::vector<std::string> names;
    for (const managed::Field* f : k->GetFields())
        if (!f->IsStatic()) names.push_back(f->GetName());
    return names;
}

// For every listed type the names must match in number and order, then the offsets must rise in
// that same order. Renaming or reordering a member in the native struct or in its binding has to
// be matched in this table.
TEST(EngineApiSurfaceTest, ValueTypesNameTheirFieldsInLayoutOrder) {
    scriptingtest::EnsureScriptingWorld();
    struct Case {
        const char* type;
        std::vector<std::string> fields;
    } cases[] = {
        {"Vector2", {"x", "y"}},
        {"Vector3", {"x", "y", "z"}},
        {"Vector4", {"x", "y", "z", "w"}},
        {"Quaternion", {"x", "y", "z", "w"}},
        {"Color", {"r", "g", "b", "a"}},
        {"Color32", {"r", "g", "b", "a"}},
        {"Matrix4x4",
         {"m00", "m10", "m20", "m30", "m01", "m11", "m21", "m31", "m02", "m12", "m22", "m32", "m03", "m13", "m23",
          "m33"}},
        {"Bounds", {"m_Center", "m_Extents"}},
        {"Rect", {"m_XMin", "m_YMin", "m_Width", "m_Height"}},
        {"Ray", {"m_Origin", "m_Direction"}},
        {"Plane", {"m_Normal", "m_Distance"}},
        {"GradientColorKey", {"color", "time"}},
        {"GradientAlphaKey", {"alpha", "time"}},
        {"ReferenceData", {"instanceID", "cachedPtr"}},
    };
    for (const Case& c : cases) {
        managed::Class* k = EngineClass(c.type);
        ASSERT_NE(k, nullptr) << c.type;
        EXPECT_EQ(InstanceFieldNames(k), c.fields) << c.type;
        // Offsets rise with the order: the fields cover the native layout front to back.
        int32_t previous = -1;
        // Starting from -1 lets the first field sit at offset 0. The comparison is strict, so two
        // fields bound to the same offset fail.
        for (const managed::Field* f : k->GetFields()) {
            EXPECT_GT(f->GetOffset(), previous) << c.type << "." << f->GetName();
            previous = f->GetOffset();
        }
    }
}

// The storage is filled with 1 to 16, so no two elements hold the same value and a field bound to
// the wrong slot shows up. Column by column, m10 is slot 1 and holds 2, m03 is slot 12 and holds
// 13, and m12 is slot 9 and holds 10.
TEST(EngineApiSurfaceTest, MatrixElementFieldsReadTheColumnMajorStorage) {
    scriptingtest::EnsureScriptingWorld();
    MorvaEngine::Matrix4x4 m{};
    for (int i = 0; i < 16; ++i) m.m[i] = float(i + 1);
    System::Object* box = managed::Box(m);
    managed::Class* k = EngineClass("Matrix4x4");
    // The off-diagonal entries carry the test: with row and column swapped, m10 would read 5
    // instead of 2. The diagonal ones, m00 and m33, come out the same either way and just pin the
    // two ends of the storage.
    struct Case {
        const char* field;
        int row, column;
    } cases[] = {{"m00", 0, 0}, {"m10", 1, 0}, {"m03", 0, 3}, {"m12", 1, 2}, {"m23", 2, 3}, {"m33", 3, 3}};
    for (const Case& c : cases) {
        const managed::Field* f = k->FindField(c.field);
        ASSERT_NE(f, nullptr) << c.field;
        float value = 0.0f;
        // GetValue writes through an untyped pointer, so the variable must have the field's own
        // type, here float. The start value 0 is not among 1 to 16, so a read that wrote nothing
        // would fail the comparison.
        f->GetValue(box, &value);
        EXPECT_EQ(value, m.get_Item(c.row, c.column)) << c.field;
    }
}

// Reads the handle's reference data through its field names and compares it with the native
// object: the ID must be the one the object reports, and the cached pointer must be the object's
// own address.
TEST(EngineApiSurfaceTest, ReferenceDataFieldsAreTheHandlesInstanceIDAndCachedPointer) {
    scriptingtest::EnsureScriptingWorld();
    Morva::GameObject* go = CreateGameObject("surface", "Transform", nullptr);
    auto* handle = static_cast<MObject*>(GetScriptingWrapper(go));
    managed::Class* k = EngineClass("ReferenceData");
    int32_t id = 0;
    void* cached = nullptr;
    // The reflective read takes an object, so the struct is boxed first. The output variables
    // match the field types, a 32-bit integer for the ID and a plain pointer for the cached
    // address.
    k->FindField("instanceID")->GetValue(managed::Box(handle->m_MorvaRuntimeReferenceData), &id);
    k->FindField("cachedPtr")->GetValue(managed::Box(handle->m_MorvaRuntimeReferenceData), &cached);
    EXPECT_EQ(id, go->GetInstanceID());
    EXPECT_EQ(cached, static_cast<void*>(go));
    DestroyObjectImmediate(go, true);
}

// The overrides are found on MorvaEngine.Object itself and answer by liveness.
TEST(EngineApiSurfaceTest, ObjectOverridesAreReachableByNameAndFollowLiveness) {
    scriptingtest::EnsureScriptingWorld();
    Morva::GameObject* go = CreateGameObject("Player", "Transform", nullptr);
    // This is the handle of the Transform, not of the game object. Its text below therefore joins
    // the game object's name "Player" with the component's class, "MorvaEngine.Transform".
    auto* live = static_cast<MObject*>(GetScriptingWrapper(go->GetTransform()));
    Morva::GameObject* doomed = CreateGameObject("gone", "Transform", nullptr);
    // The handle must be fetched while the native object still exists. It outlives the destruction
    // on the next line, and that leaves a managed handle with no object behind it.
    auto* dead = static_cast<MObject*>(GetScriptingWrapper(doomed));
    DestroyObjectImmediate(doomed, true);

    managed::Class* k = EngineClass("Object");
    // Equals, GetHashCode and ToString also exist on System.Object, so a plain lookup could
    // succeed through the base class. OwnClassOnly makes the test fail unless Object declares them
    // itself. The count -1 leaves the number of parameters open, since the names differ in it.
    for (const char* name : {"Equals", "GetHashCode", "ToString", "CompareBaseObjects", "Internal_InstantiateSingle",
                             "CheckNullArgument", ".ctor"}) {
        EXPECT_NE(managed::FindMethod(k, name, -1, managed::MethodFilter::OwnClassOnly), nullptr) << name;
    }
    // Calls by name, as the bridge does, and expects no managed exception. The flag withArg
    // decides whether an argument is passed, because a null arg alone could not tell "no argument"
    // from "an argument that is null".
    auto invoke = [](System::Object* target, const char* name, System::Object* arg, bool withArg) {
        managed::ArgumentList args;
        if (withArg) args.AddObject(arg);
        System::Exception* ex = nullptr;
        System::Object* result = managed::InvokeByName(target, name, args, &ex);
        EXPECT_EQ(ex, nullptr) << name;
        return result;
    };
    EXPECT_EQ(Text(static_cast<System::String*>(invoke(live, "ToString", nullptr, false))),
              "Player (MorvaEngine.Transform)");
    EXPECT_EQ(Text(static_cast<System::String*>(invoke(dead, "ToString", nullptr, false))), "null");
    // The hash of a dead handle is still its instance ID. Destroying the native object must not
    // change it, or a handle used as a key in a hashed collection could no longer be found there.
    EXPECT_EQ(managed::Unbox<int32_t>(invoke(dead, "GetHashCode", nullptr, false)), dead->GetInstanceID());
    // A dead handle equals null and any non-engine argument; a live one equals neither.
    System::String* text = System::String::New("text");
    // The string is no engine object, so it counts as null in the comparison, and so does the dead
    // handle: the two are equal. The live handle does not count as null, so the same argument
    // gives false on the next line.
    EXPECT_TRUE(managed::Unbox<bool>(invoke(dead, "Equals", text, true)));
    EXPECT_FALSE(managed::Unbox<bool>(invoke(live, "Equals", text, true)));
    // The wrapper is looked up again from the native Transform, so this also checks that handles
    // for one component compare equal.
    EXPECT_TRUE(managed::Unbox<bool>(invoke(live, "Equals", GetScriptingWrapper(go->GetTransform()), true)));

    // The argument order is the object to check, then the message for the exception. The method is
    // invoked without a target, and the 2 in the lookup is its parameter count.
    managed::ArgumentList args;
    args.AddObject(nullptr);
    args.AddObject(System::String::New("The thing you want to instantiate is null."));
    System::Exception* ex = nullptr;
    managed::Invoke(managed::FindMethod(k, "CheckNullArgument", 2), nullptr, args, &ex);
    // The cast gives null both when nothing was thrown and when the exception has another class.
    // ASSERT stops the test in either case, before the message is read through ex.
    ASSERT_NE(dynamic_cast<System::ArgumentException*>(ex), nullptr);
    EXPECT_EQ(Text(ex->get_Message()), "The thing you want to instantiate is null.");
    DestroyObjectImmediate(go, true);
}

// Each pair has a plain conversion, which answers null for a handle of the wrong class, and a
// raising one, which throws instead. The two must agree on which classes they accept.
TEST(EngineApiSurfaceTest, DereferencePairsAcceptOnlyTheirClass) {
    scriptingtest::EnsureScriptingWorld();
    Morva::TextAsset* asset = CreateObject<Morva::TextAsset>();
    Morva::GameObject* go = CreateGameObject("deref pairs", "Transform", nullptr);
    // Handles without a cached pointer, so the class is tested on the way.
    auto handleOf = [](Morva::Object* o) {
        // A fresh handle given nothing but the instance ID. The conversion has to find the native
        // object by that ID and check its class, instead of taking a pointer stored in the handle.
        MObject* h = managed::New<MObject>();
        SetScriptingWrapperInstanceID(h, o->GetInstanceID());
        return static_cast<ScriptingObject*>(h);
    };
    ScriptingObject* assetHandle = handleOf(asset);
    ScriptingObject* goHandle = handleOf(go);
    // The std::function types even out the conversions: plain turns the differing pointer types
    // into Object*, and raising drops the result. A text asset belongs to just one of the listed
    // classes, so the other rows expect null for it.
    struct Case {
        const char* what;
        std::function<Morva::Object*(ScriptingObject*)> plain;
        std::function<void(ScriptingObject*)> raising;
        Morva::Object* expectedForAsset;
    } cases[] = {
        {"TextAsset", [](ScriptingObject* w) { return TextAssetFromScriptingWrapper(w); },
         [](ScriptingObject* w) { ScriptingObjectToTextAssetOrThrow(w); }, asset},
        {"Behaviour", [](ScriptingObject* w) { return BehaviourFromScriptingWrapper(w); },
         [](ScriptingObject* w) { ScriptingObjectToBehaviourOrThrow(w); }, nullptr},
        {"MonoBehaviour", [](ScriptingObject* w) { return MonoBehaviourFromScriptingWrapper(w); },
         [](ScriptingObject* w) { ScriptingObjectToMonoBehaviourOrThrow(w); }, nullptr},
        {"Texture", [](ScriptingObject* w) { return TextureFromScriptingWrapper(w); },
         [](ScriptingObject* w) { ScriptingObjectToTextureOrThrow(w); }, nullptr},
        {"AssetBundle", [](ScriptingObject* w) { return AssetBundleFromScriptingWrapper(w); },
         [](ScriptingObject* w) { ScriptingObjectToAssetBundleOrThrow(w); }, nullptr},
    };
    // A game object is none of the five classes, so one handle serves as the wrong argument for
    // every row. Null must pass through the plain form quietly.
    for (const Case& c : cases) {
        EXPECT_EQ(c.plain(assetHandle), c.expectedForAsset) << c.what;
        EXPECT_EQ(c.plain(goHandle), nullptr) << c.what;
        EXPECT_EQ(c.plain(nullptr), nullptr) << c.what;
        System::Exception* ex = managed::CatchManaged([&] { c.raising(goHandle); });
        ASSERT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr) << c.what;
        // The raising form reports a wrong class as a null reference with an empty message, so the
        // text gives script code no hint about the class.
        EXPECT_EQ(Text(ex->get_Message()), "") << c.what;
    }
    // The accepting side of the raising form: with a handle of the right class nothing is thrown.
    EXPECT_EQ(managed::CatchManaged([&] { ScriptingObjectToTextAssetOrThrow(assetHandle); }), nullptr);
    DestroyObjectImmediate(go, true);
    DestroySingleObject(asset);
}

// Both conversions turn null into an empty string, so a body that treats a missing argument
// differently from an empty one has to ask IsNull before it converts.
TEST(EngineApiSurfaceTest, BodyStringsTellNullFromEmptyOnlyThroughIsNull) {
    System::String* empty = System::String::New("");
    // The escapes are UTF-8 sequences of two and four bytes. The four-byte one lies beyond the
    // 16-bit range and needs a surrogate pair in a UTF-16 string, so the round trip fails if the
    // halves are converted one by one.
    System::String* text = System::String::New("h\xC3\xA9llo \xF0\x9F\x99\x82");
    EXPECT_TRUE(ICallString::IsNull(nullptr));
    EXPECT_FALSE(ICallString::IsNull(empty));
    EXPECT_EQ(ICallString::ToUTF8(nullptr), "");
    EXPECT_EQ(ICallString::ToUTF8(empty), "");
    EXPECT_EQ(ICallString::ToUTF8(text), "h\xC3\xA9llo \xF0\x9F\x99\x82");
    EXPECT_EQ(ICallString::AsStdString(text), ICallString::ToUTF8(text));
    EXPECT_EQ(ICallString::AsStdString(nullptr), "");
}

TEST(EngineApiSurfaceTest, RpcIsAnAttributeWithOnlyAConstructor) {
    scriptingtest::EnsureScriptingWorld();
    managed::Class* k = EngineClass("RPC");
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->IsSubclassOf(managed::ClassOf<System::Attribute>()));
    EXPECT_TRUE(InstanceFieldNames(k).empty());
    std::vector<const managed::Method*> methods;
    // OwnClassOnly leaves out what the class inherits from Attribute; without it the count of one
    // below would not hold. The size is asserted first because the next line indexes the list.
    managed::CollectMethods(k, methods, managed::MethodFilter::OwnClassOnly);
    ASSERT_EQ(methods.size(), 1u);
    EXPECT_EQ(methods[0]->GetName(), ".ctor");
}

}  // namespace EngineApiSurfaceSuite

namespace EngineApiSurfaceSuite {
TEST(EngineApiSurfaceTest, PlaneFieldsStoreAsGivenAndTheThreeChannelColourIsOpaque) {
    MorvaEngine::Plane plane = MorvaEngine::Plane::FromNormalAndDistance(MorvaEngine::Vector3{0, 2, 0}, 1.0f);
    EXPECT_EQ(plane.get_normal().y, 1.0f);  // the constructor normalises
    // A length other than 1 is used on purpose in both steps: {0, 2, 0} comes out of the factory
    // as y = 1, while {0, 3, 0} stays as it is. Code that sets a normal this way must pass a unit
    // vector if it relies on one.
    plane.set_normal(MorvaEngine::Vector3{0, 3, 0});
    plane.set_distance(-6.0f);
    EXPECT_EQ(plane.get_normal().y, 3.0f);  // the setter does not
    EXPECT_EQ(plane.get_distance(), -6.0f);
    // The overload without alpha fills in 1. The channel values are exact in binary, so they can
    // be compared without a tolerance.
    MorvaEngine::Color c = MorvaEngine::Color::Make(0.25f, 0.5f, 0.75f);
    EXPECT_EQ(c.a, 1.0f);
    EXPECT_EQ(c.b, 0.75f);
}
}  // namespace EngineApiSurfaceSuite

namespace EngineApiSurfaceSuite {
// Only methods whose body is an internal call carry the mark; their managed wrappers do not.
TEST(EngineApiSurfaceTest, InternalCallMethodsCarryTheWrapperlessMark) {
    scriptingtest::EnsureScriptingWorld();
    managed::Class* mark = EngineClass("WrapperlessIcall");
    ASSERT_NE(mark, nullptr);
    for (const char* name : {"WrapperlessIcall", "WritableAttribute", "AssemblyIsEditorAssembly"})
        EXPECT_TRUE(EngineClass(name)->IsSubclassOf(managed::ClassOf<System::Attribute>())) << name;
    // The parameter count is part of the case because overloads differ in the mark: Destroy with 2
    // parameters is the internal call, while Destroy with 1 is a managed wrapper. RandomRangeInt
    // and RandomRange show the same split under two names.
    struct Case {
        const char* type;
        const char* method;
        int params;
        bool marked;
    } cases[] = {
        {"Object", "ToString", 0, true},          {"Object", "Destroy", 2, true},
        {"Object", "Destroy", 1, false},          {"Object", "DestroyImmediate", 2, true},
        {"Object", "FindObjectsOfType", 1, true}, {"Object", "FindObjectOfType", 1, false},
        {"Object", "Instantiate", 1, false},      {"Object", "DontDestroyOnLoad", 1, true},
        {"Gradient", "Evaluate", 1, true},        {"Gradient", "Init", 0, true},
        {"Random", "get_value", 0, true},         {"Random", "RandomRangeInt", 2, true},
        {"Random", "RandomRange", 2, false},
    };
    for (const Case& c : cases) {
        // The search stays in the named class, so Object.ToString cannot be answered by the method
        // of the same name on System.Object, which would make the check of the mark meaningless.
        const managed::Method* m =
            managed::FindMethod(EngineClass(c.type), c.method, c.params, managed::MethodFilter::OwnClassOnly);
        ASSERT_NE(m, nullptr) << c.type << "." << c.method;
        EXPECT_EQ(m->HasAttribute(mark), c.marked) << c.type << "." << c.method << "/" << c.params;
    }
}
}  // namespace EngineApiSurfaceSuite

namespace EngineApiSurfaceSuite {
// Reflection reads and writes value-type properties on a box, and finds the formatted texts.
TEST(EngineApiSurfaceTest, ValueTypePropertiesAndFormattedTextsAreReachableByName) {
    scriptingtest::EnsureScriptingWorld();
    using namespace MorvaEngine;
    // Reads a member by name and expects it to be found without an exception. The value comes back
    // boxed, so the caller must unbox it as the property's exact type.
    auto get = [](System::Object* box, const char* name) {
        System::Object* value = nullptr;
        System::Exception* ex = nullptr;
        EXPECT_TRUE(managed::GetMemberByName(box, name, &value, &ex)) << name;
        EXPECT_EQ(ex, nullptr) << name;
        return value;
    };
    // The four values are left, top, width and height. So xMax is 1 + 3 = 4, and the centre's y is
    // 2 + 4 / 2 = 4.
    System::Object* rect = managed::Box(Rect{1, 2, 3, 4});
    EXPECT_EQ(managed::Unbox<float>(get(rect, "xMax")), 4.0f);
    EXPECT_EQ(managed::Unbox<Vector2>(get(rect, "center")).y, 4.0f);
    System::Exception* ex = nullptr;
    // The setter must change the value inside this box, since the same box is unboxed next. Moving
    // xMin from 1 to 0 keeps xMax at 4, so the width grows from 3 to 4.
    ASSERT_TRUE(managed::SetMemberByName(rect, "xMin", managed::Box(0.0f), &ex));
    EXPECT_TRUE((managed::Unbox<Rect>(rect) == Rect{0, 2, 4, 4}));  // the right edge stays

    // Make takes centre and full size, while the struct stores half sizes. Writing size 4 must
    // give extents of 2, hence max.x = 0 + 2 = 2; before the write it was 1.
    System::Object* bounds = managed::Box(Bounds::Make(Vector3{0, 0, 0}, Vector3{2, 2, 2}));
    ASSERT_TRUE(managed::SetMemberByName(bounds, "size", managed::Box(Vector3{4, 4, 4}), &ex));
    EXPECT_EQ(managed::Unbox<Vector3>(get(bounds, "max")).x, 2.0f);
    EXPECT_EQ(managed::Unbox<float>(get(managed::Box(Vector3{3, 4, 0}), "magnitude")), 5.0f);
    EXPECT_EQ(managed::Unbox<Vector3>(get(managed::Box(Plane{Vector3{0, 1, 0}, -6}), "normal")).y, 1.0f);

    // Bounds hands the format on to both of its vectors, so "F2" shows two decimals in each. The
    // text prints extents, not the size passed to Make.
    struct Case {
        System::Object* box;
        const char* expected;
    } cases[] = {
        {managed::Box(Vector3{1.25f, 2, 3}), "(1.25, 2.00, 3.00)"},
        {managed::Box(Bounds::Make(Vector3{1, 0, 0}, Vector3{0, 0, 0})),
         "Center: (1.00, 0.00, 0.00), Extents: (0.00, 0.00, 0.00)"},
    };
    for (const Case& c : cases) {
        managed::ArgumentList args;
        args.AddObject(System::String::New("F2"));
        // The single string argument selects the ToString overload that takes a format; with an
        // empty list the call would go to the one without parameters.
        System::Object* text = managed::InvokeByName(c.box, "ToString", args, &ex);
        EXPECT_EQ(ex, nullptr);
        EXPECT_EQ(Text(static_cast<System::String*>(text)), c.expected);
    }
}
}  // namespace EngineApiSurfaceSuite
