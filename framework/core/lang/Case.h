/*
 * Builds matchers step by step: each When or Default returns a new matcher and leaves the receiver
 * as it was. Literal patterns, fixed results and parameterless callbacks are first turned into
 * delegates of one predicate type and one reaction type, so the table can hold them untyped and
 * Apply can cast them back. CaseAction and CaseReturns deduce the types from their arguments,
 * create an empty matcher and forward to its When. The resolvers at the end close the managed
 * generic definitions over the same types, with the result type last.
 */
#pragma once

#include <cstddef>
// Pattern matching over one to four values: an immutable, ordered table of (condition, reaction)
// pairs with an optional fallback. Apply runs the first pair whose condition holds.
//
//   auto* m = CaseAction::When(3, disconnect).When(isError, processError).Default(processResponse);
//   m->Apply(state, client);

#include <cstdint>
#include <tuple>
#include <type_traits>

#include "framework/core/lang/Callables.h"
#include "platform/managed/Equality.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"

namespace managed {
class Image;
}

namespace Pinwale {

// The pair record shared by every matcher: an untyped predicate and reaction, each a delegate
// of the matcher's own callable type.
class CasePair : public System::Object {
    // The managed name is CasePairBase, which differs from the C++ name.
    MORVA_CLASS_NAMED("Pinwale", CasePair, "CasePairBase", System::Object)
  public:
    CasePair(System::Delegate* predicate, System::Delegate* callback) : predicate_(predicate), callback_(callback) {}
    System::Delegate* get_Predicate() const { return predicate_; }
    System::Delegate* get_Callback() const { return callback_; }

  private:
    // The exact delegate types are not recorded here, so a pair is usable only by a matcher with
    // the same type arguments as the one that made it.
    System::Delegate* predicate_;
    System::Delegate* callback_;
};
using CasePairs = managed::List<CasePair*>;

// Helpers outside the templates, shared by action and result matchers of every arity.
struct Case {
    // ArgumentNullException naming "predicate", then "callback".
    static void ValidateWhenArguments(System::Object* predicate, System::Object* callback);
    // The copy of the receiver's pairs with one more at the end.
    static CasePairs* Append(CasePairs* pairs, System::Delegate* predicate, System::Delegate* callback);
};

namespace detail {
// Candidate k equals pattern value k: same object or both null, else the candidate's own Equals.
template <class... T, size_t... I>
bool ValuesMatch(const std::tuple<T...>& pattern, const std::tuple<T...>& candidates, std::index_sequence<I...>) {
    // The fold goes left to right and stops at the first mismatch: pattern (1, 2) against
    // candidates (5, 2) fails on the first value and never compares the second.
    return (managed::EqualityTraits<T>::Equal(std::get<I>(candidates), std::get<I>(pattern)) && ...);
}
template <class... T>
Func<T..., bool>* ValuePredicate(const T&... values) {
    // The pattern is copied into the delegate, since the references passed in may not outlive this
    // call. For an object only the pointer is copied, so a later change to that object can change
    // what matches.
    return managed::NewDelegate<Func<T..., bool>>([pattern = std::tuple<T...>(values...)](T... candidates) {
        return ValuesMatch(pattern, std::tuple<T...>(candidates...), std::index_sequence_for<T...>{});
    });
}
}  // namespace detail

// A matcher can serve as the base for several others: if m has two pairs, m->When(...) returns one
// with three, and m still has two.
template <class... T>
class ActionMatcher final : public System::Object {
    static_assert(sizeof...(T) >= 1 && sizeof...(T) <= 4, "matchers take one to four values");

  public:
    using Predicate = Func<T..., bool>;
    using Reaction = Action<T...>;

    ActionMatcher() : pairs_(managed::New<CasePairs>()) {}
    // Takes the list as it is, without copying it. The list must not change afterwards, because
    // Default lets several matchers share one, and its pairs must hold this matcher's own
    // Predicate and Reaction types, since Apply casts without a check.
    ActionMatcher(CasePairs* pairs, Reaction* defaultCallback) : pairs_(pairs), defaultCallback_(defaultCallback) {}

