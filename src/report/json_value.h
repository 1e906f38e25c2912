#pragma once
// The values the JSON view builds its document from, and their writer.
//
// A number carries the width the run stored it at, taken from its C++ type:
// a `float` (32-bit), a `double` (64-bit) or an `int32_t` count. Each is
// written by one function, JsonNumber::Text, in the shortest text that reads
// back to the same value at its own width (a float's 0.09490204, never the
// double it widens to); an undefined real (NaN or an infinity) is null. No
// other arithmetic type converts: an unsigned or 64-bit count, a long double
// or a char does not compile, so no figure can be written at a width other
// than its own. A 64-bit variable that holds a 32-bit result is narrowed where
// it goes in (`static_cast<float>(x)`), as its record writes it.
//
//     Json row{{"elevation_in", JsonNumber(row.positionInches)},  // float
//              {"M_uH", JsonNumber(row.M)},                       // double
//              {"extra_passes", t.extraPasses}};                  // int32_t
//     row["K_loops"] = JsonNumber(row.KLoops);  // added last, or replaced in place
//     Json maybe = x ? JsonNumber(*x) : Json(nullptr);
//
// `JsonNumber(x)` and `x` itself are the same; the wrapper gives a
// conditional its one type. Objects keep their members in the order they
// were put in. Texts are UTF-8; invalid bytes are replaced when written.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace tavro::report {

template <typename T>
concept Arithmetic = std::is_arithmetic_v<T>;

class JsonNumber {
public:
    JsonNumber(float x) : value_(x), width_(Width::k32) {}
    JsonNumber(double x) : value_(x), width_(Width::k64) {}
    JsonNumber(int32_t n) : value_(n), width_(Width::kCount) {}
    // Any other width has no text of its own.
    template <Arithmetic T>
    JsonNumber(T) = delete;

    // The shortest text for the number's width; "null" for an undefined real.
    std::string Text() const;

private:
    enum class Width : uint8_t { k32, k64, kCount };
    double value_;  // holds a float or an int32_t exactly
    Width width_;
};

// true or false, or a number of a width JsonNumber writes.
template <typename T>
concept JsonScalar = std::is_same_v<T, bool> || std::is_constructible_v<JsonNumber, T>;

class Json {
public:
    using Member = std::pair<std::string, Json>;

    Json() = default;  // null
    Json(std::nullptr_t) {}
    Json(JsonNumber n) : value_(n) {}
    // true or false, or a number of its type's width. (A template, so that no
    // pointer or number of another width turns into a bool on the way.)
    template <JsonScalar T>
    Json(T x) {
        if constexpr (std::is_same_v<T, bool>) {
            value_ = x;
        } else {
            value_ = JsonNumber(x);
        }
    }
    Json(const char* text) : value_(std::make_shared<const std::string>(text)) {}
    Json(std::string_view text) : value_(std::make_shared<const std::string>(text)) {}
    Json(std::string text) : value_(std::make_shared<const std::string>(std::move(text))) {}
    // An object, its members in this order.
    Json(std::initializer_list<Member> members) : value_(std::vector<Member>(members)) {}

    static Json array() {
        Json list;
        list.value_ = std::vector<Json>();
        return list;
    }

    // Appends to an array (a null becomes an empty one first).
    void push_back(Json element);
    // The last element of an array.
    Json& back();
    // The object's member of that name, added last (as null) when missing; a
    // null becomes an empty object first.
    Json& operator[](std::string_view key);

    // Two-space indentation as deep as `indent`, no line end after it.
    void Write(std::ostream& out, int indent = 0) const;

private:
    // A text is shared, so that the sweep's many numbers stay small.
    using Text = std::shared_ptr<const std::string>;
    std::variant<std::nullptr_t, bool, JsonNumber, Text, std::vector<Json>, std::vector<Member>>
        value_;
};

}  // namespace tavro::report
