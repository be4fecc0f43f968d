/*
 * A bare value converts to a successful Result and an Unexpected to a failed one; callers test
 * ok() before reaching for either side, because each accessor asserts it.
 */
#pragma once
// A value or an error, returned instead of thrown: failures cross layers as plain values.
#include <cassert>
#include <utility>
#include <variant>

namespace common {

template <class E>
struct Unexpected {
    E error;
};
template <class E>
Unexpected(E) -> Unexpected<E>;

template <class T, class E>
class [[nodiscard]] Result {
  public:
    // Choosing the alternative by index keeps value and error apart even when T and E are the same
    // type.
    Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    template <class F>
    Result(Unexpected<F> e) : v_(std::in_place_index<1>, std::move(e.error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    // With NDEBUG the assert is gone, and std::get throws std::bad_variant_access on the wrong
    // side.
    T& value() { return (assert(ok()), std::get<0>(v_)); }
    const T& value() const { return (assert(ok()), std::get<0>(v_)); }
    T& operator*() { return value(); }
    T* operator->() { return &value(); }
    E& error() { return (assert(!ok()), std::get<1>(v_)); }
    const E& error() const { return (assert(!ok()), std::get<1>(v_)); }

  private:
    std::variant<T, E> v_;
};

// Success carries nothing.
template <class E>
class [[nodiscard]] Result<void, E> {
  public:
    Result() = default;
    template <class F>
    Result(Unexpected<F> e) : error_(std::move(e.error)), ok_(false) {}

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    E& error() { return (assert(!ok_), error_); }
    const E& error() const { return (assert(!ok_), error_); }

  private:
    // Exists on success too, so E must be default-constructible here, unlike in the primary
    // template.
    E error_{};
    bool ok_ = true;
};

}  // namespace common
