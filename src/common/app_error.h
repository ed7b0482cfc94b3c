#pragma once
// The program reports failures by throwing: one top-level handler shows the text
// in an error box and the program goes on with its message loop.

#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace morvane {

class AppError : public std::exception {
public:
    using Places = std::vector<std::pair<std::wstring, std::wstring>>;

    explicit AppError(std::wstring message) : message_(std::move(message)) {}
    // A message the language files translate: the name of its text there and
    // the values of its places, with the English as the message.
    AppError(std::wstring message, std::wstring textName, Places places)
        : message_(std::move(message)), textName_(std::move(textName)), places_(std::move(places))
    {
    }

    const std::wstring& Message() const noexcept { return message_; }
    // Empty for a message said only in English.
    const std::wstring& TextName() const noexcept { return textName_; }
    const Places& PlaceValues() const noexcept { return places_; }
    const char* what() const noexcept override { return "morvane::AppError"; }

private:
    std::wstring message_;
    std::wstring textName_;
    Places places_;
};

// The error box ends a sentence with a full stop unless the text already ends in
// punctuation at or below '.', so "...integrity!" and "(x)" stay as they are.
std::wstring WithFullStop(std::wstring text);

}  // namespace morvane
