#pragma once
// An observable list: every change goes to the bound handlers as one event with its kind, the
// touched positions and, when enabled, a copy of the list as it was before.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "framework/bindings/BindableObject.h"
#include "framework/bindings/EventDispatcher.h"
#include "framework/core/lang/Callables.h"
#include "framework/core/lang/ListExtensions.h"
#include "platform/managed/Array.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/corlib/Iteration.h"
#include "platform/managed/corlib/NonGenericCollections.h"

namespace Pinwale {

enum class ListChangedEventKind : int32_t { ForceUpdate = 0, Update = 1, Add = 2, Remove = 3, Edit = 4 };
MORVA_ENUM("Pinwale", ListChangedEventKind, ForceUpdate, Update, Add, Remove, Edit)

namespace detail {
[[noreturn]] void ThrowMissingListOldValue();
[[noreturn]] void ThrowStillEditting(const char* type);
[[noreturn]] void ThrowArgumentNull(const char* name);
[[noreturn]] void ThrowEditorReturnedNothing();
[[noreturn]] void ThrowUnexpectedEditType();
[[noreturn]] void ThrowNullCallable();
[[noreturn]] void ThrowInvalidArgument(const char* message);
}  // namespace detail

namespace detail {
// A list's change event as every bindable list makes and reads it, whatever its items: the kind,
// the touched positions and the list as it was (held as an object; the typed event gives it back).
class ListChangedEventArgsCore : public System::EventArgs {
  public:
    using Indexes = managed::List<int32_t>;
    ListChangedEventKind get_Kind() const { return kind_; }
    Indexes* get_Indexes() const { return indexes_; }
    bool IsWholeList() const {
        return kind_ == ListChangedEventKind::ForceUpdate || kind_ == ListChangedEventKind::Edit;
    }
    int32_t get_Index() const { return IsWholeList() ? -1 : (*indexes_)[0]; }
    int32_t get_Count() const { return IsWholeList() ? -1 : indexes_->Count(); }
    bool KindIsAnyOf(ListChangedEventKind kind, std::initializer_list<ListChangedEventKind> moreKinds = {}) const {
        return detail::KindIsAnyOf(kind_, kind, moreKinds);
    }
    using RestoreOld = System::Object* (*)(System::Object* kept, System::Object* taken, Indexes* at);

  protected:
    ListChangedEventArgsCore() = default;
    ListChangedEventArgsCore(ListChangedEventKind kind, Indexes* indexes, System::Object* oldValue)
        : oldValue_(oldValue), kind_(kind), indexes_(indexes) {}
    System::Object* OldValueObject() const {
        if (oldValue_ == nullptr && restoreOld_ != nullptr) {
            oldValue_ = restoreOld_(oldKept_, oldTaken_, oldAt_);
            restoreOld_ = nullptr;
            oldKept_ = nullptr;
            oldTaken_ = nullptr;
            oldAt_ = nullptr;
        }
        if (oldValue_ == nullptr) ThrowMissingListOldValue();
        return oldValue_;
    }

  private:
    friend class BindableListCore;
    // A removal's list as it was is made when first asked for (most handlers never ask): the list left after it,
    // which the bindable list no longer changes in place, with the taken items put back at their positions.
    mutable System::Object* oldValue_ = nullptr;
    mutable System::Object* oldKept_ = nullptr;
    mutable System::Object* oldTaken_ = nullptr;
    mutable Indexes* oldAt_ = nullptr;
    mutable RestoreOld restoreOld_ = nullptr;
    ListChangedEventKind kind_ = ListChangedEventKind::ForceUpdate;
    Indexes* indexes_ = nullptr;
};
}  // namespace detail

template <class T>
class ListChangedEventArgs : public detail::ListChangedEventArgsCore {
  public:
    using Indexes = managed::List<int32_t>;
    using Items = managed::List<T>;
    ListChangedEventArgs() = default;
    ListChangedEventArgs(ListChangedEventKind kind, Indexes* indexes, Items* oldValue)
        : detail::ListChangedEventArgsCore(kind, indexes, oldValue) {}

    static ListChangedEventArgs* ForceUpdate(Items* oldValue) {
        return Make(ListChangedEventKind::ForceUpdate, oldValue);
    }
    static ListChangedEventArgs* Edit(Items* oldValue) { return Make(ListChangedEventKind::Edit, oldValue); }
    static ListChangedEventArgs* Update(int32_t index, Items* oldValue) {
        return Make(ListChangedEventKind::Update, index, oldValue);
    }
    static ListChangedEventArgs* Update(Indexes* indexes, Items* oldValue) {
        return managed::New<ListChangedEventArgs>(ListChangedEventKind::Update, indexes, oldValue);
    }
    static ListChangedEventArgs* Add(int32_t index, Items* oldValue) {
        return Make(ListChangedEventKind::Add, index, oldValue);
    }
    static ListChangedEventArgs* Add(Indexes* indexes, Items* oldValue) {
        return managed::New<ListChangedEventArgs>(ListChangedEventKind::Add, indexes, oldValue);
    }
    static ListChangedEventArgs* Remove(int32_t index, Items* oldValue) {
        return Make(ListChangedEventKind::Remove, index, oldValue);
    }
    static ListChangedEventArgs* Remove(Indexes* indexes, Items* oldValue) {
        return managed::New<ListChangedEventArgs>(ListChangedEventKind::Remove, indexes, oldValue);
    }

