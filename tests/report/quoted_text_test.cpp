/*
 * Tests how untrusted text is made fit to print: QuotedText puts it in quotes, writes control
 * bytes and malformed UTF-8 as \x escapes and shortens long text, while CutOnCharacterBoundary
 * shortens text without splitting a character. Their limits differ in unit: the first counts
 * characters, the second bytes.
 */
#include "report/quoted_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tavro::report {
namespace {

TEST(QuotedText, KeepsTextAndEscapesWhatATerminalWouldActOn) {
    struct Case {
        const char* name;
        std::string text;
        std::string quoted;
    };
    // Escapes go byte by byte, so a C1 control in valid UTF-8 shows both its bytes, \xc2\x9b. The
    // NUL case passes its length, since the string would otherwise end there.
    const Case cases[] = {
        {"plain", "result.dat", "\"result.dat\""},
        {"C0 controls and DEL", "a\t\r\x1b\x7f", "\"a\\x09\\x0d\\x1b\\x7f\""},
        {"NUL", std::string("a\0b", 3), "\"a\\x00b\""},
        {"backslash doubled", "a\\b", "\"a\\\\b\""},
        {"UTF-8 kept", "r\xc3\xa9sum\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\x8c",
         "\"r\xc3\xa9sum\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\x8c\""},
        {"C1 control in UTF-8",
         "\xc2\x9b"
         "1m",
         "\"\\xc2\\x9b1m\""},
        {"lone 8-bit bytes", "\x9b\xe9x", "\"\\x9b\\xe9x\""},
        {"overlong form", "\xc0\xaf", "\"\\xc0\\xaf\""},
        {"surrogate half", "\xed\xa0\x80", "\"\\xed\\xa0\\x80\""},
        {"character cut at the end", "ab\xe2\x82", "\"ab\\xe2\\x82\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuotedText(c.text), c.quoted);
    }
}

TEST(QuotedText, QuotesAShortPrefixOfALongText) {
    const std::string forty(40, 'x');
    std::string whole = "\"";
    whole.append(forty).append("\"");
    EXPECT_EQ(QuotedText(forty), whole);
    // append() changes `whole` itself, so this line must come after the comparison with the
    // unshortened text.
    EXPECT_EQ(QuotedText(std::string(41, 'x')), whole.append("..."));
    // Two characters are kept here, which take four bytes.
    EXPECT_EQ(QuotedText("\xc3\xa9\xc3\xa9\xc3\xa9", 2), "\"\xc3\xa9\xc3\xa9\"...");
}

TEST(CutOnCharacterBoundary, NeverSplitsAUtf8Character) {
    struct Case {
        const char* name;
        std::string text;
        size_t limit;
        std::string kept;
    };
    // With limit 4, the two bytes of the last character in the third case would end at 5, so it
    // goes as a whole and three bytes remain. Bytes that form no character are cut at the limit.
    const Case cases[] = {
        {"short text whole", "abc", 80, "abc"},
        {"ASCII cut at the limit", "abcdef", 4, "abcd"},
        {"two-byte character across the limit", "abc\xc3\xa9", 4, "abc"},
        {"two-byte character ending at the limit", "ab\xc3\xa9z", 4, "ab\xc3\xa9"},
        {"three bytes, one inside", "ab\xe2\x82\xac", 3, "ab"},
        {"three bytes, two inside", "ab\xe2\x82\xac", 4, "ab"},
        {"four bytes, three inside", "a\xf0\x9f\x94\x8c", 4, "a"},
        {"not UTF-8: cut at the limit", "ab\xe9z", 3, "ab\xe9"},
        {"stray continuation bytes: cut at the limit", "a\x82\x82\x82\x82", 3, "a\x82\x82"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CutOnCharacterBoundary(c.text, c.limit), c.kept);
    }
}

}  // namespace
}  // namespace tavro::report
