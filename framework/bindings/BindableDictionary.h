/*
 * Holds a map and reports its changes to bound handlers. A changing method first runs CheckChange,
 * then takes a snapshot of the old map if one is wanted, touches entries_, and last hands a
 * DictionaryChangedEventArgs to DispatchIfNeeded; a snapshot taken after the edit would show the
 * new state. Updaters and editors run inside EditSection, where editType_ makes a nested change
 * fail and holds events back until the section has ended. The untyped AddObject, SetItemObject and
 * RemoveObject convert their arguments and then take the same path as the typed methods.
 */
#pragma once
// An observable map: every change goes to the bound handlers as one event with its kind, the
// touched keys and, when enabled, a snapshot of the map as it was before.

#include <cstdint>
#include <initializer_list>
#include <type_traits>

#include "framework/bindings/BindableObject.h"
#include "framework/bindings/EventDispatcher.h"
#include "framework/core/lang/Callables.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/corlib/Iteration.h"
#include "platform/managed/corlib/NonGenericCollections.h"

namespace Pinwale {

// Update means values set under keys already present, Add and Remove name the keys that came or
// went, and Edit and ForceUpdate concern the whole map and carry no keys. Clear has no kind of its
// own: it is sent as Remove with the keys the map held.
enum class DictionaryChangedEventKind : int32_t { ForceUpdate = 0, Update = 1, Add = 2, Remove = 3, Edit = 4 };
MORVA_ENUM("Pinwale", DictionaryChangedEventKind, ForceUpdate, Update, Add, Remove, Edit)

namespace detail {
[[noreturn]] void ThrowMissingDictionaryOldValue();
[[noreturn]] void ThrowKeyNotFound();
[[noreturn]] void ThrowStillEditting(const char* type);
[[noreturn]] void ThrowArgumentNull(const char* name);
[[noreturn]] void ThrowEditorReturnedNothing();
[[noreturn]] void ThrowNullCallable();
// Only pointer keys can be null. For other key types the if constexpr leaves an empty body, so
// such a key need not be comparable with nullptr.
template <class K>
void ValidateNotNullKey(const K& key) {
    if constexpr (std::is_pointer_v<K>) {
        if (key == nullptr) ThrowArgumentNull("key");
    }
}
}  // namespace detail

// One change as the handlers see it. The key list and the snapshot are kept as the pointers given,
// not copied, so altering what get_Keys or get_OldValue returns alters it for later readers of the
// same event.
template <class TKey, class TValue>
class DictionaryChangedEventArgs : public System::EventArgs {
  public:
    using Keys = managed::List<TKey>;
    using Map = managed::Dictionary<TKey, TValue>;
    using Kind = DictionaryChangedEventKind;
    // Leaves keys_ null but the kind at ForceUpdate, so get_Count answers -1 without reading the
    // keys.
    DictionaryChangedEventArgs() = default;
    DictionaryChangedEventArgs(Kind kind, Keys* keys, Map* oldValue) : oldValue_(oldValue), kind_(kind), keys_(keys) {}

    static DictionaryChangedEventArgs* ForceUpdate(Map* oldValue) {
        return Make(Kind::ForceUpdate, managed::New<Keys>(), oldValue);
    }
    static DictionaryChangedEventArgs* Edit(Map* oldValue) { return Make(Kind::Edit, managed::New<Keys>(), oldValue); }
    static DictionaryChangedEventArgs* Update(const TKey& key, Map* oldValue) {
        return Make(Kind::Update, One(key), oldValue);
    }
    static DictionaryChangedEventArgs* Update(Keys* keys, Map* oldValue) { return Make(Kind::Update, keys, oldValue); }
    static DictionaryChangedEventArgs* Add(const TKey& key, Map* oldValue) {
        return Make(Kind::Add, One(key), oldValue);
    }
    static DictionaryChangedEventArgs* Add(Keys* keys, Map* oldValue) { return Make(Kind::Add, keys, oldValue); }
    static DictionaryChangedEventArgs* Remove(const TKey& key, Map* oldValue) {
        return Make(Kind::Remove, One(key), oldValue);
    }
    static DictionaryChangedEventArgs* Remove(Keys* keys, Map* oldValue) { return Make(Kind::Remove, keys, oldValue); }

