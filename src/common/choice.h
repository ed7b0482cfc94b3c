#pragma once
// A user's selection held once, for every view that shows it: one value of T or
// none. Views and rules subscribe and hear each change after it is made; setting
// the value it already holds is no change and is heard by nobody.

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace morvane {

template <typename T>
class Choice {
public:
    using Listener = std::function<void(const std::optional<T>& now)>;

    Choice() = default;
    explicit Choice(std::optional<T> initial) : value_(std::move(initial)) {}
    Choice(const Choice&) = delete;
    Choice& operator=(const Choice&) = delete;

    const std::optional<T>& Value() const { return value_; }
    bool Holds(const T& value) const { return value_ == value; }

    void Set(std::optional<T> value)
    {
        if (value == value_)
            return;
        value_ = std::move(value);
        // A listener may set the choice again: each hears the latest value.
        for (size_t i = 0; i < listeners_.size(); ++i)
            listeners_[i](value_);
    }
    // A pick from a menu of marks: the value held is taken back, any other is
    // held instead.
    void Pick(const T& value) { Set(Holds(value) ? std::nullopt : std::optional<T>(value)); }

    // Heard in the order subscribed, for as long as the choice lives.
    void Subscribe(Listener listener) { listeners_.push_back(std::move(listener)); }

private:
    std::optional<T> value_;
    std::vector<Listener> listeners_;
};

// The one value of an on/off choice.
enum class FlagOn { On };

// An option that is on or off: a choice of one value.
class Flag : public Choice<FlagOn> {
public:
    explicit Flag(bool on = false) : Choice(on ? std::optional(FlagOn::On) : std::nullopt) {}
    bool IsOn() const { return Value().has_value(); }
    void SetOn(bool on) { Set(on ? std::optional(FlagOn::On) : std::nullopt); }
};

}  // namespace morvane
