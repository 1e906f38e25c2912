#include "report/json_value.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "report/shortest_decimal.h"

namespace tavro::report {
namespace {

// A text quoted and escaped by the JSON library. Invalid UTF-8 (a name typed
// in another encoding) is replaced, never a reason to lose the file.
// Printable ASCII other than the quote and the backslash, as every member
// name is, goes in as it stands.
std::string Quoted(const std::string& text) {
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        return c >= ' ' && c <= '~' && c != '"' && c != '\\';
    });
    if (plain) return '"' + text + '"';
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Members or elements one a line, indented two more than the brackets; empty
// brackets stay on one line.
template <typename Item, typename WriteItem>
void WriteContainer(std::ostream& out, const std::vector<Item>& items, char open, char close,
                    int indent, WriteItem writeItem) {
    out << open;
    if (items.empty()) {
        out << close;
        return;
    }
    const std::string inner(static_cast<size_t>(indent + 2), ' ');
    const char* separator = "\n";
    for (const Item& item : items) {
        out << separator << inner;
        writeItem(item);
        separator = ",\n";
    }
    out << '\n' << std::string(static_cast<size_t>(indent), ' ') << close;
}

}  // namespace

std::string JsonNumber::Text() const {
    switch (width_) {
        case Width::k32:
            return std::isfinite(value_) ? ShortestDecimal(static_cast<float>(value_)) : "null";
        case Width::k64:
            return std::isfinite(value_) ? ShortestDecimal(value_) : "null";
        case Width::kCount:
            break;
    }
    return std::to_string(static_cast<int32_t>(value_));
}

void Json::push_back(Json element) {
    if (std::holds_alternative<std::nullptr_t>(value_)) value_ = std::vector<Json>();
    std::get<std::vector<Json>>(value_).push_back(std::move(element));
}

Json& Json::back() { return std::get<std::vector<Json>>(value_).back(); }

Json& Json::operator[](std::string_view key) {
    if (std::holds_alternative<std::nullptr_t>(value_)) value_ = std::vector<Member>();
    auto& members = std::get<std::vector<Member>>(value_);
    for (Member& member : members) {
        if (member.first == key) return member.second;
    }
    return members.emplace_back(std::string(key), nullptr).second;
}

void Json::Write(std::ostream& out, int indent) const {
    struct Writer {
        std::ostream& out;
        int indent;
        void operator()(std::nullptr_t) const { out << "null"; }
        void operator()(bool b) const { out << (b ? "true" : "false"); }
        void operator()(const JsonNumber& n) const { out << n.Text(); }
        void operator()(const Text& text) const { out << Quoted(*text); }
        void operator()(const std::vector<Json>& elements) const {
            WriteContainer(out, elements, '[', ']', indent,
                           [&](const Json& e) { e.Write(out, indent + 2); });
        }
        void operator()(const std::vector<Member>& members) const {
            WriteContainer(out, members, '{', '}', indent, [&](const Member& m) {
                out << Quoted(m.first) << ": ";
                m.second.Write(out, indent + 2);
            });
        }
    };
    std::visit(Writer{out, indent}, value_);
}

}  // namespace tavro::report
