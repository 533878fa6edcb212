#pragma once
// Generic callables: Action<T...> returns nothing, Func<T..., TResult> returns its last type
// argument. Each closed type is a managed delegate class made on first use.

#include <cstddef>
#include <tuple>
#include <utility>

#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/Metadata.h"

namespace Pinwale {
namespace detail {
// The open definitions "Action`N" (N 1..8) and "Func`N" (N 1..9), registered with the core.
managed::Class* ActionDefinition(size_t arity);
managed::Class* FuncDefinition(size_t arity);

template <class... T>
struct FuncSignature {
    using All = std::tuple<T...>;
    static constexpr size_t N = sizeof...(T);
    using Result = std::tuple_element_t<N - 1, All>;
    template <size_t... I>
    static auto Make(std::index_sequence<I...>) -> Result (*)(std::tuple_element_t<I, All>...);
    using Type = std::remove_pointer_t<decltype(Make(std::make_index_sequence<N - 1>{}))>;
};
}  // namespace detail

template <class... A>
class Action : public managed::DelegateOf<void(A...)> {
    static_assert(sizeof...(A) >= 1, "the parameterless callable is System::Action");
};

template <class... T>
class Func : public managed::DelegateOf<typename detail::FuncSignature<T...>::Type> {};

}  // namespace Pinwale

namespace managed {
template <class... A>
struct ClassResolver<Pinwale::Action<A...>> {
    static Class* Get() {
        return CloseGeneric<Pinwale::Action<A...>, A...>(Pinwale::detail::ActionDefinition(sizeof...(A)));
    }
};
template <class... T>
struct ClassResolver<Pinwale::Func<T...>> {
    static Class* Get() {
        return CloseGeneric<Pinwale::Func<T...>, T...>(Pinwale::detail::FuncDefinition(sizeof...(T)));
    }
};
}  // namespace managed