    ActionMatcher* When(const T&... values, System::Action* callback) {
        // The predicate made here is never null, so in the value forms the argument test can only
        // fail on the callback.
        return When(detail::ValuePredicate<T...>(values...), Wrap(callback));
    }
    ActionMatcher* When(const T&... values, Reaction* callback) {
        return When(detail::ValuePredicate<T...>(values...), callback);
    }
    ActionMatcher* When(Predicate* predicate, System::Action* callback) { return When(predicate, Wrap(callback)); }
    ActionMatcher* When(Predicate* predicate, Reaction* callback) {
        // Runs before the append, so a bad argument throws here and not later in Apply. When both
        // are null the exception names the predicate.
        Case::ValidateWhenArguments(predicate, callback);
        // The fallback is carried over, so Default may come before or after the When calls.
        return managed::New<ActionMatcher>(Case::Append(pairs_, predicate, callback), defaultCallback_);
    }
    ActionMatcher* Default(System::Action* defaultCallback) { return Default(Wrap(defaultCallback)); }
    // Replaces an earlier fallback, and null removes it. Nothing is validated here, and the pair
    // list is shared, as only the fallback differs.
    ActionMatcher* Default(Reaction* defaultCallback) { return managed::New<ActionMatcher>(pairs_, defaultCallback); }

    void Apply(T... candidates) {
        for (int32_t i = 0; i < pairs_->get_Count(); ++i) {
            CasePair* pair = (*pairs_)[i];
            // Pairs are tried in the order they were added. If the first matches 3 and the second
            // is isError, Apply(3) runs the first reaction and never invokes isError.
            if (static_cast<Predicate*>(pair->get_Predicate())->Invoke(candidates...)) {
                static_cast<Reaction*>(pair->get_Callback())->Invoke(candidates...);
                // Leaving here keeps later pairs and the fallback from running as well.
                return;
            }
        }
        // With no match and no fallback, Apply does nothing.
        if (defaultCallback_) defaultCallback_->Invoke(candidates...);
    }

    int32_t PairCount() const { return pairs_->get_Count(); }

  private:
    // An empty Action stays empty: no reaction, and for Default no fallback.
    static Reaction* Wrap(System::Action* action) {
        // A null must stay null: a wrapper around it would pass the argument test in When and fail
        // only once Apply invoked it.
        if (!action) return nullptr;
        // Adapts a parameterless action to the reaction type by ignoring the candidates, so Apply
        // needs just one kind of call.
        return managed::NewDelegate<Reaction>([action](T...) { action->Invoke(); });
    }

    CasePairs* pairs_;
    // Null means there is no fallback.
    Reaction* defaultCallback_ = nullptr;
};

// TResult comes first here so that the values can form the trailing pack. In Reaction and in the
// managed class it comes last.
template <class TResult, class... T>
class ResultMatcher final : public System::Object {
    static_assert(sizeof...(T) >= 1 && sizeof...(T) <= 4, "matchers take one to four values");

  public:
    using Predicate = Func<T..., bool>;
    using Reaction = Func<T..., TResult>;
    using Producer = Func<TResult>;

    ResultMatcher() : pairs_(managed::New<CasePairs>()) {}
    ResultMatcher(CasePairs* pairs, Reaction* defaultCallback) : pairs_(pairs), defaultCallback_(defaultCallback) {}

    ResultMatcher* When(const T&... values, const TResult& result) {
        // Fixed results and producers become reactions over the values, so that every overload
        // ends in the predicate and reaction form below.
        return When(detail::ValuePredicate<T...>(values...), Fixed(result));
    }
    ResultMatcher* When(const T&... values, Producer* callback) {
        return When(detail::ValuePredicate<T...>(values...), Wrap(callback));
    }
    ResultMatcher* When(const T&... values, Reaction* callback) {
        return When(detail::ValuePredicate<T...>(values...), callback);
    }
    ResultMatcher* When(Predicate* predicate, const TResult& result) { return When(predicate, Fixed(result)); }
    ResultMatcher* When(Predicate* predicate, Producer* callback) { return When(predicate, Wrap(callback)); }
    ResultMatcher* When(Predicate* predicate, Reaction* callback) {
        Case::ValidateWhenArguments(predicate, callback);
        // Copies the table and keeps the fallback, as in ActionMatcher.
        return managed::New<ResultMatcher>(Case::Append(pairs_, predicate, callback), defaultCallback_);
    }
    ResultMatcher* Default(const TResult& defaultResult) { return Default(Fixed(defaultResult)); }
    ResultMatcher* Default(Producer* defaultCallback) { return Default(Wrap(defaultCallback)); }
    // Shares the pair list with the receiver. A null reaction or producer clears the fallback,
    // while a null result given as a value is a fallback that returns null.
    ResultMatcher* Default(Reaction* defaultCallback) { return managed::New<ResultMatcher>(pairs_, defaultCallback); }