    Items* get_OldValue() const { return static_cast<Items*>(OldValueObject()); }

  private:
    static ListChangedEventArgs* Make(ListChangedEventKind kind, Items* oldValue) {
        return managed::New<ListChangedEventArgs>(kind, managed::New<Indexes>(), oldValue);
    }
    static ListChangedEventArgs* Make(ListChangedEventKind kind, int32_t index, Items* oldValue) {
        auto* indexes = managed::New<Indexes>();
        indexes->Add(index);
        return managed::New<ListChangedEventArgs>(kind, indexes, oldValue);
    }
};

namespace detail {
// What every bindable list is whatever its items, and the work of a change that does not touch
// them, out of line (BindableList.cpp): the rule and edit checks, the making of the change event
// (by its class, from the positions) and its dispatch, the untyped protocol's constant answers. A
// closed list adds its typed items and the typed edits of them.
class BindableListCore : public System::Object, public System::Collections::IList, public System::ICloneable {
  public:
    enum class EditType : int32_t { None = 0, Update = 1, Remove = 2, Edit = 3 };
    using Indexes = managed::List<int32_t>;

    BindableRules get_Rule() const { return rule_; }
    bool get_OldValueEnabled() const { return oldValueEnabled_; }
    // How many changes were begun on the list: every changing call counts one as it starts, whether or not it
    // changes anything, so a count that stayed the same says the list is as it was (its items need not be
    // visited again to know it).
    int64_t get_ChangeCount() const { return changeCount_; }
    bool get_Editting() const { return editType_ != EditType::None; }

    bool get_IsSynchronized() override;
    System::Object* get_SyncRoot() override;
    bool get_IsReadOnly() override;
    bool get_IsFixedSize() override;

  protected:
    // A closed list's event class and its dispatcher's typed call.
    struct Shape {
        managed::ClassGetter argsClass;
        EventDispatcherCore::Invoker invoke;
    };
    BindableListCore(const Shape* shape, EventDispatcherCore* dispatcher, BindableRules rule, bool oldValueEnabled)
        : dispatcher_(dispatcher), rule_(rule), oldValueEnabled_(oldValueEnabled), shape_(shape) {}

    virtual void ValidateNotEditting();
    virtual void ValidateCallStackChanging();
    bool IsDispatchable() const { return editType_ == EditType::None && IsDispatchableUnder(rule_, dispatcher_); }
    void CheckChange();
    // The change's event goes to the handlers when `changed` and the list may dispatch now: the
    // positions as one index, a list, a range, or none (the whole list).
    void DispatchChange(ListChangedEventKind kind, int32_t index, System::Object* oldValue, bool changed = true);
    void DispatchChange(ListChangedEventKind kind, Indexes* indexes, System::Object* oldValue, bool changed = true);
    void DispatchRange(ListChangedEventKind kind, int32_t start, int32_t count, System::Object* oldValue);
    void DispatchWhole(ListChangedEventKind kind, System::Object* oldValue, bool changed = true);
    // A removal whose list as it was is `kept` with `taken` put back at `at` (copies of the positions the event
    // names, which its handlers may change), made by `restore` when first asked for.
    void DispatchRemoval(Indexes* indexes, System::Object* kept, System::Object* taken, Indexes* at,
                         ListChangedEventArgsCore::RestoreOld restore, bool changed);
    static Indexes* Range(int32_t start, int32_t count);
    static Indexes* Pair(int32_t a, int32_t b);
    template <class F>
    bool EditSection(EditType type, F&& section) {
        if (type == EditType::None) ThrowUnexpectedEditType();
        return RunEditSection(editType_, type, std::forward<F>(section));
    }

    EventDispatcherCore* dispatcher_ = nullptr;
    EditType editType_ = EditType::None;
    BindableRules rule_ = BindableRules::NotAllowCallStackChanging;
    bool oldValueEnabled_ = false;
    int64_t changeCount_ = 0;

  private:
    void Dispatch(ListChangedEventKind kind, Indexes* indexes, System::Object* oldValue);

    const Shape* shape_ = nullptr;
};
}  // namespace detail

// Also offered through the untyped list protocol (System.Collections.IList) and the cloning protocol.
template <class T>
class BindableList : public detail::BindableListCore {
  public:
    using EditType = detail::BindableListCore::EditType;
    using Args = ListChangedEventArgs<T>;
    using Dispatcher = EventDispatcher<Args>;
    using Handler = EventHandler<Args>;
    using Items = managed::List<T>;
    using Indexes = managed::List<int32_t>;
    using ChangesPolicy = Func<T, T, bool>;
    using Updater = Func<T, T>;
    using Match = Func<T, bool>;
    using Editor = Func<Items*, Items*>;
    using ItemAction = Action<T>;
    using ListAction = Action<Items*>;