    Kind get_Kind() const { return kind_; }
    Keys* get_Keys() const { return keys_; }
    // -1 stands for the whole map, since these two kinds come with an empty key list. A Remove of
    // two keys gives 2.
    int32_t get_Count() const { return kind_ == Kind::ForceUpdate || kind_ == Kind::Edit ? -1 : keys_->Count(); }
    // Throws when the event carries no snapshot, as happens when the dictionary's old-value
    // setting was off at the time of the change. A handler that reads this needs the setting
    // turned on beforehand.
    Map* get_OldValue() const {
        if (oldValue_ == nullptr) detail::ThrowMissingDictionaryOldValue();
        return oldValue_;
    }
    bool KindIsAnyOf(Kind kind, std::initializer_list<Kind> more = {}) const {
        return detail::KindIsAnyOf(kind_, kind, more);
    }

  private:
    static DictionaryChangedEventArgs* Make(Kind kind, Keys* keys, Map* oldValue) {
        return managed::New<DictionaryChangedEventArgs>(kind, keys, oldValue);
    }
    static Keys* One(const TKey& key) {
        auto* keys = managed::New<Keys>();
        keys->Add(key);
        return keys;
    }
    Map* oldValue_ = nullptr;
    Kind kind_ = Kind::ForceUpdate;
    Keys* keys_ = nullptr;
};

// Also offered through the untyped dictionary protocol (System.Collections.IDictionary).
template <class TKey, class TValue>
class BindableDictionary : public System::Object, public System::Collections::IDictionary {
  public:
    // The kind of section now open. ValidateNotEditting turns a value other than None into an
    // exception naming the section, and IsDispatchable answers false for it.
    enum class EditType : int32_t { None = 0, Update = 1, Remove = 2, Edit = 3 };
    using Args = DictionaryChangedEventArgs<TKey, TValue>;
    using Dispatcher = EventDispatcher<Args>;
    using Handler = EventHandler<Args>;
    using Map = managed::Dictionary<TKey, TValue>;
    using Keys = managed::List<TKey>;
    using ChangesPolicy = Func<TValue, TValue, bool>;
    using Updater = Func<TValue, TValue>;
    using Match = Func<TKey, TValue, bool>;
    using Iterator = Action<TKey, TValue>;
    using Editor = Func<Map*, Map*>;
    using ValueAction = Action<TValue>;
    using MapAction = Action<Map*>;

    // The bool forms take a bool only: a map or another dictionary of the wrong type must not
    // convert to the flag and give an empty dictionary, so such calls do not compile.
    template <class Flag>
    static constexpr bool kIsFlag = std::is_same_v<Flag, bool>;

    BindableDictionary() : BindableDictionary(nullptr, BindableRules::NotAllowCallStackChanging, false) {}
    explicit BindableDictionary(Map* dictionary)
        : BindableDictionary(dictionary, BindableRules::NotAllowCallStackChanging, false) {}
    explicit BindableDictionary(BindableRules rule) : BindableDictionary(nullptr, rule, false) {}
    template <class Flag, std::enable_if_t<kIsFlag<Flag>, int> = 0>
    explicit BindableDictionary(Flag oldValueEnabled)
        : BindableDictionary(nullptr, BindableRules::NotAllowCallStackChanging, oldValueEnabled) {}
    BindableDictionary(Map* dictionary, BindableRules rule) : BindableDictionary(dictionary, rule, false) {}
    template <class Flag, std::enable_if_t<kIsFlag<Flag>, int> = 0>
    BindableDictionary(Map* dictionary, Flag oldValueEnabled)
        : BindableDictionary(dictionary, BindableRules::NotAllowCallStackChanging, oldValueEnabled) {}
    // Copies that as (that, true, false) and (that, withTakeOverHandler, false).
    explicit BindableDictionary(BindableDictionary* that) : BindableDictionary(that, true, false) {}
    template <class Flag, std::enable_if_t<kIsFlag<Flag>, int> = 0>
    BindableDictionary(BindableDictionary* that, Flag withTakeOverHandler)
        : BindableDictionary(that, withTakeOverHandler, false) {}
    // The map is copied entry by entry, so later additions to the caller's map do not reach this
    // one, nor the reverse; value objects are not cloned but shared. A null map gives an empty
    // dictionary.
    BindableDictionary(Map* dictionary, BindableRules rule, bool oldValueEnabled)
        : entries_(Copy(dictionary)),
          dispatcher_(managed::New<Dispatcher>()),
          rule_(rule),
          oldValueEnabled_(oldValueEnabled) {}
    // entries_ is declared first and is therefore initialised first: CopiedEntries throws for a
    // null that before the other initialisers dereference it, so the member order matters. A
    // section open in that is not carried over; editType_ starts as None here.
    BindableDictionary(BindableDictionary* that, bool withTakeOverHandler, bool withCopyItem)
        : entries_(CopiedEntries(that, withCopyItem)),
          dispatcher_(withTakeOverHandler ? managed::New<Dispatcher>(that->dispatcher_) : managed::New<Dispatcher>()),
          changesPolicy_(that->changesPolicy_),
          rule_(that->rule_),
          oldValueEnabled_(that->oldValueEnabled_) {}

