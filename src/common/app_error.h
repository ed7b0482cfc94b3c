#pragma once
// The program reports failures by throwing: one top-level handler shows the text
// in an error box and the program goes on with its message loop.

#include <exception>
#include <string>

namespace morvane {

class AppError : public std::exception {
public:
    explicit AppError(std::wstring message) : message_(std::move(message)) {}

    const std::wstring& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return "morvane::AppError"; }

private:
    std::wstring message_;
};

// The error box ends a sentence with a full stop unless the text already ends in
// punctuation at or below '.', so "...integrity!" and "(x)" stay as they are.
std::wstring WithFullStop(std::wstring text);

}  // namespace morvane
