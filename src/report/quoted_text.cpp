#include "report/quoted_text.h"

#include <cstdint>

namespace tavro::report {
namespace {

unsigned char Byte(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]);
}

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length a lead byte announces, or 0 for a byte that cannot start one.
std::size_t AnnouncedLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The length of the well-formed UTF-8 character starting at text[i], or 0.
std::size_t CharacterLength(std::string_view text, std::size_t i) {
    const unsigned char lead = Byte(text, i);
    if (lead < 0x80) return 1;
    const std::size_t length = AnnouncedLength(lead);
    if (length == 0 || i + length > text.size()) return 0;
    uint32_t code = lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char b = Byte(text, i + k);
        if (!IsContinuation(b)) return 0;
        code = (code << 6) | (b & 0x3Fu);
    }
    const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF) return 0;  // overlong or beyond Unicode
    if (code >= 0xD800 && code <= 0xDFFF) return 0;            // surrogate halves
    return length;
}

// A character shown as typed: printable ASCII, or a well-formed character
// beyond the C1 controls (U+0080 to U+009F, two bytes starting C2 80..9F).
bool Shown(std::string_view text, std::size_t i, std::size_t length) {
    const unsigned char lead = Byte(text, i);
    if (length == 1) return lead >= 0x20 && lead < 0x7F;
    return length > 2 || lead != 0xC2 || Byte(text, i + 1) >= 0xA0;
}

}  // namespace

std::string_view CutOnCharacterBoundary(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // Cut at the start of a character that would reach past the limit.
    for (std::size_t back = 1; back <= 3 && back <= limit; ++back) {
        const std::size_t start = limit - back;
        const unsigned char b = Byte(text, start);
        if (IsContinuation(b)) continue;
        const std::size_t length = CharacterLength(text, start);
        return text.substr(0, length > back ? start : limit);
    }
    return text.substr(0, limit);
}

std::string QuotedText(std::string_view text, std::size_t limit) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string quoted = "\"";
    std::size_t characters = 0;
    std::size_t i = 0;
    for (; i < text.size() && characters < limit; ++characters) {
        const std::size_t length = CharacterLength(text, i);
        if (length == 0 || !Shown(text, i, length)) {
            const unsigned char b = Byte(text, i++);
            quoted += "\\x";
            quoted.push_back(kHex[b >> 4]);
            quoted.push_back(kHex[b & 0xF]);
        } else if (text[i] == '\\') {
            quoted += "\\\\";
            ++i;
        } else {
            quoted.append(text.substr(i, length));
            i += length;
        }
    }
    quoted.push_back('"');
    if (i < text.size()) quoted += "...";
    return quoted;
}

}  // namespace tavro::report