    // ---- queries ----
    int32_t get_Count() const override { return entries_->Count(); }
    bool IsEmpty() const { return entries_->Count() < 1; }
    // A missing key throws instead of giving a default value; TryGetValue is the form for keys
    // that may be absent.
    TValue get_Item(const TKey& key) {
        ValidateContainsKey(key);
        return entries_->get_Item(key);
    }
    bool ContainsKey(const TKey& key) const {
        detail::ValidateNotNullKey(key);
        return entries_->ContainsKey(key);
    }
    bool ContainsValue(const TValue& value) const { return entries_->ContainsValue(value); }
    bool TryGetValue(const TKey& key, TValue* value) const { return entries_->TryGetValue(key, value); }
    Keys* get_Keys() { return entries_->get_Keys(); }
    managed::List<TValue>* get_Values() { return entries_->get_Values(); }
    // Walks the live map, while ForEach walks a snapshot. A loop body that changes the dictionary
    // belongs in ForEach.
    typename Map::Iterator begin() { return entries_->begin(); }
    typename Map::Iterator end() { return entries_->end(); }
    // The callback may add or remove entries without disturbing the loop, but the loop will not
    // show it those changes. Where the snapshot holds clones, altering a value in the callback
    // leaves the stored one as it was.
    void ForEach(Iterator* iterator) {
        if (iterator == nullptr) detail::ThrowArgumentNull("iterator");
        Map* snapshot = ResolveCurrentEntries();
        for (auto& e : *snapshot) iterator->Invoke(e.key, e.value);
    }
    // The result is a new map filled from the snapshot, so it may hold clones of the values and
    // not the stored objects (see CloneAll).
    Map* Filter(Match* match) {
        if (match == nullptr) detail::ThrowArgumentNull("match");
        auto* result = managed::New<Map>();
        Map* snapshot = ResolveCurrentEntries();
        for (auto& e : *snapshot) {
            if (match->Invoke(e.key, e.value)) result->Add(e.key, e.value);
        }
        return result;
    }
    Keys* MatchKeys(Match* match) { return Filter(match)->get_Keys(); }
    BindableRules get_Rule() const { return rule_; }
    void set_Rule(BindableRules rule) { rule_ = rule; }
    bool get_OldValueEnabled() const { return oldValueEnabled_; }
    // The flag is read afresh at each change, so a new setting counts from the next change on;
    // events already made keep what they carry.
    void set_OldValueEnabled(bool enabled) { oldValueEnabled_ = enabled; }
    bool get_Editting() const { return editType_ != EditType::None; }