    // The bool forms take a bool only: a list or another bindable list (of any item type) must not
    // convert to the flag and give an empty list, so such calls do not compile.
    template <class Flag>
    static constexpr bool kIsFlag = std::is_same_v<Flag, bool>;

    BindableList() : BindableList(nullptr, BindableRules::NotAllowCallStackChanging, false) {}
    explicit BindableList(BindableRules rule) : BindableList(nullptr, rule, false) {}
    template <class Flag, std::enable_if_t<kIsFlag<Flag>, int> = 0>
    explicit BindableList(Flag oldValueEnabled)
        : BindableList(nullptr, BindableRules::NotAllowCallStackChanging, oldValueEnabled) {}
    template <class Flag, std::enable_if_t<kIsFlag<Flag>, int> = 0>
    BindableList(BindableRules rule, Flag oldValueEnabled) : BindableList(nullptr, rule, oldValueEnabled) {}
    explicit BindableList(Items* collection)
        : BindableList(collection, BindableRules::NotAllowCallStackChanging, false) {}
    BindableList(Items* collection, BindableRules rule) : BindableList(collection, rule, false) {}
    template <class Flag, std::enable_if_t<kIsFlag<Flag>, int> = 0>
    BindableList(Items* collection, Flag oldValueEnabled)
        : BindableList(collection, BindableRules::NotAllowCallStackChanging, oldValueEnabled) {}
    // Copies that as (that, true, false) and (that, withTakeOverHandler, false).
    explicit BindableList(BindableList* that) : BindableList(that, true, false) {}
    template <class Flag, std::enable_if_t<kIsFlag<Flag>, int> = 0>
    BindableList(BindableList* that, Flag withTakeOverHandler) : BindableList(that, withTakeOverHandler, false) {}
    BindableList(Items* collection, BindableRules rule, bool oldValueEnabled)
        : detail::BindableListCore(&kShape, NewDispatcher(), rule, oldValueEnabled),
          items_(detail::NewByClass<Items>()) {
        if (collection != nullptr) items_->AddRange(collection);
    }
    // Copies that: its items (cloned when withCopyItem and they can clone themselves), rule, old-value
    // setting and policy; withTakeOverHandler shares its registrations.
    BindableList(BindableList* that, bool withTakeOverHandler, bool withCopyItem)
        : detail::BindableListCore(&kShape, CopiedDispatcher(that, withTakeOverHandler), Checked(that)->rule_,
                                   Checked(that)->oldValueEnabled_),
          items_(CopiedItems(that, withCopyItem)),
          changesPolicy_(that->changesPolicy_) {}

    // ---- queries ----
    int32_t get_Count() const override { return items_->Count(); }
    T get_Item(int32_t index) { return (*items_)[index]; }
    bool IsEmpty() const { return items_->Count() < 1; }
    Items* AsList() const {
        auto* copy = managed::New<Items>(items_->Count());
        copy->AddRange(items_);
        return copy;
    }
    managed::Array<T>* ToArray() const { return items_->ToArray(); }
    void CopyTo(managed::Array<T>* array, int32_t arrayIndex) const {
        if (array == nullptr) detail::ThrowArgumentNull("array");
        if (arrayIndex < 0) managed::ThrowArgumentOutOfRange("arrayIndex");
        if (array->Length() - arrayIndex < items_->Count()) {
            detail::ThrowInvalidArgument("Destination array was not long enough.");
        }
        for (int32_t i = 0; i < items_->Count(); ++i) (*array)[arrayIndex + i] = (*items_)[i];
    }
    bool Contains(const T& item) const { return items_->Contains(item); }
    int32_t IndexOf(const T& item) const { return items_->IndexOf(item); }
    int32_t LastIndexOf(const T& item) const { return items_->LastIndexOf(item); }
    T Find(Match* match, T defaultValue = T{}) const { return PickFound(FirstMatch(match), defaultValue); }
    T FindLast(Match* match, T defaultValue = T{}) const {
        int32_t i = -1;
        for (int32_t k = items_->Count() - 1; k >= 0 && i < 0; --k) {
            if (match->Invoke((*items_)[k])) i = k;
        }
        return PickFound(i, defaultValue);
    }
    bool Contains(Match* predicate) const { return Extensions::ListExtensions::Contains(items_, predicate); }
    int32_t CountBy(Match* match) const { return Extensions::ListExtensions::CountBy(items_, match); }
    Items* Filter(Match* match) const { return Extensions::ListExtensions::Filter(items_, match); }
    Items* Reject(Match* match) const { return Extensions::ListExtensions::Reject(items_, match); }
    Tuple<Indexes*, Items*>* FindAllIndexAndItem(Match* match) const {
        return Extensions::ListExtensions::FindAllIndexAndItem(items_, match);
    }
    template <class U>
    managed::List<U>* Map(Func<T, U>* callback) const {
        return Extensions::ListExtensions::Map(items_, callback);
    }
    template <class U>
    managed::List<U>* FlatMap(Func<T, managed::List<U>*>* callback) const {
        return Extensions::ListExtensions::FlatMap(items_, callback);
    }
    // Versioned: a change of the list during an enumeration fails at the next step.
    typename Items::Enumerator begin() { return items_->begin(); }
    typename Items::Enumerator end() { return items_->end(); }

