#pragma once
// An observable list: every change goes to the bound handlers as one event with its kind, the
// touched positions and, when enabled, a copy of the list as it was before.

#include <cstdint>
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

template <class T>
class ListChangedEventArgs : public System::EventArgs {
  public:
    using Indexes = managed::List<int32_t>;
    using Items = managed::List<T>;
    ListChangedEventArgs() = default;
    ListChangedEventArgs(ListChangedEventKind kind, Indexes* indexes, Items* oldValue)
        : oldValue_(oldValue), kind_(kind), indexes_(indexes) {}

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

    ListChangedEventKind get_Kind() const { return kind_; }
    Indexes* get_Indexes() const { return indexes_; }
    bool IsWholeList() const {
        return kind_ == ListChangedEventKind::ForceUpdate || kind_ == ListChangedEventKind::Edit;
    }
    int32_t get_Index() const { return IsWholeList() ? -1 : (*indexes_)[0]; }
    int32_t get_Count() const { return IsWholeList() ? -1 : indexes_->Count(); }
    Items* get_OldValue() const {
        if (oldValue_ == nullptr) detail::ThrowMissingListOldValue();
        return oldValue_;
    }
    bool KindIsAnyOf(ListChangedEventKind kind, std::initializer_list<ListChangedEventKind> moreKinds = {}) const {
        return detail::KindIsAnyOf(kind_, kind, moreKinds);
    }

  private:
    static ListChangedEventArgs* Make(ListChangedEventKind kind, Items* oldValue) {
        return managed::New<ListChangedEventArgs>(kind, managed::New<Indexes>(), oldValue);
    }
    static ListChangedEventArgs* Make(ListChangedEventKind kind, int32_t index, Items* oldValue) {
        auto* indexes = managed::New<Indexes>();
        indexes->Add(index);
        return managed::New<ListChangedEventArgs>(kind, indexes, oldValue);
    }

    Items* oldValue_ = nullptr;
    ListChangedEventKind kind_ = ListChangedEventKind::ForceUpdate;
    Indexes* indexes_ = nullptr;
};

// Also offered through the untyped list protocol (System.Collections.IList) and the cloning protocol.
template <class T>
class BindableList : public System::Object, public System::Collections::IList, public System::ICloneable {
  public:
    enum class EditType : int32_t { None = 0, Update = 1, Remove = 2, Edit = 3 };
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
        : items_(managed::New<Items>()),
          dispatcher_(managed::New<Dispatcher>()),
          rule_(rule),
          oldValueEnabled_(oldValueEnabled) {
        if (collection != nullptr) items_->AddRange(collection);
    }
    // Copies that: its items (cloned when withCopyItem and they can clone themselves), rule, old-value
    // setting and policy; withTakeOverHandler shares its registrations.
    BindableList(BindableList* that, bool withTakeOverHandler, bool withCopyItem)
        : items_(CopiedItems(that, withCopyItem)),
          dispatcher_(withTakeOverHandler ? managed::New<Dispatcher>(that->dispatcher_) : managed::New<Dispatcher>()),
          changesPolicy_(that->changesPolicy_),
          rule_(that->rule_),
          oldValueEnabled_(that->oldValueEnabled_) {}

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
    T Find(Match* match, T defaultValue = T{}) const {
        int32_t i = items_->FindIndex([match](const T& v) { return match->Invoke(v); });
        return PickFound(i, defaultValue);
    }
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
    BindableRules get_Rule() const { return rule_; }
    bool get_OldValueEnabled() const { return oldValueEnabled_; }
    bool get_Editting() const { return editType_ != EditType::None; }

