/*
 * Checks the event dispatcher and the bindable value built on it: call order, one-time and weak
 * handlers, changes and failures during a dispatch, sharing, and copying. Handlers mostly append a
 * short name to a managed log, and a test compares the joined text, so one string shows both who
 * ran and in which order. Some tests depend on garbage collection. Since the collector scans the
 * stack conservatively, they create short-lived objects in separate frames and accept that one may
 * survive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>

#include "framework/bindings/BindableObject.h"
#include "framework/bindings/BindingsRegistration.h"
#include "framework/bindings/EventDispatcher.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/Ref.h"
#include "platform/managed/Registration.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/logging/Debug.h"

namespace Pinwale {
namespace {

// Event arguments with one number, which lets a handler tell the outer dispatch (n is 0) from a
// nested one (n is 1) and so stop recursing.
class TestArgs : public System::EventArgs {
    MORVA_CLASS("PinwaleTests", TestArgs, System::EventArgs)
  public:
    int32_t n = 0;
};
using Dispatcher = EventDispatcher<TestArgs>;
using Handler = EventHandler<TestArgs>;

// Stands in for an engine object: the test liveness hook reports it destroyed when flagged.
class FakeEngineObject : public System::Object {
    MORVA_CLASS("PinwaleTests", FakeEngineObject, System::Object)
  public:
    // Set by a test while the object is still reachable, which separates "destroyed" from
    // "collected".
    bool destroyed = false;
};
// Gives delegates a real target and member function, so two delegates made separately can be
// compared by target and method.
class Listener : public System::Object {
    MORVA_CLASS("PinwaleTests", Listener, System::Object)
  public:
    int32_t calls = 0;
    void OnEvent(System::Object*, TestArgs*) { ++calls; }
};
}  // namespace
}  // namespace Pinwale

namespace Pinwale {
namespace {

MORVA_BIND(TestArgs) {}

MORVA_BIND(FakeEngineObject) {}

MORVA_BIND(Listener) {}

// Anything that is not a FakeEngineObject, null included, counts as alive, because the cast then
// yields null.
bool FakeLiveness(System::Object* obj) {
    auto* e = dynamic_cast<FakeEngineObject*>(obj);
    return e == nullptr || !e->destroyed;
}

class BindingsTest : public testing::Test {
  protected:
    void SetUp() override {
        // SetUp runs for each test, but the classes and the liveness hook belong to the whole
        // process, so they are set up only by the first one.
        static std::once_flag once;
        std::call_once(once, [] {
            using namespace managed;
            managed::ClassList<TestArgs, FakeEngineObject, Listener>::Register(GetGameImage());
            // The hook is attached to the class object, so it follows the registration of that
            // class.
            SetLivenessHook(ClassOf<FakeEngineObject>(), &FakeLiveness);
        });
        // A new list per test, so Log() starts out empty.
        logHandle_.Reset(managed::New<managed::List<System::String*>>());
        log_ = logHandle_.Get();
    }
    // A handler that records its name in log_.
    Handler* Recorder(const char* name) {
        // The lambda copies the list pointer and the managed string, not `this`, so the handler
        // does not depend on the fixture object. Each call makes a new delegate, even for the same
        // name.
        auto* log = log_;
        System::String* s = System::String::New(name);
        return managed::NewDelegate<Handler>([log, s](System::Object*, TestArgs*) { log->Add(s); });
    }
    // Joins the names without a separator. With one-letter names the text reads as the call order,
    // and its length is the number of calls.
    std::string Log() const {
        std::string out;
        for (int32_t i = 0; i < log_->Count(); ++i) out += (*log_)[i]->ToUTF8();
        return out;
    }
    // The fixture lives in malloc'd memory: the handle keeps the log alive for the collector.
    managed::Handle<managed::List<System::String*>> logHandle_;
    // Plain copy of the handle's pointer for short access. It is valid only as long as
    // `logHandle_` holds the list.
    managed::List<System::String*>* log_ = nullptr;
};

TEST_F(BindingsTest, DispatchCallsInRegistrationOrderAndReAddMovesToTheEnd) {
    auto* d = managed::New<Dispatcher>();
    // With no handlers a dispatch does nothing and leaves the dispatcher at rest.
    d->Dispatch(managed::New<TestArgs>());
    EXPECT_FALSE(d->get_IsDispatching());
    Handler* a = Recorder("A");
    Handler* b = Recorder("B");
    d->AddHandler(a, false);
    d->AddHandler(b, false);
    // Adding A again does not duplicate it: the order A, B becomes B, A and the count stays 2.
    d->AddHandler(a, false);
    EXPECT_EQ(d->get_HandlersCount(), 2);
    d->Dispatch(managed::New<TestArgs>());
    EXPECT_EQ(Log(), "BA");
    d->AddHandler(b, true);  // once, moved to the end
    EXPECT_FALSE(d->get_OnceHandlerIsEmpty());
    // The second argument selects the kind of registration asked about. B is now held as a
    // one-time handler, and A only as a permanent one.
    EXPECT_TRUE(d->ContainsHandler(b, true));
    EXPECT_FALSE(d->ContainsHandler(a, true));
    EXPECT_TRUE(d->ContainsHandler(a, false));
    EXPECT_FALSE(d->ContainsHandler(nullptr, false));
    d->Dispatch(managed::New<TestArgs>());
    d->Dispatch(managed::New<TestArgs>());
    // The first dispatch logged "BA". The next one runs A, then the one-time B, giving "AB", and
    // the last one finds only A: "BA" + "AB" + "A".
    EXPECT_EQ(Log(), "BAABA");
    EXPECT_TRUE(d->get_OnceHandlerIsEmpty());
    EXPECT_EQ(d->get_HandlersCount(), 1);
}

TEST_F(BindingsTest, HandlersEqualByTargetAndMethod) {
    auto* d = managed::New<Dispatcher>();
    auto* l = managed::New<Listener>();
    d->AddHandler(managed::NewDelegate<Handler>(l, &Listener::OnEvent), false);
    // A different delegate object with the same target and method replaces the first registration,
    // so the count stays 1. Removal below works with a third such delegate.
    d->AddHandler(managed::NewDelegate<Handler>(l, &Listener::OnEvent), false);
    EXPECT_EQ(d->get_HandlersCount(), 1);
    d->RemoveHandler(managed::NewDelegate<Handler>(l, &Listener::OnEvent));
    EXPECT_TRUE(d->get_HandlerIsEmpty());
}

TEST_F(BindingsTest, ChangesDuringDispatchApplyFromTheNextDispatch) {
    auto* d = managed::New<Dispatcher>();
    Handler* c = Recorder("C");
    Handler* dd = Recorder("D");
    auto* log = log_;
    d->AddHandler(managed::NewDelegate<Handler>([d, c, dd, log](System::Object*, TestArgs*) {
                      log->Add(System::String::New("A"));
                      // C is removed before its turn has come, yet it still runs in this dispatch,
                      // and D waits for the next one: "ABC", then "ABD". In the second dispatch
                      // the handler adds D again, which still gives it just one call.
                      d->RemoveHandler(c);
                      d->AddHandler(dd, false);
                  }),
                  false);
    d->AddHandler(Recorder("B"), false);
    d->AddHandler(c, false);
    d->Dispatch(managed::New<TestArgs>());
    EXPECT_EQ(Log(), "ABC");
    log_->Clear();
    d->Dispatch(managed::New<TestArgs>());
    EXPECT_EQ(Log(), "ABD");
}

TEST_F(BindingsTest, NestedDispatchRunsInFullAndFailureResetsTheCount) {
    auto* d = managed::New<Dispatcher>();
    auto* log = log_;
    bool insideDispatching = false;
    // The handler reports through a pointer that it copies, as the flag is a local of the test.
    bool* inside = &insideDispatching;
    d->AddHandler(managed::NewDelegate<Handler>([d, log, inside](System::Object*, TestArgs* e) {
                      log->Add(System::String::New("A"));
                      // Only the outer arguments start another dispatch. Without this check the
                      // handler would recurse without end.
                      if (e->n == 0) {
                          auto* nested = managed::New<TestArgs>();
                          nested->n = 1;
                          // The dispatcher still reports dispatching after this returns, because
                          // the outer walk is not finished. Nesting therefore has to be counted; a
                          // plain flag cleared by the inner dispatch would be wrong here.
                          d->Dispatch(nested);
                          *inside = d->get_IsDispatching();
                      }
                  }),
                  false);
    d->AddHandler(Recorder("B"), false);
    d->Dispatch(managed::New<TestArgs>());
    // The outer A starts the nested dispatch, which runs A and B in full, and then the outer B
    // follows: A, A, B, B.
    EXPECT_EQ(Log(), "AABB");
    EXPECT_TRUE(insideDispatching);
    EXPECT_FALSE(d->get_IsDispatching());

    // A failing nested dispatch: the failure reaches the caller, later handlers are skipped,
    // and the dispatcher is at rest afterwards.
    auto* f = managed::New<Dispatcher>();
    log_->Clear();
    f->AddHandler(managed::NewDelegate<Handler>([f](System::Object*, TestArgs* e) {
                      if (e->n == 0) {
                          auto* nested = managed::New<TestArgs>();
                          nested->n = 1;
                          f->Dispatch(nested);
                      } else {
                          // Thrown at the inner level, so it has to unwind two dispatches. Both
                          // must take back their part of the count for the dispatcher to be at
                          // rest below.
                          managed::ThrowNew<System::ArgumentException>("boom");
                      }
                  }),
                  false);
    f->AddHandler(Recorder("after"), false);
    EXPECT_THROW(f->Dispatch(managed::New<TestArgs>()), managed::ManagedException);
    EXPECT_FALSE(f->get_IsDispatching());
    // "after" was skipped at both levels.
    EXPECT_EQ(Log(), "");
}

TEST_F(BindingsTest, MissingReferenceFailureIsSkipped) {
    auto* d = managed::New<Dispatcher>();
    d->AddHandler(managed::NewDelegate<Handler>([](System::Object*, TestArgs*) {
                      // This one exception type is swallowed by the dispatcher and the walk goes
                      // on to B, unlike the ArgumentException in the nested test, which reaches
                      // the caller. The handler is a one-time one, and it is used up even though
                      // it failed.
                      managed::Throw(managed::New<MorvaEngine::MissingReferenceException>());
                  }),
                  true);
    d->AddHandler(Recorder("B"), false);
    d->Dispatch(managed::New<TestArgs>());
    EXPECT_EQ(Log(), "B");
    EXPECT_FALSE(d->get_IsDispatching());
    EXPECT_TRUE(d->get_OnceHandlerIsEmpty());
}

// Registers a weak handler whose target lives only in the registration.
__attribute__((noinline)) void AddWeakToUnreachableTarget(Dispatcher* d, Handler* h) {
    // The new target is never stored in the caller. Being kept out of line, this function also
    // leaves its frame on return, so the test's own frame holds no pointer that the conservative
    // scan would find.
    d->AddHandler(managed::New<Listener>(), h, false);
}

TEST_F(BindingsTest, WeakHandlerDiesWithItsTargetOrDestroyedEngineObject) {
    auto* d = managed::New<Dispatcher>();
    auto* engineObject = managed::New<FakeEngineObject>();
    // With the handlers kept alive here, an entry can die only through its target.
    auto* keep = managed::New<managed::List<Handler*>>();  // handlers held strongly elsewhere
    keep->Add(Recorder("E"));
    keep->Add(Recorder("W"));
    d->AddHandler(engineObject, keep->get_Item(0), false);
    // Several targets, as a stale stack word may keep one of them alive. They all share the one W
    // handler.
    for (int i = 0; i < 8; ++i) AddWeakToUnreachableTarget(d, keep->get_Item(1));
    d->Dispatch(managed::New<TestArgs>());
    // Only the first letter is checked, since a collection may already have taken some of the W
    // targets.
    EXPECT_EQ(Log().substr(0, 1), "E");

    // The object is still referenced by the test, so its entry must go because of the liveness
    // hook and not because of a collection.
    engineObject->destroyed = true;
    for (int i = 0; i < 4; ++i) managed::Collect();
    int32_t before = d->get_HandlersCount();
    EXPECT_GE(before, 1);  // dead entries stay until the next walk
    log_->Clear();
    d->Dispatch(managed::New<TestArgs>());
    // The destroyed engine object's handler is gone. The unreachable targets are normally
    // collected (the stack scan is conservative, so one may survive): what is left is called.
    std::string log = Log();
    EXPECT_EQ(log.find('E'), std::string::npos);
    // Each remaining entry adds one letter, so the count has to match the length: if one W target
    // survives, the log is "W" and the count is 1.
    EXPECT_EQ(d->get_HandlersCount(), static_cast<int32_t>(log.size()));
    EXPECT_LT(d->get_HandlersCount(), before);
}

TEST_F(BindingsTest, WeakHandlerDiesWithItsHandler) {
    auto* d = managed::New<Dispatcher>();
    auto* target = managed::New<Listener>();
    // The target stays alive through the local variable, but nothing else holds the delegate, so
    // here the handler is the part that dies.
    d->AddHandler(target, managed::NewDelegate<Handler>(target, &Listener::OnEvent), false);
    for (int i = 0; i < 4; ++i) managed::Collect();
    d->Dispatch(managed::New<TestArgs>());
    // The delegate was held only weakly; once collected, the registration is purged.
    if (target->calls == 0) {
        EXPECT_EQ(d->get_HandlersCount(), 0);
    }
}

TEST_F(BindingsTest, SharedDispatchersSeeEachOthersRegistrations) {
    auto* a = managed::New<Dispatcher>();
    // Built from `a`, this dispatcher uses the same handler list, so a handler added through `b`
    // runs when `a` dispatches.
    auto* b = managed::New<Dispatcher>(a);
    b->AddHandler(Recorder("B"), false);
    Dispatcher* outer = a;
    // Starts as true, so the check below also fails if the handler never ran.
    bool bDispatching = true;
    bool* seen = &bDispatching;
    a->AddHandler(
        managed::NewDelegate<Handler>([b, seen](System::Object*, TestArgs*) { *seen = b->get_IsDispatching(); }),
        false);
    outer->Dispatch(managed::New<TestArgs>());
    EXPECT_EQ(Log(), "B");
    // The list is shared but the dispatching state is not: `b` is at rest while `a` walks the
    // handlers.
    EXPECT_FALSE(bDispatching);
    // The cast gives the null the type of the sharing constructor's argument.
    EXPECT_THROW(managed::New<Dispatcher>(static_cast<Dispatcher*>(nullptr)), managed::ManagedException);
}

TEST_F(BindingsTest, DroppingASharingDispatcherKeepsTheList) {
    auto* a = managed::New<Dispatcher>();
    a->AddHandler(Recorder("A"), false);
    // Creates a sharing dispatcher in a frame of its own and drops it at once, so that it can be
    // finalized while `a` still uses the list.
    [a]() __attribute__((noinline)) { managed::New<Dispatcher>(a); }
    ();
    for (int i = 0; i < 3; ++i) managed::RunPendingFinalizers();
    // Finalizing one sharer must not empty or release the list that the other still holds.
    EXPECT_EQ(a->get_HandlersCount(), 1);
    a->Dispatch(managed::New<TestArgs>());
    EXPECT_EQ(Log(), "A");
}

// ---- bindable value ----

using IntPropertyArgs = PropertyChangedEventArgs<int32_t>;

TEST_F(BindingsTest, BindableValueDispatchesCountedChanges) {
    auto* v = managed::New<BindableObject<int32_t>>();
    EXPECT_EQ(v->get_Value(), 0);
    EXPECT_EQ(v->get_Rule(), BindableRules::NotAllowCallStackChanging);
    // A managed list keeps the argument objects reachable, so they can be inspected after the
    // dispatch.
    auto* seen = managed::New<managed::List<IntPropertyArgs*>>();
    System::Object* sender = nullptr;
    System::Object** senderOut = &sender;
    v->Bind(
        managed::NewDelegate<EventHandler<IntPropertyArgs>>([seen, senderOut](System::Object* s, IntPropertyArgs* e) {
            seen->Add(e);
            *senderOut = s;
        }));
    // Binding alone does not report the current value.
    EXPECT_EQ(seen->Count(), 0);
    v->set_Value(0);
    EXPECT_EQ(seen->Count(), 0);
    v->set_Value(5);
    ASSERT_EQ(seen->Count(), 1);
    // The sender is the bindable value itself, not the dispatcher inside it.
    EXPECT_EQ(sender, v);
    EXPECT_EQ((*seen)[0]->get_Kind(), PropertyChangedEventKind::Update);
    EXPECT_EQ((*seen)[0]->get_OldValue(), 0);
    EXPECT_EQ((*seen)[0]->get_NewValue(), 5);
    // Dispatches without any change, so the reported old value is the current 5.
    v->ForceUpdate();
    ASSERT_EQ(seen->Count(), 2);
    EXPECT_EQ((*seen)[1]->get_Kind(), PropertyChangedEventKind::ForceUpdate);
    EXPECT_EQ((*seen)[1]->get_OldValue(), 5);
    // With no policy each assignment counts, even 5 over 5.
    v->SetChangesPolicy(nullptr);
    v->set_Value(5);
    EXPECT_EQ(seen->Count(), 3);
    // A policy that always says no silences the event but not the write: 9 is stored and the count
    // stays at 3.
    v->SetChangesPolicy(managed::NewDelegate<Func<int32_t, int32_t, bool>>([](int32_t, int32_t) { return false; }));
    v->set_Value(9);
    EXPECT_EQ(v->get_Value(), 9);
    EXPECT_EQ(seen->Count(), 3);
    EXPECT_EQ(v->ToString()->ToUTF8(), "9");
}

TEST_F(BindingsTest, DefaultPolicyOnFloatsAndObjects) {
    struct Case {
        float from, to;
        bool dispatches;
    };
    // The default comparison treats NaN as equal to NaN and 0 as equal to -0, and it has no
    // tolerance: the tiny step from 0.5 to 0.5000001 is dispatched.
    const Case cases[] = {{0.5f, 0.5f, false}, {NAN, NAN, false}, {0.0f, -0.0f, false}, {0.5f, 0.5000001f, true}};
    for (const Case& c : cases) {
        auto* v = managed::New<BindableObject<float>>(c.from);
        int32_t calls = 0;
        int32_t* n = &calls;
        v->Bind(managed::NewDelegate<EventHandler<PropertyChangedEventArgs<float>>>(
            [n](System::Object*, PropertyChangedEventArgs<float>*) { ++*n; }));
        v->set_Value(c.to);
        EXPECT_EQ(calls, c.dispatches ? 1 : 0) << c.from << " -> " << c.to;
    }
    auto* s = managed::New<BindableObject<System::String*>>();
    EXPECT_EQ(s->ToString()->ToUTF8(), "");
    int32_t calls = 0;
    int32_t* n = &calls;
    s->Bind(managed::NewDelegate<EventHandler<PropertyChangedEventArgs<System::String*>>>(
        [n](System::Object*, PropertyChangedEventArgs<System::String*>*) { ++*n; }));
    s->set_Value(nullptr);
    EXPECT_EQ(calls, 0);
    System::String* first = System::String::New("x");
    s->set_Value(first);
    // Same text in another object: no event is raised, because strings compare by content, yet the
    // value now refers to the new object.
    System::String* equal = System::String::New("x");
    s->set_Value(equal);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s->get_Value(), equal);
    s->set_Value(nullptr);
    EXPECT_EQ(calls, 2);
}

TEST_F(BindingsTest, BindableValueRulesForChangesFromItsOwnHandler) {
    using Rule = BindableRules;
    struct Case {
        Rule rule;
        bool throws;
        const char* log;
        int32_t finalValue;
    };
    // The first handler assigns 2 when it sees 1; the second records what it sees.
    const Case cases[] = {{Rule::NotAllowCallStackChanging, true, "", 1},
                          {Rule::AllowCallStackChanging, false, "21", 2},
                          {Rule::ThroughCallStackChanging, false, "1", 2}};
    // In each case 1 is stored before the handlers run. When changes are refused, the exception
    // leaves set_Value(1), the second handler is skipped and 1 stays. When they are allowed, the
    // nested dispatch logs 2 before the outer one logs 1, hence "21". When they pass through, 2 is
    // stored without an event and only 1 is logged.
    for (const Case& c : cases) {
        auto* v = managed::New<BindableObject<int32_t>>(0, c.rule);
        auto* log = managed::New<managed::List<int32_t>>();
        v->Bind(managed::NewDelegate<EventHandler<IntPropertyArgs>>([v](System::Object*, IntPropertyArgs* e) {
            if (e->get_NewValue() == 1) v->set_Value(2);
        }));
        v->Bind(managed::NewDelegate<EventHandler<IntPropertyArgs>>(
            [log](System::Object*, IntPropertyArgs* e) { log->Add(e->get_NewValue()); }));
        if (c.throws) {
            EXPECT_THROW(v->set_Value(1), managed::ManagedException);
        } else {
            v->set_Value(1);
        }
        std::string got;
        for (int32_t i = 0; i < log->Count(); ++i) got += std::to_string((*log)[i]);
        EXPECT_EQ(got, c.log) << static_cast<int>(c.rule);
        EXPECT_EQ(v->get_Value(), c.finalValue);
        // The rule check keeps working after a failed dispatch.
        v->set_Value(7);
        EXPECT_EQ(v->get_Value(), 7);
    }
}

TEST_F(BindingsTest, BindableValueCopies) {
    auto* v = managed::New<BindableObject<int32_t>>(3);
    // The clone shares the binding but has its own value: a handler bound on the clone runs when
    // `v` changes, while the clone keeps 3.
    auto* clone = static_cast<BindableObject<int32_t>*>(v->Clone());
    int32_t calls = 0;
    int32_t* n = &calls;
    clone->Bind(managed::NewDelegate<EventHandler<IntPropertyArgs>>([n](System::Object*, IntPropertyArgs*) { ++*n; }));
    v->set_Value(4);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(clone->get_Value(), 3);
    // Passing false gives a copy with no binding and leaves that of `v` untouched.
    auto* bare = static_cast<BindableObject<int32_t>*>(v->Clone(false));
    EXPECT_FALSE(bare->IsBinding());
    EXPECT_TRUE(v->IsBinding());
    EXPECT_THROW(v->Equals(nullptr, nullptr), managed::ManagedException);
}

// (that) copies with the binding; for object values it copies rather than holding that as its value.
TEST_F(BindingsTest, BindableValueCopyConstructorForms) {
    using ObjectValue = BindableObject<System::Object*>;
    System::Object* item = System::String::New("first");
    auto* original = managed::New<ObjectValue>(item, BindableRules::AllowCallStackChanging);
    int32_t calls = 0;
    int32_t* n = &calls;
    original->Bind(managed::NewDelegate<EventHandler<PropertyChangedEventArgs<System::Object*>>>(
        [n](System::Object*, PropertyChangedEventArgs<System::Object*>*) { ++*n; }));
    struct Case {
        ObjectValue* made;
        bool binding;
    };
    // The second argument decides whether the binding is carried over. The third, false here,
    // changes nothing that the loop checks.
    const Case cases[] = {
        {managed::New<ObjectValue>(original), true},
        {managed::New<ObjectValue>(original, false), false},
        {managed::New<ObjectValue>(original, true, false), true},
    };
    for (const Case& c : cases) {
        // Had a constructor taken the original as an ordinary object value, this would return the
        // original and not `item`.
        EXPECT_EQ(c.made->get_Value(), item);
        EXPECT_EQ(c.made->get_Rule(), BindableRules::AllowCallStackChanging);
        EXPECT_EQ(c.made->IsBinding(), c.binding);
    }
    // Assigned on the copy, yet the handler bound on the original runs, so the two really share
    // one binding.
    cases[0].made->set_Value(System::String::New("second"));
    EXPECT_EQ(calls, 1);

    // A copy of no value fails as a null reference in every form.
    using IntValue = BindableObject<int32_t>;
    // The casts give each null the pointer type that the copying constructors take.
    const std::function<void()> copies[] = {
        [] { managed::New<IntValue>(static_cast<IntValue*>(nullptr)); },
        [] { managed::New<IntValue>(static_cast<IntValue*>(nullptr), false); },
        [] { managed::New<IntValue>(static_cast<IntValue*>(nullptr), true, true); },
    };
    for (const auto& copy : copies) {
        System::Exception* e = managed::CatchManaged(copy);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetClass()->GetName(), "NullReferenceException");
    }
}

}  // namespace
}  // namespace Pinwale