    // ---- binding ----
    void Bind(Handler* handler) { TypedDispatcher()->AddHandler(handler, false); }
    void Bind(System::Object* target, Handler* handler) { TypedDispatcher()->AddHandler(target, handler, false); }
    void BindOnce(Handler* handler) { TypedDispatcher()->AddHandler(handler, true); }
    void BindOnce(System::Object* target, Handler* handler) { TypedDispatcher()->AddHandler(target, handler, true); }
    bool IsBinding() const { return !dispatcher_->get_HandlerIsEmpty(); }
    bool IsBinding(Handler* binder) { return dispatcher_->ContainsHandler(binder, false); }
    bool IsBindingOnce() const { return !dispatcher_->get_OnceHandlerIsEmpty(); }
    bool IsBindingOnce(Handler* binder) { return dispatcher_->ContainsHandler(binder, true); }
    void Unbind(Handler* binder) { dispatcher_->RemoveHandler(binder); }
    void UnBindAll() { dispatcher_->RemoveAllHandlers(); }
    void SetChangesPolicy(ChangesPolicy* changesPolicy) { changesPolicy_ = changesPolicy; }

    // ---- changes ----
    void Add(const T& item) {
        BeginChange();
        Items* old = ResolveOldValueIfNeeded();
        int32_t p = items_->Count();
        items_->Add(item);
        DispatchChange(ListChangedEventKind::Add, p, old);
    }
    void Add(const T& item, std::initializer_list<T> moreItems) {
        BeginChange();
        Items* old = ResolveOldValueIfNeeded();
        int32_t start = items_->Count();
        items_->Add(item);
        for (const T& more : moreItems) items_->Add(more);
        DispatchRange(ListChangedEventKind::Add, start, items_->Count() - start, old);
    }
    void Add(const T& item, Items* moreItems) { AddRange(FirstAnd(item, moreItems)); }
    void AddUnique(const T& item, std::initializer_list<T> moreItems = {}) {
        auto* all = managed::New<Items>();
        all->Add(item);
        for (const T& more : moreItems) all->Add(more);
        AddUnique(all);
    }
    void AddUnique(const T& item, Items* moreItems) { AddUnique(FirstAnd(item, moreItems)); }
    void InsertUnique(int32_t index, const T& item, std::initializer_list<T> moreItems = {}) {
        auto* all = managed::New<Items>();
        all->Add(item);
        for (const T& more : moreItems) all->Add(more);
        InsertUnique(index, all);
    }
    void InsertUnique(int32_t index, const T& item, Items* moreItems) {
        InsertUnique(index, FirstAnd(item, moreItems));
    }
    void AddRange(Items* items) {
        BeginChange();
        if (items == nullptr) detail::ThrowArgumentNull("items");
        Items* old = ResolveOldValueIfNeeded();
        int32_t start = items_->Count();
        items_->AddRange(items);
        DispatchRange(ListChangedEventKind::Add, start, items_->Count() - start, old);
    }
    void AddUnique(Items* items) {
        BeginChange();
        if (items == nullptr) detail::ThrowArgumentNull("items");
        Items* old = ResolveOldValueIfNeeded();
        auto* indexes = managed::New<Indexes>();
        for (int32_t i = 0; i < items->Count(); ++i) {
            T v = (*items)[i];
            if (items_->Contains(v)) continue;
            indexes->Add(items_->Count());
            items_->Add(v);
        }
        DispatchChange(ListChangedEventKind::Add, indexes, old, indexes->Count() > 0);
    }
    void Insert(int32_t index, const T& item) {
        BeginChange();
        Items* old = ResolveOldValueIfNeeded();
        items_->Insert(index, item);
        DispatchChange(ListChangedEventKind::Add, index, old);
    }
    void InsertRange(int32_t index, Items* items) {
        BeginChange();
        if (items == nullptr) detail::ThrowArgumentNull("items");
        Items* old = ResolveOldValueIfNeeded();
        int32_t n = items->Count();
        if (index < 0 || index > items_->Count()) managed::ThrowArgumentOutOfRange("index");
        auto* copy = managed::New<Items>(n);
        copy->AddRange(items);  // the source may be this list's own copy
        for (int32_t i = 0; i < n; ++i) items_->Insert(index + i, (*copy)[i]);
        DispatchRange(ListChangedEventKind::Add, index, n, old);
    }
    void InsertUnique(int32_t index, Items* items) {
        BeginChange();
        if (items == nullptr) detail::ThrowArgumentNull("items");
        Items* old = ResolveOldValueIfNeeded();
        auto* indexes = managed::New<Indexes>();
        int32_t at = index;
        for (int32_t i = 0; i < items->Count(); ++i) {
            T v = (*items)[i];
            if (items_->Contains(v)) continue;
            items_->Insert(at, v);
            indexes->Add(at);
            ++at;
        }
        DispatchChange(ListChangedEventKind::Add, indexes, old, indexes->Count() > 0);
    }
    void Swap(int32_t aIndex, int32_t bIndex) {
        BeginChange();
        Items* old = ResolveOldValueIfNeeded();
        T a = (*items_)[aIndex];
        T b = (*items_)[bIndex];
        (*items_)[aIndex] = b;
        (*items_)[bIndex] = a;
        ++items_->_version;
        DispatchChange(ListChangedEventKind::Update, Pair(aIndex, bIndex), old);
    }
    // A predicate that matches nothing leaves the list alone, without checks or event.
    void Swap(Match* aFindFirst, Match* bFindFirst) {
        if (aFindFirst == nullptr) detail::ThrowArgumentNull("aFindFirst");
        if (bFindFirst == nullptr) detail::ThrowArgumentNull("bFindFirst");
        int32_t a = FirstMatch(aFindFirst);
        if (a < 0) return;
        int32_t b = FirstMatch(bFindFirst);
        if (b < 0) return;
        Swap(a, b);
    }
    void set_Item(int32_t index, const T& value) {
        if (index < 0 || index >= items_->Count()) managed::ThrowArgumentOutOfRange("index");
        SetItem(index, value);
    }
    void Update(int32_t index, const T& item) { SetItem(index, item); }
    void Update(int32_t index, Updater* updater) {
        BeginChange();
        if (updater == nullptr) detail::ThrowArgumentNull("updater");
        if (index < 0) return;
        Items* old = ResolveOldValueIfNeeded();
        bool changed = EditSection(EditType::Update, [&] { return UpdateAt(index, updater); });
        DispatchChange(ListChangedEventKind::Update, index, old, changed);
    }
    void Update(Match* match, Updater* updater) {
        BeginChange();
        if (match == nullptr) detail::ThrowArgumentNull("match");
        if (updater == nullptr) detail::ThrowArgumentNull("updater");
        Items* old = ResolveOldValueIfNeeded();
        int32_t position = -1;
        bool changed = EditSection(EditType::Update, [&] {
            position = FirstMatch(match);
            return position >= 0 && UpdateAt(position, updater);
        });
        DispatchChange(ListChangedEventKind::Update, position, old, changed);
    }
    void UpdateAll(Match* match, Updater* updater) {
        BeginChange();
        if (match == nullptr) detail::ThrowArgumentNull("match");
        if (updater == nullptr) detail::ThrowArgumentNull("updater");
        Items* old = ResolveOldValueIfNeeded();
        auto* updated = managed::New<Indexes>();
        bool changed = EditSection(EditType::Update, [&] {
            Indexes* matches = AllMatches(match);
            for (int32_t k = 0; k < matches->Count(); ++k) {
                if (UpdateAt((*matches)[k], updater)) updated->Add((*matches)[k]);
            }
            return updated->Count() > 0;
        });
        DispatchChange(ListChangedEventKind::Update, updated, old, changed);
    }
    void UpdateAll(Updater* updater) {
        UpdateAll(managed::NewDelegate<Match>([](T) { return true; }), updater);
    }
    // The forms whose updater acts on the item in place: the item it was given is stored back.
    void Update(int32_t index, ItemAction* updater) { Update(index, InPlace(updater)); }
    void Update(Match* match, ItemAction* updater) {
        if (match == nullptr) detail::ThrowInvalidArgument("match");
        Update(match, InPlace(updater));
    }
    void UpdateAll(ItemAction* updater) { UpdateAll(InPlace(updater)); }
    void Edit(Editor* editor) {
        CheckChange();
        if (editor == nullptr) detail::ThrowArgumentNull("editor");
        Items* old = ResolveOldValueIfNeeded();
        Items* forEdit = ResolveOldValue();
        bool changed = EditSection(EditType::Edit, [&] {
            Items* result = editor->Invoke(forEdit);
            if (result == nullptr) detail::ThrowEditorReturnedNothing();
            auto* next = managed::New<Items>(result->Count());
            next->AddRange(result);
            items_ = next;
            lent_ = nullptr;  // a removal's event keeps the list it was lent
            return true;
        });
        DispatchWhole(ListChangedEventKind::Edit, old, changed);
    }
    // The editor changes the copy it is given; that copy becomes the list.
    void Edit(ListAction* editor) {
        Edit(managed::NewDelegate<Editor>([editor](Items* forEdit) {
            if (editor == nullptr) detail::ThrowNullCallable();
            editor->Invoke(forEdit);
            return forEdit;
        }));
    }
    void Edit(Items* newValue) {
        if (newValue == nullptr) detail::ThrowArgumentNull("newValue");
        Edit(managed::NewDelegate<Editor>([newValue](Items*) { return newValue; }));
    }
    void ForceUpdate() {
        CheckChange();
        DispatchWhole(ListChangedEventKind::ForceUpdate, ResolveOldValueIfNeeded());
    }
    bool Remove(const T& item) {
        BeginChange();
        int32_t p = items_->IndexOf(item);
        if (p < 0) return false;
        Items* old = ResolveOldValueIfNeeded();
        items_->RemoveAt(p);
        DispatchChange(ListChangedEventKind::Remove, p, old);
        return true;
    }
    void RemoveAt(int32_t index) override {
        BeginChange();
        if (index < 0) return;
        Items* old = ResolveOldValueIfNeeded();
        items_->RemoveAt(index);
        DispatchChange(ListChangedEventKind::Remove, index, old);
    }
    // Removes by position, highest first, so the reported positions are the removed ones even
    // when equal items appear elsewhere in the list.
    void RemoveAll(Match* match) {
        if (match == nullptr) {
            CheckChange();
            detail::ThrowArgumentNull("match");
        }
        RemoveAllWhere([match](const T& v) { return match->Invoke(v); });
    }
    // RemoveAll with a predicate of the program's own, called once an item in order and with no managed
    // call of its own: the same positions, event and old list.
    template <class P>
    void RemoveAllWhere(P&& match) {
        BeginChange();
        // The list as it was is the backing list itself, handed over untouched (no copy), unless its items
        // are cloned for it.
        const bool handOver = WantsOldValue() && !ItemsClone(items_);
        Items* old = handOver ? nullptr : ResolveOldValueIfNeeded();
        Indexes* positions = nullptr;
        bool changed = EditSection(EditType::Remove, [&] {
            positions = managed::New<Indexes>();
            const int32_t n = items_->Count();
            if (handOver) {
                // The kept items go to a new list in the same pass; the list itself is not touched until the
                // predicate has seen every item.
                auto* kept = managed::New<Items>(n);
                const T* from = n > 0 ? items_->_items->Get() : nullptr;
                T* to = n > 0 ? kept->_items->Get() : nullptr;
                int32_t k = 0;
                for (int32_t i = 0; i < n; ++i) {
                    if (match(from[i])) {
                        positions->Add(i);
                    } else {
                        to[k++] = from[i];
                    }
                }
                if (positions->Count() == 0) return false;
                kept->_size = k;
                old = items_;
                items_ = kept;
                ++old->_version;  // an enumeration of the list fails at its next step, as after any change
                return true;
            }
            const T* from = n > 0 ? items_->_items->Get() : nullptr;
            for (int32_t i = 0; i < n; ++i) {
                if (match(from[i])) positions->Add(i);
            }
            if (positions->Count() == 0) return false;
            {
                // One pass over the list (removing each position alone moved the whole tail once a position).
                int32_t position = 0;
                int32_t next = 0;
                items_->RemoveAll([&](const T&) {
                    const bool gone = next < positions->Count() && (*positions)[next] == position;
                    if (gone) ++next;
                    ++position;
                    return gone;
                });
            }
            return true;
        });
        DispatchChange(ListChangedEventKind::Remove, positions, old, changed);
    }
    // Removes the items at `positions` (ascending, each one in the list and named once) in one change, as
    // RemoveAll of a predicate matching just those items would: the same list left, positions and event, with no
    // call for each item; the kept items move up in place, a run at a time. The list as it was, when wanted and
    // not of clones, is made when the event is first asked for it: until then the list left is lent to the event,
    // and the next change that would touch it in place changes a copy instead.
    void RemoveAllAt(const int32_t* positions, int32_t count) {
        BeginChange();
        const int32_t n = items_->Count();
        if (count < 0 || (count > 0 && positions == nullptr)) managed::ThrowArgumentOutOfRange("count");
        for (int32_t k = 0; k < count; ++k) {
            if (positions[k] < 0 || positions[k] >= n || (k > 0 && positions[k] <= positions[k - 1]))
                managed::ThrowArgumentOutOfRange("positions");
        }
        const bool lend = WantsOldValue() && !ItemsClone(items_);
        Items* old = lend ? nullptr : ResolveOldValueIfNeeded();
        Indexes* removed = nullptr;
        Indexes* at = nullptr;
        Items* taken = nullptr;
        bool changed = EditSection(EditType::Remove, [&] {
            removed = managed::New<Indexes>(count);
            for (int32_t k = 0; k < count; ++k) removed->Add(positions[k]);
            if (count == 0) return false;
            T* items = items_->_items->Get();
            if (lend) {
                at = managed::New<Indexes>(count);
                at->AddRange(removed);
                taken = managed::New<Items>(count);
                for (int32_t k = 0; k < count; ++k) taken->Add(items[positions[k]]);
            }
            int32_t kept = positions[0];
            for (int32_t k = 0; k < count; ++k) {
                const int32_t start = positions[k] + 1;
                const int32_t end = k + 1 < count ? positions[k + 1] : n;
                if constexpr (std::is_trivially_copyable_v<T>) {
                    std::memmove(items + kept, items + start, sizeof(T) * static_cast<size_t>(end - start));
                    kept += end - start;
                } else {
                    for (int32_t i = start; i < end; ++i) items[kept++] = items[i];
                }
            }
            items_->RemoveRange(kept, n - kept);  // the slots past the kept ones emptied, the version moved on
            return true;
        });
        if (!lend) {
            DispatchChange(ListChangedEventKind::Remove, removed, old, changed);
            return;
        }
        if (changed) lent_ = items_;
        DispatchRemoval(removed, items_, taken, at, &RestoreOldList, changed);
    }
    void Clear() override {
        BeginChange();
        Items* old = ResolveOldValueIfNeeded();
        int32_t n = items_->Count();
        items_->Clear();
        DispatchRange(ListChangedEventKind::Remove, 0, n, old);
    }

