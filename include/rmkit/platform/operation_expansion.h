// Helpers for the users of operations.def: its parenthesised columns
// unpacked and counted, and the check that a provider serves an operation.
#pragma once

// RMKIT_UNPAREN (a, b) gives a, b.
#define RMKIT_UNPAREN(...) __VA_ARGS__

// RMKIT_COUNT (a, b) gives 2, and RMKIT_COUNT () 0; up to six, the words
// of a call in the log.
#define RMKIT_COUNT(...) RMKIT_COUNT_PICK(__VA_ARGS__ __VA_OPT__(, ) 6, 5, 4, 3, 2, 1, 0)
#define RMKIT_COUNT_PICK(a1, a2, a3, a4, a5, a6, count, ...) count

namespace rmkit {

class PlatformPort;

namespace detail {

template <typename Member>
struct DeclaringClass;

template <typename Class, typename Type>
struct DeclaringClass<Type Class::*> {
    using type = Class;
};

}  // namespace detail

// Whether `member`, an operation as a provider has it (&Provider::name),
// is the provider's own or a base's other than PlatformPort, where it is
// only declared.
template <typename Member>
constexpr bool serves_operation(Member) {
    return !__is_same(typename detail::DeclaringClass<Member>::type, PlatformPort);
}

}  // namespace rmkit

// Expanded for each operation inside a provider's namespace: fails the
// build with the operation's name where Provider leaves it to PlatformPort.
#define RMKIT_CHECK_SERVED(Provider, name)                  \
    static_assert(::rmkit::serves_operation(&Provider::name), \
                  #Provider " does not serve the platform operation " #name)