    // ---- the untyped dictionary protocol (keys and values checked, then as the typed forms) ----
    bool get_IsSynchronized() override { return false; }
    System::Object* get_SyncRoot() override { return this; }
    bool get_IsReadOnly() override { return false; }
    bool get_IsFixedSize() override { return false; }
    System::Object* GetItemObject(System::Object* key) override {
        ValidateObjectEnableAsKey(key);
        return managed::ToObject(get_Item(managed::ElementAs<TKey>(key)));
    }
    // Both arguments are checked before set_Item runs, so a value of the wrong type leaves the map
    // as it was and sends no event.
    void SetItemObject(System::Object* key, System::Object* value) override {
        ValidateObjectEnableAsKey(key);
        ValidateObjectEnableAsValue(value);
        set_Item(managed::ElementAs<TKey>(key), managed::ElementAs<TValue>(value));
    }
    void AddObject(System::Object* key, System::Object* value) override {
        ValidateObjectEnableAsKey(key);
        ValidateObjectEnableAsValue(value);
        Add(managed::ElementAs<TKey>(key), managed::ElementAs<TValue>(value));
    }
    bool ContainsObject(System::Object* key) override {
        ValidateObjectEnableAsKey(key);
        return ContainsKey(managed::ElementAs<TKey>(key));
    }
    void RemoveObject(System::Object* key) override {
        ValidateObjectEnableAsKey(key);
        Remove(managed::ElementAs<TKey>(key));
    }
    // The entries as DictionaryEntry values (into an array of them, or of objects).
    void CopyToArray(managed::ArrayBase* array, int32_t index) override {
        // The check comes before the first write, so an array it refuses is not left half filled.
        // With index 2 and three entries, slots 2, 3 and 4 are written.
        managed::CheckUntypedCopy(array, index, entries_->Count(),
                                  managed::ClassOf<System::Collections::DictionaryEntry>());
        int32_t i = index;
        for (auto& e : *entries_) {
            managed::SetArrayElement(array, i++,
                                     managed::Box(System::Collections::DictionaryEntry{managed::ToObject(e.key),
                                                                                       managed::ToObject(e.value)}));
        }
    }
    // The enumerator is given the map held at this moment. Edit puts another map in entries_, so
    // an enumerator made earlier was not given the new entries.
    System::Collections::IDictionaryEnumerator* GetEnumerator() override {
        return managed::New<managed::DictionaryObjectEnumerator<TKey, TValue>>(entries_);
    }
    // A list filled now, not a view: later changes to the dictionary do not show in it.
    System::Collections::ICollection* GetKeysObject() override {
        auto* keys = managed::New<managed::List<System::Object*>>(entries_->Count());
        for (auto& e : *entries_) keys->Add(managed::ToObject(e.key));
        return managed::New<managed::ObjectCollection>(keys);
    }
    System::Collections::ICollection* GetValuesObject() override {
        auto* values = managed::New<managed::List<System::Object*>>(entries_->Count());
        for (auto& e : *entries_) values->Add(managed::ToObject(e.value));
        return managed::New<managed::ObjectCollection>(values);
    }

    // ---- binding ----
    void Bind(Handler* handler) { dispatcher_->AddHandler(handler, false); }
    void Bind(System::Object* target, Handler* handler) { dispatcher_->AddHandler(target, handler, false); }
    // The true flag registers the handler as a once handler, the kind IsBindingOnce asks about;
    // Bind passes false.
    void BindOnce(Handler* handler) { dispatcher_->AddHandler(handler, true); }
    void BindOnce(System::Object* target, Handler* handler) { dispatcher_->AddHandler(target, handler, true); }
    bool IsBinding() const { return !dispatcher_->get_HandlerIsEmpty(); }
    bool IsBinding(Handler* binder) { return dispatcher_->ContainsHandler(binder, false); }
    bool IsBindingOnce() const { return !dispatcher_->get_OnceHandlerIsEmpty(); }
    bool IsBindingOnce(Handler* binder) { return dispatcher_->ContainsHandler(binder, true); }
    void Unbind(Handler* binder) { dispatcher_->RemoveHandler(binder); }
    void UnBindAll() { dispatcher_->RemoveAllHandlers(); }
    // The policy gets the old and the new value and decides whether an update is reported, not
    // whether it is made: the new value is stored even when it answers false. With no policy set,
    // each update counts as a change. Add, Remove and Edit do not consult it.
    void SetChangesPolicy(ChangesPolicy* changesPolicy) { changesPolicy_ = changesPolicy; }