    // ---- the untyped list protocol ----
    System::Object* GetItemObject(int32_t index) override { return managed::ToObject(get_Item(index)); }
    void SetItemObject(int32_t index, System::Object* value) override {
        ValidateNotEditting();
        if (value == nullptr) detail::ThrowArgumentNullUnnamed();
        set_Item(index, managed::ElementAs<T>(value));
    }
    int32_t AddObject(System::Object* value) override {
        ValidateNullAndNullsAreIllegal(value);
        Add(managed::ElementAs<T>(value));
        return get_Count() - 1;
    }
    void InsertObject(int32_t index, System::Object* value) override {
        ValidateNullAndNullsAreIllegal(value);
        Insert(index, managed::ElementAs<T>(value));
    }
    bool ContainsObject(System::Object* value) override {
        return IsCompatibleObject(value) && Contains(managed::ElementAs<T>(value));
    }
    int32_t IndexOfObject(System::Object* value) override {
        return IsCompatibleObject(value) ? IndexOf(managed::ElementAs<T>(value)) : -1;
    }
    void RemoveObject(System::Object* value) override {
        if (IsCompatibleObject(value)) Remove(managed::ElementAs<T>(value));
    }
    void CopyToArray(managed::ArrayBase* array, int32_t index) override {
        managed::CopyToUntypedArray(items_, array, index);
    }
    System::Collections::IEnumerator* GetEnumerator() override {
        return managed::New<managed::ListObjectEnumerator<T>>(items_);
    }