    // The first matching pair's result, else the fallback's, else TResult's default value.
    TResult Apply(T... candidates) {
        for (int32_t i = 0; i < pairs_->get_Count(); ++i) {
            CasePair* pair = (*pairs_)[i];
            if (static_cast<Predicate*>(pair->get_Predicate())->Invoke(candidates...)) {
                // The reaction's result is final even when it is null or zero: the fallback is
                // used only when no predicate holds.
                return static_cast<Reaction*>(pair->get_Callback())->Invoke(candidates...);
            }
        }
        if (defaultCallback_) return defaultCallback_->Invoke(candidates...);
        // A caller can't tell this from a matched result of the same value. With one pair 3 -> 30
        // over int and no fallback, Apply(3) gives 30 and Apply(4) gives 0.
        return TResult{};
    }

  private:
    // The delegate is never null, so a null or zero result still passes the callback test in When.
    static Reaction* Fixed(const TResult& result) {
        return managed::NewDelegate<Reaction>([result](T...) { return result; });
    }
    static Reaction* Wrap(Producer* producer) {
        // Kept null so that When throws for it and Default takes it as no fallback.
        if (!producer) return nullptr;
        return managed::NewDelegate<Reaction>([producer](T...) { return producer->Invoke(); });
    }

    CasePairs* pairs_;
    Reaction* defaultCallback_ = nullptr;
};

namespace detail {
// First step from a predicate type to its matcher. Func<int, String*, bool> gives the signature
// bool(int, String*), from which MatcherOf picks ActionMatcher<int, String*>.
template <class F>
struct PredicateArgs;
template <class... A>
struct PredicateArgs<Func<A...>> {
    using Sig = typename FuncSignature<A...>::Type;
};
// Left undefined except for signatures returning bool, so other callables have no matcher type.
template <class Sig>
struct MatcherOf;
template <class... T>
struct MatcherOf<bool(T...)> {
    using ActionType = ActionMatcher<T...>;
    template <class R>
    using ResultType = ResultMatcher<R, T...>;
};
template <class F>
using ActionMatcherFor = typename MatcherOf<typename PredicateArgs<F>::Sig>::ActionType;
template <class F, class R>
using ResultMatcherFor = typename MatcherOf<typename PredicateArgs<F>::Sig>::template ResultType<R>;
// Keeps the reaction parameter out of type deduction: the values alone fix the types, and the
// reaction has to agree with them. When(3, cb) makes T1 int, so cb must be an Action<int>*.
template <class X>
using Same = std::type_identity_t<X>;
}  // namespace detail

// Entry point of action matchers; the arguments fix the arity and the candidate types.
struct CaseAction {
    // The types deduced here hold for the whole chain: later When calls and Apply take exactly
    // these types, in this order.
    template <class T1>
    static ActionMatcher<T1>* When(const T1& v1, System::Action* cb) {
        // The empty matcher is only a starting point. What the caller gets is the second matcher,
        // which holds the first pair.
        return managed::New<ActionMatcher<T1>>()->When(v1, cb);
    }
    template <class T1, class T2>
    static ActionMatcher<T1, T2>* When(const T1& v1, const T2& v2, System::Action* cb) {
        return managed::New<ActionMatcher<T1, T2>>()->When(v1, v2, cb);
    }
    template <class T1, class T2, class T3>
    static ActionMatcher<T1, T2, T3>* When(const T1& v1, const T2& v2, const T3& v3, System::Action* cb) {
        return managed::New<ActionMatcher<T1, T2, T3>>()->When(v1, v2, v3, cb);
    }
    template <class T1, class T2, class T3, class T4>
    static ActionMatcher<T1, T2, T3, T4>* When(const T1& v1, const T2& v2, const T3& v3, const T4& v4,
                                               System::Action* cb) {
        return managed::New<ActionMatcher<T1, T2, T3, T4>>()->When(v1, v2, v3, v4, cb);
    }
    // From here on the reaction receives the candidates given to Apply, not the pattern values.
    template <class T1>
    static ActionMatcher<T1>* When(const T1& v1, Action<detail::Same<T1>>* cb) {
        return managed::New<ActionMatcher<T1>>()->When(v1, cb);
    }
    template <class T1, class T2>
    static ActionMatcher<T1, T2>* When(const T1& v1, const T2& v2, Action<detail::Same<T1>, detail::Same<T2>>* cb) {
        return managed::New<ActionMatcher<T1, T2>>()->When(v1, v2, cb);
    }
    template <class T1, class T2, class T3>
    static ActionMatcher<T1, T2, T3>* When(const T1& v1, const T2& v2, const T3& v3,
                                           Action<detail::Same<T1>, detail::Same<T2>, detail::Same<T3>>* cb) {
        return managed::New<ActionMatcher<T1, T2, T3>>()->When(v1, v2, v3, cb);
    }
    template <class T1, class T2, class T3, class T4>
    static ActionMatcher<T1, T2, T3, T4>* When(
        const T1& v1, const T2& v2, const T3& v3, const T4& v4,
        Action<detail::Same<T1>, detail::Same<T2>, detail::Same<T3>, detail::Same<T4>>* cb) {
        return managed::New<ActionMatcher<T1, T2, T3, T4>>()->When(v1, v2, v3, v4, cb);
    }
    // Chosen over the one-value form for a Func returning bool, because Func<A...>* is the more
    // specialized parameter. The trailing bool is not a candidate: Func<int, bool> leads to
    // ActionMatcher<int>.
    template <class... A>
    static detail::ActionMatcherFor<Func<A...>>* When(Func<A...>* predicate, System::Action* cb) {
        return managed::New<detail::ActionMatcherFor<Func<A...>>>()->When(predicate, cb);
    }
    template <class... A>
    static detail::ActionMatcherFor<Func<A...>>* When(Func<A...>* predicate,
                                                      typename detail::ActionMatcherFor<Func<A...>>::Reaction* cb) {
        return managed::New<detail::ActionMatcherFor<Func<A...>>>()->When(predicate, cb);
    }
};

// Entry point of result matchers; TResult is named by the caller.
template <class TResult>
struct CaseReturns {
    template <class... A>
    using M = detail::ResultMatcherFor<Func<A...>, TResult>;

