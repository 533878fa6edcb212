// The bindable lists' shared body (BindableList.h): what a change does beside touching the items,
// once for every item type.
#include "framework/bindings/BindableList.h"

namespace Pinwale::detail {

bool BindableListCore::get_IsSynchronized() { return false; }
System::Object* BindableListCore::get_SyncRoot() { return this; }
bool BindableListCore::get_IsReadOnly() { return false; }
bool BindableListCore::get_IsFixedSize() { return false; }

void BindableListCore::ValidateNotEditting() {
    switch (editType_) {
        case EditType::None:
            return;
        case EditType::Update:
            ThrowStillEditting("Update");
        case EditType::Remove:
            ThrowStillEditting("Remove");
        case EditType::Edit:
            ThrowStillEditting("Edit");
    }
}

void BindableListCore::ValidateCallStackChanging() { Pinwale::ValidateCallStackChanging(rule_, dispatcher_); }

// The count goes up before the checks, so a change that is then refused is counted too. An
// unchanged count therefore proves that no change was begun, while a higher one does not prove
// that the items differ.
void BindableListCore::CheckChange() {
    ++changeCount_;
    ValidateCallStackChanging();
    ValidateNotEditting();
}

// The test comes first, so no position list or event is allocated when nothing will be sent.
void BindableListCore::DispatchChange(ListChangedEventKind kind, int32_t index, System::Object* oldValue,
                                      bool changed) {
    if (!changed || !IsDispatchable()) return;
    auto* indexes = managed::New<Indexes>();
    indexes->Add(index);
    Dispatch(kind, indexes, oldValue);
}

void BindableListCore::DispatchChange(ListChangedEventKind kind, Indexes* indexes, System::Object* oldValue,
                                      bool changed) {
    if (changed && IsDispatchable()) Dispatch(kind, indexes, oldValue);
}

// There is no `changed` flag here: a count of 0 still sends an event, with an empty position list.
void BindableListCore::DispatchRange(ListChangedEventKind kind, int32_t start, int32_t count,
                                     System::Object* oldValue) {
    if (IsDispatchable()) Dispatch(kind, Range(start, count), oldValue);
}

// The position list is left empty; readers go by the kind, for which get_Index and get_Count
// answer -1.
void BindableListCore::DispatchWhole(ListChangedEventKind kind, System::Object* oldValue, bool changed) {
    if (changed && IsDispatchable()) Dispatch(kind, managed::New<Indexes>(), oldValue);
}

// oldValue_ stays null on purpose: that is what makes OldValueObject call `restore` on first use.
// `at` must be a different list from `indexes`, or a handler altering the positions would spoil
// the rebuilt list.
void BindableListCore::DispatchRemoval(Indexes* indexes, System::Object* kept, System::Object* taken, Indexes* at,
                                       ListChangedEventArgsCore::RestoreOld restore, bool changed) {
    if (!changed || !IsDispatchable()) return;
    auto* args = static_cast<ListChangedEventArgsCore*>(shape_->argsClass()->CreateInstance());
    args->kind_ = ListChangedEventKind::Remove;
    args->indexes_ = indexes;
    args->oldKept_ = kept;
    args->oldTaken_ = taken;
    args->oldAt_ = at;
    args->restoreOld_ = restore;
    dispatcher_->DispatchWith(this, args, shape_->invoke);
}

// Consecutive positions from start: Range(3, 2) gives 3 and 4.
BindableListCore::Indexes* BindableListCore::Range(int32_t start, int32_t count) {
    auto* r = managed::New<Indexes>(count);
    for (int32_t i = 0; i < count; ++i) r->Add(start + i);
    return r;
}

// Keeps the order given and does not merge equal positions: Pair(2, 2) holds 2 twice.
BindableListCore::Indexes* BindableListCore::Pair(int32_t a, int32_t b) {
    auto* r = managed::New<Indexes>(2);
    r->Add(a);
    r->Add(b);
    return r;
}

// The event class and the invoker both come from shape_, so they have to belong to the same item
// type. A null oldValue is accepted, and get_OldValue then throws for that event.
void BindableListCore::Dispatch(ListChangedEventKind kind, Indexes* indexes, System::Object* oldValue) {
    // The closed event class is made by its class, as New<ListChangedEventArgs<T>> would.
    auto* args = static_cast<ListChangedEventArgsCore*>(shape_->argsClass()->CreateInstance());
    args->kind_ = kind;
    args->indexes_ = indexes;
    args->oldValue_ = oldValue;
    dispatcher_->DispatchWith(this, args, shape_->invoke);
}

}  // namespace Pinwale::detail