    // ---- copies ----
    System::Object* Clone() override { return Clone(true, true); }
    virtual System::Object* Clone(bool withTakeOverHandler) { return Clone(withTakeOverHandler, true); }
    virtual System::Object* Clone(bool withTakeOverHandler, bool withCopyItem) {
        ValidateNotEditting();
        return managed::New<BindableList>(this, withTakeOverHandler, withCopyItem);
    }

  protected:
    virtual Items* ResolveOldValueIfNeeded() {
        return IsDispatchable() && oldValueEnabled_ ? ResolveOldValue() : nullptr;
    }
    virtual Items* ResolveOldValue() { return CloneAll(items_); }
    virtual T ResolveOldItem(int32_t index) { return detail::CloneIfCloneable((*items_)[index]); }
    virtual void SetItem(int32_t index, const T& item) {
        BeginChange();
        Items* old = ResolveOldValueIfNeeded();
        T before = ResolveOldItem(index);
        (*items_)[index] = item;
        ++items_->_version;
        if (changesPolicy_ != nullptr && !changesPolicy_->Invoke(before, item)) return;
        DispatchChange(ListChangedEventKind::Update, index, old);
    }
    static bool IsCompatibleObject(System::Object* value) { return detail::IsObjectOfType<T>(value); }
    // Null passes where T is an object type.
    static void ValidateNullAndNullsAreIllegal(System::Object* value) {
        if (value == nullptr && !detail::kIsManagedPointer<T>) detail::ThrowArgumentNullUnnamed();
    }

