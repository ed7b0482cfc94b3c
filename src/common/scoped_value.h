#pragma once
// Sets a variable for the length of a scope and puts back what it held before,
// also when the scope is left by an exception, so a flag such as "the code is
// changing this itself" can never stay raised. Putting back the earlier value,
// not a fixed one, keeps an outer scope's setting when two nest.

#include <utility>

namespace morvane {

template <typename T>
class ScopedValue {
public:
    ScopedValue(T& variable, T value) : variable_(variable), previous_(std::exchange(variable, std::move(value))) {}
    ~ScopedValue() { variable_ = std::move(previous_); }

    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& variable_;
    T previous_;
};

}  // namespace morvane