    // ---- binding ----
    void Bind(Handler* handler) { dispatcher_->AddHandler(handler, false); }
    void Bind(System::Object* target, Handler* handler) { dispatcher_->AddHandler(target, handler, false); }
    void BindOnce(Handler* handler) { dispatcher_->AddHandler(handler, true); }
    void BindOnce(System::Object* target, Handler* handler) { dispatcher_->AddHandler(target, handler, true); }
    bool IsBinding() const { return !dispatcher_->get_HandlerIsEmpty(); }
    bool IsBinding(Handler* binder) { return dispatcher_->ContainsHandler(binder, false); }
    bool IsBindingOnce() const { return !dispatcher_->get_OnceHandlerIsEmpty(); }
    bool IsBindingOnce(Handler* binder) { return dispatcher_->ContainsHandler(binder, true); }
    void Unbind(Handler* binder) { dispatcher_->RemoveHandler(binder); }
    void UnBindAll() { dispatcher_->RemoveAllHandlers(); }
    void SetChangesPolicy(ChangesPolicy* changesPolicy) { changesPolicy_ = changesPolicy; }

    // ---- changes ----
    void Add(const T& item) {
        CheckChange();
        Items* old = ResolveOldValueIfNeeded();
        int32_t p = items_->Count();
        items_->Add(item);
        DispatchIfNeeded(Args::Add(p, old), true);
    }
    void Add(const T& item, std::initializer_list<T> moreItems) {
        CheckChange();
        Items* old = ResolveOldValueIfNeeded();
        auto* indexes = managed::New<Indexes>();
        indexes->Add(items_->Count());
        items_->Add(item);
        for (const T& more : moreItems) {
            indexes->Add(items_->Count());
            items_->Add(more);
        }
        DispatchIfNeeded(Args::Add(indexes, old), true);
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
        CheckChange();
        if (items == nullptr) detail::ThrowArgumentNull("items");
        Items* old = ResolveOldValueIfNeeded();
        int32_t start = items_->Count();
        items_->AddRange(items);
        DispatchIfNeeded(Args::Add(Range(start, items_->Count() - start), old), true);
    }
    void AddUnique(Items* items) {
        CheckChange();
        if (items == nullptr) detail::ThrowArgumentNull("items");
        Items* old = ResolveOldValueIfNeeded();
        auto* indexes = managed::New<Indexes>();
        for (int32_t i = 0; i < items->Count(); ++i) {
            T v = (*items)[i];
            if (items_->Contains(v)) continue;
            indexes->Add(items_->Count());
            items_->Add(v);
        }
        DispatchIfNeeded(Args::Add(indexes, old), indexes->Count() > 0);
    }
    void Insert(int32_t index, const T& item) {
        CheckChange();
        Items* old = ResolveOldValueIfNeeded();
        items_->Insert(index, item);
        DispatchIfNeeded(Args::Add(index, old), true);
    }
    void InsertRange(int32_t index, Items* items) {
        CheckChange();
        if (items == nullptr) detail::ThrowArgumentNull("items");
        Items* old = ResolveOldValueIfNeeded();
        int32_t n = items->Count();
        if (index < 0 || index > items_->Count()) managed::ThrowArgumentOutOfRange("index");
        auto* copy = managed::New<Items>(n);
        copy->AddRange(items);  // the source may be this list's own copy
        for (int32_t i = 0; i < n; ++i) items_->Insert(index + i, (*copy)[i]);
        DispatchIfNeeded(Args::Add(Range(index, n), old), true);
    }
    void InsertUnique(int32_t index, Items* items) {
        CheckChange();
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
        DispatchIfNeeded(Args::Add(indexes, old), indexes->Count() > 0);
    }
    void Swap(int32_t aIndex, int32_t bIndex) {
        CheckChange();
        Items* old = ResolveOldValueIfNeeded();
        T a = (*items_)[aIndex];
        T b = (*items_)[bIndex];
        (*items_)[aIndex] = b;
        (*items_)[bIndex] = a;
        ++items_->_version;
        auto* indexes = managed::New<Indexes>();
        indexes->Add(aIndex);
        indexes->Add(bIndex);
        DispatchIfNeeded(Args::Update(indexes, old), true);
    }
    // A predicate that matches nothing leaves the list alone, without checks or event.
    void Swap(Match* aFindFirst, Match* bFindFirst) {
        if (aFindFirst == nullptr) detail::ThrowArgumentNull("aFindFirst");
        if (bFindFirst == nullptr) detail::ThrowArgumentNull("bFindFirst");
        int32_t a = items_->FindIndex([aFindFirst](const T& v) { return aFindFirst->Invoke(v); });
        if (a < 0) return;
        int32_t b = items_->FindIndex([bFindFirst](const T& v) { return bFindFirst->Invoke(v); });
        if (b < 0) return;
        Swap(a, b);
    }
    void set_Item(int32_t index, const T& value) {
        if (index < 0 || index >= items_->Count()) managed::ThrowArgumentOutOfRange("index");
        SetItem(index, value);
    }
    void Update(int32_t index, const T& item) { SetItem(index, item); }
    void Update(int32_t index, Updater* updater) {
        CheckChange();
        if (updater == nullptr) detail::ThrowArgumentNull("updater");
        if (index < 0) return;
        Items* old = ResolveOldValueIfNeeded();
        bool changed = EditSection(EditType::Update, [&] { return UpdateAt(index, updater); });
        DispatchIfNeeded(Args::Update(index, old), changed);
    }
    void Update(Match* match, Updater* updater) {
        CheckChange();
        if (match == nullptr) detail::ThrowArgumentNull("match");
        if (updater == nullptr) detail::ThrowArgumentNull("updater");
        Items* old = ResolveOldValueIfNeeded();
        int32_t position = -1;
        bool changed = EditSection(EditType::Update, [&] {
            position = items_->FindIndex([match](const T& v) { return match->Invoke(v); });
            return position >= 0 && UpdateAt(position, updater);
        });
        DispatchIfNeeded(Args::Update(position, old), changed);
    }
    void UpdateAll(Match* match, Updater* updater) {
        CheckChange();
        if (match == nullptr) detail::ThrowArgumentNull("match");
        if (updater == nullptr) detail::ThrowArgumentNull("updater");
        Items* old = ResolveOldValueIfNeeded();
        auto* updated = managed::New<Indexes>();
        bool changed = EditSection(EditType::Update, [&] {
            auto* matches = managed::New<Indexes>();
            for (int32_t i = 0; i < items_->Count(); ++i) {
                if (match->Invoke((*items_)[i])) matches->Add(i);
            }
            for (int32_t k = 0; k < matches->Count(); ++k) {
                if (UpdateAt((*matches)[k], updater)) updated->Add((*matches)[k]);
            }
            return updated->Count() > 0;
        });
        DispatchIfNeeded(Args::Update(updated, old), changed);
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
            return true;
        });
        DispatchIfNeeded(Args::Edit(old), changed);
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
        DispatchIfNeeded(Args::ForceUpdate(ResolveOldValueIfNeeded()), true);
    }
    bool Remove(const T& item) {
        CheckChange();
        int32_t p = items_->IndexOf(item);
        if (p < 0) return false;
        Items* old = ResolveOldValueIfNeeded();
        items_->RemoveAt(p);
        DispatchIfNeeded(Args::Remove(p, old), true);
        return true;
    }
    void RemoveAt(int32_t index) override {
        CheckChange();
        if (index < 0) return;
        Items* old = ResolveOldValueIfNeeded();
        items_->RemoveAt(index);
        DispatchIfNeeded(Args::Remove(index, old), true);
    }
    // Removes by position, highest first, so the reported positions are the removed ones even
    // when equal items appear elsewhere in the list.
    void RemoveAll(Match* match) {
        CheckChange();
        if (match == nullptr) detail::ThrowArgumentNull("match");
        Items* old = ResolveOldValueIfNeeded();
        auto* positions = managed::New<Indexes>();
        bool changed = EditSection(EditType::Remove, [&] {
            for (int32_t i = 0; i < items_->Count(); ++i) {
                if (match->Invoke((*items_)[i])) positions->Add(i);
            }
            for (int32_t k = positions->Count() - 1; k >= 0; --k) items_->RemoveAt((*positions)[k]);
            return positions->Count() > 0;
        });
        DispatchIfNeeded(Args::Remove(positions, old), changed);
    }
    void Clear() override {
        CheckChange();
        Items* old = ResolveOldValueIfNeeded();
        Indexes* indexes = Range(0, items_->Count());
        items_->Clear();
        DispatchIfNeeded(Args::Remove(indexes, old), true);
    }

    // ---- the untyped list protocol ----
    bool get_IsSynchronized() override { return false; }
    System::Object* get_SyncRoot() override { return this; }
    bool get_IsReadOnly() override { return false; }
    bool get_IsFixedSize() override { return false; }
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
    virtual void ValidateNotEditting() {
        switch (editType_) {
            case EditType::None:
                return;
            case EditType::Update:
                detail::ThrowStillEditting("Update");
            case EditType::Remove:
                detail::ThrowStillEditting("Remove");
            case EditType::Edit:
                detail::ThrowStillEditting("Edit");
        }
    }
    virtual void ValidateCallStackChanging() { Pinwale::ValidateCallStackChanging(rule_, dispatcher_); }
    bool IsDispatchable() const { return editType_ == EditType::None && IsDispatchableUnder(rule_, dispatcher_); }
    virtual Items* ResolveOldValueIfNeeded() {
        return IsDispatchable() && oldValueEnabled_ ? ResolveOldValue() : nullptr;
    }
    virtual Items* ResolveOldValue() { return CloneAll(items_); }
    virtual T ResolveOldItem(int32_t index) { return detail::CloneIfCloneable((*items_)[index]); }
    virtual void SetItem(int32_t index, const T& item) {
        CheckChange();
        Items* old = ResolveOldValueIfNeeded();
        T before = ResolveOldItem(index);
        (*items_)[index] = item;
        ++items_->_version;
        if (changesPolicy_ != nullptr && !changesPolicy_->Invoke(before, item)) return;
        DispatchIfNeeded(Args::Update(index, old), true);
    }
    static bool IsCompatibleObject(System::Object* value) { return detail::IsObjectOfType<T>(value); }
    // Null passes where T is an object type.
    static void ValidateNullAndNullsAreIllegal(System::Object* value) {
        if (value == nullptr && !detail::kIsManagedPointer<T>) detail::ThrowArgumentNullUnnamed();
    }
    void DispatchIfNeeded(Args* eventArgs, bool moreOptions) {
        if (moreOptions && IsDispatchable()) dispatcher_->Dispatch(this, eventArgs);
    }
    template <class F>
    bool EditSection(EditType type, F&& section) {
        if (type == EditType::None) detail::ThrowUnexpectedEditType();
        return detail::RunEditSection(editType_, type, std::forward<F>(section));
    }

  private:
    void CheckChange() {
        ValidateCallStackChanging();
        ValidateNotEditting();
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
    static Indexes* Range(int32_t start, int32_t count) {
        auto* r = managed::New<Indexes>(count);
        for (int32_t i = 0; i < count; ++i) r->Add(start + i);
        return r;
    }
    // The items themselves, or clones of all when the first can clone itself.
    static Items* CloneAll(Items* source) {
        auto* copy = managed::New<Items>(source->Count());
        bool clone = false;
        if constexpr (detail::kIsManagedPointer<T>) {
            clone =
                source->Count() > 0 && dynamic_cast<System::ICloneable*>(static_cast<System::Object*>((*source)[0]));
        }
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
        if (that == nullptr) managed::ThrowNew<System::NullReferenceException>("that");
        if (withCopyItem) return CloneAll(that->items_);
        auto* copy = managed::New<Items>(that->items_->Count());
        copy->AddRange(that->items_);
        return copy;
    }

    Items* items_ = nullptr;
    Dispatcher* dispatcher_ = nullptr;
    ChangesPolicy* changesPolicy_ = nullptr;
    EditType editType_ = EditType::None;
    BindableRules rule_ = BindableRules::NotAllowCallStackChanging;
    bool oldValueEnabled_ = false;
};

}  // namespace Pinwale

PINWALE_BINDINGS_CLOSED_GENERIC(ListChangedEventArgs, ListChangedEventArgs)
PINWALE_BINDINGS_CLOSED_GENERIC(BindableList, BindableList)