  private:
    static constexpr Shape kShape{&managed::ClassOf<Args>, &Dispatcher::CallHandler};

    // Every change but a whole one (Edit, ForceUpdate: they put a new list in place of the items) begins here: a
    // list lent to a removal's event is left to it, and the change made to a copy (an enumeration of the list
    // fails at its next step, as after any change).
    void BeginChange() {
        CheckChange();
        if (lent_ == nullptr) return;
        if (lent_ == items_) {
            auto* own = managed::New<Items>(lent_->Count());
            own->AddRange(lent_);
            ++lent_->_version;
            items_ = own;
        }
        lent_ = nullptr;
    }
    // The list before a removal: the list it left, with the taken items back at their positions.
    static System::Object* RestoreOldList(System::Object* keptObject, System::Object* takenObject, Indexes* at) {
        auto* kept = static_cast<Items*>(keptObject);
        auto* taken = static_cast<Items*>(takenObject);
        const int32_t n = kept->Count() + taken->Count();
        auto* old = managed::New<Items>(n);
        const T* from = kept->Count() > 0 ? kept->_items->Get() : nullptr;
        T* to = old->_items->Get();
        int32_t next = 0;  // the next kept item
        int32_t filled = 0;
        for (int32_t r = 0; r < taken->Count(); ++r) {
            const int32_t position = (*at)[r];
            while (filled < position) to[filled++] = from[next++];
            to[position] = (*taken)[r];
            filled = position + 1;
        }
        while (filled < n) to[filled++] = from[next++];
        old->_size = n;
        return old;
    }