    // Value forms: the last argument is a fixed result, a Func<TResult> or a reaction over the values.
    template <class T1, class C>
    static ResultMatcher<TResult, T1>* When(const T1& v1, const C& last) {
        return managed::New<ResultMatcher<TResult, T1>>()->When(v1, last);
    }
    template <class T1, class T2, class C>
    static ResultMatcher<TResult, T1, T2>* When(const T1& v1, const T2& v2, const C& last) {
        return managed::New<ResultMatcher<TResult, T1, T2>>()->When(v1, v2, last);
    }
    template <class T1, class T2, class T3, class C>
    static ResultMatcher<TResult, T1, T2, T3>* When(const T1& v1, const T2& v2, const T3& v3, const C& last) {
        return managed::New<ResultMatcher<TResult, T1, T2, T3>>()->When(v1, v2, v3, last);
    }
    template <class T1, class T2, class T3, class T4, class C>
    static ResultMatcher<TResult, T1, T2, T3, T4>* When(const T1& v1, const T2& v2, const T3& v3, const T4& v4,
                                                        const C& last) {
        return managed::New<ResultMatcher<TResult, T1, T2, T3, T4>>()->When(v1, v2, v3, v4, last);
    }
    // Predicate forms.
    template <class... A, class C>
    requires std::is_same_v < std::tuple_element_t<sizeof...(A) - 1, std::tuple<A...>>,
    bool > static M<A...>* When(Func<A...>* predicate, const C& last) {
        // The constraint admits only a Func whose last type is bool. A pointer to another Func
        // goes to the value form and is compared as a plain value.
        return managed::New<M<A...>>()->When(predicate, last);
    }
};

// "Case" and the generic definitions "ActionMatcher`1" to "ActionMatcher`4" and "ResultMatcher`2" to "ResultMatcher`5".
struct CaseDefinitions {
    // One for Case plus four action and four result definitions. Raising the limit of four values
    // also means changing the static_asserts, the loop in Register and the sizes of its two
    // tables.
    static constexpr size_t kClassCount = 9;
    static void Register(managed::Image* image);
};

}  // namespace Pinwale

namespace managed {
namespace detail {
Class* ActionMatcherDefinition(size_t arity);
Class* ResultMatcherDefinition(size_t arity);
}  // namespace detail
template <class... T>
struct ClassResolver<Pinwale::ActionMatcher<T...>> {
    static Class* Get() {
        // The static_assert in the matcher keeps the arity within one to four, the slots that
        // Register fills.
        return CloseGeneric<Pinwale::ActionMatcher<T...>, T...>(detail::ActionMatcherDefinition(sizeof...(T)));
    }
};
template <class R, class... T>
struct ClassResolver<Pinwale::ResultMatcher<R, T...>> {
    static Class* Get() {
        // The result type moves to the end and adds one to the arity: ResultMatcher<bool, int>
        // closes ResultMatcher`2 over (int, bool).
        return CloseGeneric<Pinwale::ResultMatcher<R, T...>, T..., R>(
            detail::ResultMatcherDefinition(sizeof...(T) + 1));
    }
};
}  // namespace managed