    // ---- changes ----
    void Add(const TKey& key, const TValue& value) {
        detail::ValidateNotNullKey(key);
        CheckChange();
        Map* old = ResolveCurrentEntriesIfNeeded();
        entries_->Add(key, value);
        DispatchIfNeeded(Args::Add(key, old), true);
    }
    // A key already present fails after the pairs before it were added; those are still reported.
    void Add(Map* dictionary) {
        if (dictionary == nullptr) detail::ThrowArgumentNull("dictionary");
        CheckChange();
        Map* old = ResolveCurrentEntriesIfNeeded();
        auto* added = managed::New<Keys>();
        try {
            for (auto& e : *dictionary) {
                entries_->Add(e.key, e.value);
                added->Add(e.key);
            }
        } catch (...) {
            // The list holds just the keys that went in before the failure: if the third of four
            // pairs fails, handlers get one Add event with two keys, and after that the caller
            // gets the exception.
            DispatchIfNeeded(Args::Add(added, old), added->Count() > 0);
            throw;
        }
        DispatchIfNeeded(Args::Add(added, old), added->Count() > 0);
    }
    void Update(const TKey& key, const TValue& value) {
        CheckChange();
        // Throws for a null or missing key before anything is touched. It must be read ahead of
        // set_Item, because the policy compares it with the new value.
        TValue before = ResolveCurrentValue(key);
        Map* old = ResolveCurrentEntriesIfNeeded();
        entries_->set_Item(key, value);
        DispatchIfNeeded(Args::Update(key, old), changesPolicy_ == nullptr || changesPolicy_->Invoke(before, value));
    }
    void Update(const TKey& key, Updater* updater) {
        CheckChange();
        // The updater works on this value, a clone where the value can be cloned, while `before`
        // keeps the stored one. In-place work on a clone thus leaves the policy an unaltered value
        // to compare with.
        TValue forUpdate = ResolveCurrentValue(key);
        Map* old = ResolveCurrentEntriesIfNeeded();
        TValue before = entries_->get_Item(key);
        bool changed = EditSection(EditType::Update, [&] {
            // Tested here, after the key, so a missing key is what gets reported when both
            // arguments are wrong.
            if (updater == nullptr) detail::ThrowArgumentNull("updater");
            TValue next = updater->Invoke(forUpdate);
            entries_->set_Item(key, next);
            return changesPolicy_ == nullptr || changesPolicy_->Invoke(before, next);
        });
        // This has to stay outside the section: IsDispatchable answers false while editType_ is
        // set, and the event would be dropped.
        DispatchIfNeeded(Args::Update(key, old), changed);
    }
    // The updater acts on the value in place; the value it was given is stored back.
    void Update(const TKey& key, ValueAction* updater) {
        Update(key, managed::NewDelegate<Updater>([updater](TValue value) {
                   if (updater == nullptr) detail::ThrowNullCallable();
                   updater->Invoke(value);
                   return value;
               }));
    }
    // One event covers all updated keys. With four matches of which the policy accepts one, four
    // values are stored and the event names one key; if it accepts none, the four are still stored
    // but no event is sent.
    void UpdateAll(Match* match, Updater* updater) {
        if (match == nullptr) detail::ThrowArgumentNull("match");
        if (updater == nullptr) detail::ThrowArgumentNull("updater");
        CheckChange();
        Map* old = ResolveCurrentEntriesIfNeeded();
        auto* changes = managed::New<Keys>();
        bool changed = EditSection(EditType::Update, [&] {
            // The loop needs a map of its own, since its body writes to entries_.
            Map* snapshot = ResolveCurrentEntries();
            for (auto& e : *snapshot) {
                if (!match->Invoke(e.key, e.value)) continue;
                TValue next = updater->Invoke(e.value);
                entries_->set_Item(e.key, next);
                if (changesPolicy_ == nullptr || changesPolicy_->Invoke(e.value, next)) changes->Add(e.key);
            }
            return changes->Count() > 0;
        });
        DispatchIfNeeded(Args::Update(changes, old), changed);
    }
    // Also refused inside another section, so an outer section keeps its guard to the end.
    void Edit(Editor* editor) {
        if (editor == nullptr) detail::ThrowArgumentNull("editor");
        CheckChange();
        Map* old = ResolveCurrentEntriesIfNeeded();
        // A second snapshot, separate from `old`: the editor may alter this one freely, and the
        // map shown to handlers must not pick up those alterations.
        Map* forEdit = ResolveCurrentEntries();
        bool changed = EditSection(EditType::Edit, [&] {
            Map* result = editor->Invoke(forEdit);
            if (result == nullptr) detail::ThrowEditorReturnedNothing();
            // The result is copied into a new map, so one the editor keeps, or the alternate given
            // to Edit(Map*), is not tied to entries_ afterwards. The null test stands before this,
            // so an editor that returns nothing leaves the old entries in place.
            entries_ = Copy(result);
            return true;
        });
        DispatchIfNeeded(Args::Edit(old), changed);
    }
    // The editor changes the snapshot it is given; that snapshot becomes the entries.
    void Edit(MapAction* editor) {
        if (editor == nullptr) detail::ThrowArgumentNull("editor");
        Edit(managed::NewDelegate<Editor>([editor](Map* forEdit) {
            editor->Invoke(forEdit);
            return forEdit;
        }));
    }
    // Goes through the editor form, so handlers get a single Edit event without keys, even when
    // alternate has the same content as the current map.
    void Edit(Map* alternate) {
        if (alternate == nullptr) detail::ThrowArgumentNull("alternate");
        Edit(managed::NewDelegate<Editor>([alternate](Map*) { return alternate; }));
    }
    // No entry is touched, yet the usual checks apply, so the call is refused inside an open
    // section.
    void ForceUpdate() {
        CheckChange();
        DispatchIfNeeded(Args::ForceUpdate(ResolveCurrentEntriesIfNeeded()), true);
    }
    // Returns whether at least one key was removed; absent keys are skipped. On a map holding a
    // and c, Remove(a, {b, c}) sends one event naming a and c and returns true.
    bool Remove(const TKey& key, std::initializer_list<TKey> more = {}) {
        detail::ValidateNotNullKey(key);
        CheckChange();
        Map* old = ResolveCurrentEntriesIfNeeded();
        auto* removed = managed::New<Keys>();
        try {
            if (entries_->Remove(key)) removed->Add(key);
            for (const TKey& k : more) {
                if (entries_->Remove(k)) removed->Add(k);
            }
        } catch (...) {
            // Only the first key is tested for null up front, so a later one may fail when others
            // are already gone. Those are reported before the exception goes on to the caller.
            DispatchIfNeeded(Args::Remove(removed, old), removed->Count() > 0);
            throw;
        }
        DispatchIfNeeded(Args::Remove(removed, old), removed->Count() > 0);
        return removed->Count() > 0;
    }
    // The predicate sees the snapshot's values while the removal goes to entries_ by key, so
    // removing does not disturb the loop. A null match is refused only when there are entries to
    // test.
    bool Remove(Match* match) {
        CheckChange();
        Map* old = ResolveCurrentEntriesIfNeeded();
        auto* removed = managed::New<Keys>();
        if (entries_->Count() > 0) {
            if (match == nullptr) detail::ThrowArgumentNull("match");
            Map* snapshot = ResolveCurrentEntries();
            for (auto& e : *snapshot) {
                if (match->Invoke(e.key, e.value) && entries_->Remove(e.key)) removed->Add(e.key);
            }
        }
        DispatchIfNeeded(Args::Remove(removed, old), removed->Count() > 0);
        return removed->Count() > 0;
    }
    void Clear() override {
        CheckChange();
        Map* old = ResolveCurrentEntriesIfNeeded();
        // Read before the clear, since the emptied map could no longer name the keys to report. A
        // map that was already empty sends nothing.
        Keys* keys = entries_->get_Keys();
        entries_->Clear();
        DispatchIfNeeded(Args::Remove(keys, old), keys->Count() > 0);
    }
    // Handlers can tell the two cases apart: setting key 5 twice on an empty map gives an Add and
    // then an Update, the latter only if the policy accepts it.
    void set_Item(const TKey& key, const TValue& value) {
        if (ContainsKey(key)) {
            Update(key, value);
        } else {
            Add(key, value);
        }
    }