    Dispatcher* TypedDispatcher() const { return static_cast<Dispatcher*>(dispatcher_); }
    int32_t FirstMatch(Match* match) const {
        return items_->FindIndex([match](const T& v) { return match->Invoke(v); });
    }
    Indexes* AllMatches(Match* match) const {
        auto* matches = managed::New<Indexes>();
        for (int32_t i = 0; i < items_->Count(); ++i) {
            if (match->Invoke((*items_)[i])) matches->Add(i);
        }
        return matches;
    }
    bool UpdateAt(int32_t position, Updater* updater) {
        T oldItem = (*items_)[position];
        T forUpdate = ResolveOldItem(position);
        T next = updater->Invoke(forUpdate);
        (*items_)[position] = next;
        ++items_->_version;
        return changesPolicy_ == nullptr || changesPolicy_->Invoke(oldItem, next);
    }
    static Updater* InPlace(ItemAction* updater) {
        return managed::NewDelegate<Updater>([updater](T item) {
            if (updater == nullptr) detail::ThrowNullCallable();
            updater->Invoke(item);
            return item;
        });
    }
    static Items* FirstAnd(const T& item, Items* moreItems) {
        auto* all = managed::New<Items>();
        all->Add(item);
        if (moreItems != nullptr) all->AddRange(moreItems);
        return all;
    }
    T PickFound(int32_t i, T defaultValue) const {
        if constexpr (detail::kIsManagedPointer<T>) {
            if (i < 0 || (*items_)[i] == nullptr) return defaultValue;
            return (*items_)[i];
        } else {
            return i < 0 ? T{} : (*items_)[i];
        }
    }
    bool WantsOldValue() const { return IsDispatchable() && oldValueEnabled_; }
    // The old list holds clones when its first item can clone itself (CloneAll).
    static bool ItemsClone(Items* source) {
        if constexpr (detail::kIsManagedPointer<T>) {
            return source->Count() > 0 &&
                   dynamic_cast<System::ICloneable*>(static_cast<System::Object*>((*source)[0])) != nullptr;
        } else {
            return false;
        }
    }
    // The items themselves, or clones of all when the first can clone itself.
    static Items* CloneAll(Items* source) {
        auto* copy = managed::New<Items>(source->Count());
        [[maybe_unused]] const bool clone = ItemsClone(source);
        for (int32_t i = 0; i < source->Count(); ++i) {
            T v = (*source)[i];
            if constexpr (detail::kIsManagedPointer<T>) {
                if (clone) v = detail::CloneRequired(v);
            }
            copy->Add(v);
        }
        return copy;
    }
    static Items* CopiedItems(BindableList* that, bool withCopyItem) {
        Checked(that);
        if (withCopyItem) return CloneAll(that->items_);
        auto* copy = managed::New<Items>(that->items_->Count());
        copy->AddRange(that->items_);
        return copy;
    }
    static BindableList* Checked(BindableList* that) {
        if (that == nullptr) managed::ThrowNew<System::NullReferenceException>("that");
        return that;
    }
    static Dispatcher* CopiedDispatcher(BindableList* that, bool withTakeOverHandler) {
        return withTakeOverHandler ? managed::New<Dispatcher>(Checked(that)->TypedDispatcher()) : NewDispatcher();
    }
    static Dispatcher* NewDispatcher() { return detail::NewByClass<Dispatcher>(); }

    Items* items_ = nullptr;
    ChangesPolicy* changesPolicy_ = nullptr;
    // The items a removal's event holds as the list it left (see RemoveAllAt), while they are the list's own.
    Items* lent_ = nullptr;
};

}  // namespace Pinwale

PINWALE_BINDINGS_CLOSED_GENERIC(ListChangedEventArgs, ListChangedEventArgs)
PINWALE_BINDINGS_CLOSED_GENERIC(BindableList, BindableList)
