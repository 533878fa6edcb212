/*
 * Checks the rules for adding script components to a game object by running the engine's script
 * hooks against a small fake of the managed side. Constant FakeClass values describe the classes,
 * a FakeBridge holds the records and the bindings of components to classes, and MakeHooks turns
 * both into the table of hooks the engine calls. The fixture installs the table and a stub factory
 * for class 114 before a test and takes both away afterwards. The tests add components by name,
 * class ID or managed type and compare the results, the refusal texts and the log.
 */
#include <map>

#include "Runtime/Core/SceneGraph/ScriptComponentHooks.h"
#include "Runtime/Core/SceneGraph/tests/SceneGraphTestSupport.h"

namespace scenetest {
namespace {

// A stand-in for the managed side: classes with a name, namespace and base; script records are game
// objects named after their script (anything with a name serves).
struct FakeClass {
    const char* name;
    const char* nameSpace;
    // Followed upwards by isSubclassOf until null, starting with the class itself, so a class
    // counts as its own subclass.
    const FakeClass* base;
    const FakeClass* single;  // the class allowing one instance, or null
    std::vector<const FakeClass*> required;
};

const FakeClass kMoveBase{"MoveBase", "", nullptr, nullptr, {}};
// PlayerMove and EnemyMove both name MoveBase as their single-instance class, so one blocks the
// other although neither derives from the other. MoveBase names none and has no such limit itself.
const FakeClass kPlayerMove{"PlayerMove", "", &kMoveBase, &kMoveBase, {}};
const FakeClass kEnemyMove{"EnemyMove", "", &kMoveBase, &kMoveBase, {}};
const FakeClass kLightClass{"Light", "MorvaEngine", nullptr, nullptr, {}};
const FakeClass kLamp{"Lamp", "", nullptr, nullptr, {&kLightClass}};
const FakeClass kBroken{"Broken", "", nullptr, nullptr, {}};

struct FakeBridge {
    // Light has no entry here; it is reached as engine class 108 through getClassForClassID
    // instead.
    std::map<const FakeClass*, Morva::Object*> records;
    std::map<Morva::Object*, int> loadStates;
    std::map<Morva::Object*, const FakeClass*> recordClasses;
    std::map<Component*, const FakeClass*> bound;
    Morva::Object* editorScript = nullptr;
};
// The hook lambdas capture nothing, so they reach the current test's bridge through this pointer.
// They dereference it unchecked: it must be set before a hook runs and stay set until the hooks
// are removed.
FakeBridge* g_Bridge = nullptr;

const FakeClass* AsClass(ScriptingClassPtr klass) { return static_cast<const FakeClass*>(klass); }
ScriptingClassPtr AsPtr(const FakeClass* klass) { return const_cast<FakeClass*>(klass); }

ScriptComponentHooks MakeHooks() {
    ScriptComponentHooks hooks{};
    hooks.getScriptClass = [](Component* c) -> ScriptingClassPtr {
        auto it = g_Bridge->bound.find(c);
        return it != g_Bridge->bound.end() ? AsPtr(it->second) : nullptr;
    };
    hooks.getScriptClassName = [](Component* c) -> std::string {
        auto it = g_Bridge->bound.find(c);
        return it != g_Bridge->bound.end() ? it->second->name : "";
    };
    hooks.bindScript = [](Component* c, Morva::Object*, ScriptingClassPtr klass) {
        g_Bridge->bound[c] = AsClass(klass);
    };
    hooks.findScriptForClass = [](ScriptingClassPtr klass) -> Morva::Object* {
        auto it = g_Bridge->records.find(AsClass(klass));
        return it != g_Bridge->records.end() ? it->second : nullptr;
    };
    hooks.findScriptByClassName = [](const char* name) -> Morva::Object* {
        for (auto& entry : g_Bridge->records)
            if (std::string(entry.first->name) == name) return entry.second;
        return nullptr;
    };
    // For a record the map does not know, operator[] adds a null class and that null is returned.
    // getScriptRecordClassName dereferences the entry, so it needs a known record.
    hooks.getScriptRecordClass = [](Morva::Object* record) { return AsPtr(g_Bridge->recordClasses[record]); };
    hooks.getScriptLoadState = [](Morva::Object* record) { return g_Bridge->loadStates[record]; };
    hooks.isEditorScript = [](Morva::Object* record) { return record == g_Bridge->editorScript; };
    hooks.getScriptRecordClassName = [](Morva::Object* record) -> std::string {
        return g_Bridge->recordClasses[record]->name;
    };
    hooks.isSubclassOf = [](ScriptingClassPtr klass, ScriptingClassPtr base) {
        for (const FakeClass* c = AsClass(klass); c != nullptr; c = c->base)
            if (c == AsClass(base)) return true;
        return false;
    };
    hooks.getClassName = [](ScriptingClassPtr klass) -> std::string { return AsClass(klass)->name; };
    hooks.getClassNamespace = [](ScriptingClassPtr klass) -> std::string { return AsClass(klass)->nameSpace; };
    hooks.getClassForClassID = [](int classID) -> ScriptingClassPtr {
        return classID == 108 ? AsPtr(&kLightClass) : nullptr;
    };
    hooks.getParentTypeDisallowingMultipleInclusion = [](ScriptingClassPtr klass) {
        return AsPtr(AsClass(klass)->single);
    };
    hooks.getRequiredComponents = [](ScriptingClassPtr klass, std::vector<ScriptingClassPtr>& out) {
        for (const FakeClass* r : AsClass(klass)->required) out.push_back(AsPtr(r));
    };
    hooks.getClassFromSystemType = [](void* type) { return static_cast<ScriptingClassPtr>(type); };
    hooks.getScriptComponentBaseClass = []() { return AsPtr(&kMoveBase); };
    hooks.createScriptForClass = [](ScriptingClassPtr) -> Morva::Object* { return nullptr; };
    // The wrapper is the object's own address, which lets a test cast the returned pointer back to
    // the component and look it up in the bindings.
    hooks.getScriptingWrapper = [](Morva::Object* object) -> void* { return object; };
    return hooks;
}

class ScriptComponentRulesTest : public SceneGraphTest {
  protected:
    // Swaps the factory of class 114 for a stub, remembering the old one, and makes a game object
    // as the record of each script class, with load state 0, which lets it be added. g_Bridge is
    // set before the hooks go in because they read it.
    void SetUp() override {
        SceneGraphTest::SetUp();
        RTTI* record = FindClassRecord(114);
        m_SavedFactory = record->factory;
        record->factory = &ProduceObject<StubComponent<114>>;
        g_Bridge = &m_Bridge;
        for (const FakeClass* klass : {&kMoveBase, &kPlayerMove, &kEnemyMove, &kLamp, &kBroken}) {
            GameObject* record = Make(klass->name);
            m_Bridge.records[klass] = record;
            m_Bridge.recordClasses[record] = klass;
            m_Bridge.loadStates[record] = 0;
        }
        SetScriptComponentHooks(MakeHooks());
    }
    // The scene is torn down first, while the hooks and the bridge still answer. Then the hooks
    // go, the saved factory is put back for later tests, and g_Bridge is cleared last.
    void TearDown() override {
        SceneGraphTest::TearDown();
        SetScriptComponentHooks(ScriptComponentHooks{});
        FindClassRecord(114)->factory = m_SavedFactory;
        g_Bridge = nullptr;
    }
    Morva::Object* Record(const FakeClass& klass) { return m_Bridge.records[&klass]; }
    FakeBridge m_Bridge;
    ObjectFactoryFunction m_SavedFactory = nullptr;
};

TEST_F(ScriptComponentRulesTest, LoadStatesRefuseTheScriptWithTheirTexts) {
    struct Case {
        int state;
        bool editor;
        const char* error;
    } cases[] = {
        {-3, false,
         "Can't add script behaviour Broken. The scripts file name does not match the name of the class "
         "defined in the script!"},
        {-2, true,
         "Can't add script behaviour Broken because it is an editor script. To attach a script it needs to "
         "be outside the 'Editor' folder."},
        {-5, false, "Can't add script behaviour Broken. The script can't be an interface!"},
        {-4, false, "Can't add script behaviour Broken. The script class can't be abstract!"},
        {-1, false,
         "Script Broken has not finished compilation yet. Please wait until compilation of the script has "
         "finished and try again."},
        {-6, false, "Can't add script behaviour Broken. Generic MonoBehaviours are not supported!"},
        {7, false, "Can't add script behaviour Broken. The script needs to derive from MonoBehaviour!"},
    };
    // One object serves all cases: its count staying at 1, the Transform alone, shows that no
    // refusal leaves a component behind.
    GameObject* go = Make("G");
    for (const Case& c : cases) {
        m_Bridge.loadStates[Record(kBroken)] = c.state;
        m_Bridge.editorScript = c.editor ? Record(kBroken) : nullptr;
        std::string error;
        EXPECT_EQ(AddComponentByName(*go, "Broken", &error), nullptr) << c.state;
        EXPECT_EQ(error, c.error) << c.state;
        EXPECT_EQ(go->GetComponentCount(), 1) << c.state;
    }
}

// G ends with Transform, PlayerMove, Light and Lamp at indices 0 to 3, which the index checks near
// the end count on, so the refused moves in between must not take a place.
TEST_F(ScriptComponentRulesTest, SingleInstanceScriptsRequiredComponentsAndNames) {
    GameObject* go = Make("G");
    std::string error;
    Component* move = AddComponentWithChecks(*go, 114, AsPtr(&kPlayerMove), &error);
    ASSERT_NE(move, nullptr) << error;
    EXPECT_EQ(GetComponentDisplayName(move), "PlayerMove (Script)");
    EXPECT_EQ(FormatObjectDescription(move), "G (PlayerMove)");

    EXPECT_EQ(AddComponentWithChecks(*go, 114, AsPtr(&kPlayerMove), &error), nullptr);
    EXPECT_EQ(error,
              "Can't add 'PlayerMove' to G because a 'PlayerMove' is already added to the game object!"
              "\nA GameObject can only contain one 'MoveBase' component");
    // There is no other EnemyMove on G, but the single-instance class is MoveBase and the
    // PlayerMove already there derives from it.
    EXPECT_EQ(AddComponentWithChecks(*go, 114, AsPtr(&kEnemyMove), &error), nullptr);
    EXPECT_EQ(error,
              "Can't add 'EnemyMove' to G because a 'PlayerMove' is already added to the game object!"
              "\nA GameObject can only contain one 'MoveBase' component");

    GameObject* other = Make("H");
    // The refusal on H has one line instead of two: the component in the way is a MoveBase itself,
    // so the sentence naming that class as the limit is not added.
    ASSERT_NE(AddComponentWithChecks(*other, 114, AsPtr(&kMoveBase), &error), nullptr);
    EXPECT_EQ(AddComponentWithChecks(*other, 114, AsPtr(&kPlayerMove), &error), nullptr);
    EXPECT_EQ(error, "Can't add 'PlayerMove' to H because a 'MoveBase' is already added to the game object!");

    // A script that requires an engine component gets it first; a second copy may be removed.
    error.clear();
    Component* lamp = AddComponentByName(*go, "Lamp", &error);
    ASSERT_NE(lamp, nullptr) << error;
    EXPECT_EQ(go->GetComponentClassIDAtIndex(2), 108);
    EXPECT_EQ(go->GetComponentAtIndex(3), lamp);
    std::string text;
    EXPECT_TRUE(CanRemoveComponent(lamp, text));
}

TEST_F(ScriptComponentRulesTest, AddingByManagedTypeReturnsTheWrapperOrLogsTheRefusal) {
    CapturedLog log;
    GameObject* go = Make("G");
    // A null type gives null without a message; the check for an empty log further down covers
    // this call too.
    EXPECT_EQ(Morva::AddComponentFromScriptType(go, nullptr), nullptr);
    void* added = Morva::AddComponentFromScriptType(go, AsPtr(&kPlayerMove));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(m_Bridge.bound[static_cast<Component*>(added)], &kPlayerMove);
    void* light = Morva::AddComponentFromScriptType(go, AsPtr(&kLightClass));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(static_cast<Component*>(light)->GetCachedClassID(), 108);
    EXPECT_TRUE(log.messages.empty());
    // The fake gives Light no single-instance class, so this refusal does not come from the script
    // rule. There is no error string to fill here, and the text goes to the log.
    EXPECT_EQ(Morva::AddComponentFromScriptType(go, AsPtr(&kLightClass)), nullptr);
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.modes[0], 0x4);
    EXPECT_EQ(log.messages[0],
              "Can't add component 'Light' to G because such a component is already added to the game object!");
}

}  // namespace
}  // namespace scenetest