  protected:
    // A null key fails with ArgumentNullException, a key or value that is not a TKey or TValue (a
    // null value included) with ArgumentException "not of type: …".
    static void ValidateObjectEnableAsKey(System::Object* key) {
        if (key == nullptr) detail::ThrowArgumentNull("key");
        if (!detail::IsObjectOfType<TKey>(key))
            detail::ThrowNotOfType(managed::ClassOf<std::remove_pointer_t<TKey>>(), "key");
    }
    static void ValidateObjectEnableAsValue(System::Object* value) {
        if (value == nullptr || !detail::IsObjectOfType<TValue>(value)) {
            detail::ThrowNotOfType(managed::ClassOf<std::remove_pointer_t<TValue>>(), "value");
        }
    }
    virtual void ValidateContainsKey(const TKey& key) {
        detail::ValidateNotNullKey(key);
        if (!entries_->ContainsKey(key)) detail::ThrowKeyNotFound();
    }
    // The qualified name reaches the namespace function; the bare name would find this member,
    // which takes no arguments.
    virtual void ValidateCallStackChanging() { Pinwale::ValidateCallStackChanging(rule_, dispatcher_); }
    virtual void ValidateNotEditting() {
        // The throwing helpers are [[noreturn]], so the cases need no break and cannot run into
        // the next one.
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
    // Decides about the snapshot as well as the event, through ResolveCurrentEntriesIfNeeded, so
    // an override affects both.
    virtual bool IsDispatchable() { return editType_ == EditType::None && IsDispatchableUnder(rule_, dispatcher_); }
    // A change made while dispatch is not allowed still stands; its event is dropped here, not
    // queued for later.
    virtual void DispatchIfNeeded(Args* eventArgs, bool needed) {
        if (needed && IsDispatchable()) dispatcher_->Dispatch(this, eventArgs);
    }
    // Null when no event could go out or old values are off, which spares copying the whole map on
    // each change.
    virtual Map* ResolveCurrentEntriesIfNeeded() {
        return IsDispatchable() && oldValueEnabled_ ? ResolveCurrentEntries() : nullptr;
    }
    virtual Map* ResolveCurrentEntries() { return CloneAll(entries_); }
    virtual TValue ResolveCurrentValue(const TKey& key) {
        ValidateContainsKey(key);
        return detail::CloneIfCloneable(entries_->get_Item(key));
    }
    template <class F>
    bool EditSection(EditType type, F&& section) {
        return detail::RunEditSection(editType_, type, std::forward<F>(section));
    }

  private:
    // Must run before a method touches entries_. A refusal is an exception, and at this point
    // there is nothing to undo.
    void CheckChange() {
        ValidateCallStackChanging();
        ValidateNotEditting();
    }
    static Map* Copy(Map* source) {
        auto* copy = managed::New<Map>();
        if (source != nullptr) {
            for (auto& e : *source) copy->Add(e.key, e.value);
        }
        return copy;
    }
    // The first value decides for all: if it is ICloneable, each value goes through CloneRequired,
    // otherwise the pointers are copied as they are. A null first value counts as not cloneable,
    // because dynamic_cast gives null for it. Values that are not managed pointers are plainly
    // copied.
    static Map* CloneAll(Map* source) {
        auto* copy = managed::New<Map>();
        bool clone = false;
        for (auto& e : *source) {
            if constexpr (detail::kIsManagedPointer<TValue>) {
                // The copy is empty only on the first pass, so the type test runs once.
                if (copy->Count() == 0)
                    clone = dynamic_cast<System::ICloneable*>(static_cast<System::Object*>(e.value));
                copy->Add(e.key, clone ? detail::CloneRequired(e.value) : e.value);
            } else {
                copy->Add(e.key, e.value);
            }
        }
        return copy;
    }
    static Map* CopiedEntries(BindableDictionary* that, bool withCopyItem) {
        if (that == nullptr) managed::ThrowNew<System::NullReferenceException>("that");
        return withCopyItem ? that->ResolveCurrentEntries() : Copy(that->entries_);
    }

    // Set by each constructor and replaced as a whole by Edit, so a pointer to it should not be
    // held across a change.
    Map* entries_ = nullptr;
    Dispatcher* dispatcher_ = nullptr;
    ChangesPolicy* changesPolicy_ = nullptr;
    EditType editType_ = EditType::None;
    BindableRules rule_ = BindableRules::NotAllowCallStackChanging;
    bool oldValueEnabled_ = false;
};

}  // namespace Pinwale

PINWALE_BINDINGS_CLOSED_GENERIC(DictionaryChangedEventArgs, DictionaryChangedEventArgs)
PINWALE_BINDINGS_CLOSED_GENERIC(BindableDictionary, BindableDictionary)
