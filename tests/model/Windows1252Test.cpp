// The code page of stored text: every byte decodes, and what the code page holds encodes back.

#include "model/Windows1252.h"

#include <gtest/gtest.h>

#include <string>

namespace quillet::model {
namespace {

TEST(Windows1252, BytesBecomeTheirCharactersAndBack) {
    EXPECT_EQ(Windows1252ToUtf16("A\x80\x93\xE9\x9F"), u"A\u20AC\u201C\u00E9\u0178");
    EXPECT_EQ(Windows1252ToUtf16("\x81\x8D"), u"\u0081\u008D"); // undefined: kept as C1
    EXPECT_EQ(Windows1252ToUtf8("A\x80\xE9"), "A\xE2\x82\xAC\xC3\xA9");
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const std::u16string decoded = Windows1252ToUtf16(all);
    ASSERT_EQ(decoded.size(), 256u);
    EXPECT_EQ(Windows1252FromCodePoints(std::u32string(decoded.begin(), decoded.end())), all);
    EXPECT_EQ(Windows1252FromCodePoints(U"x\u4E2D\U0001F600y"), "x??y");
    EXPECT_EQ(Windows1252FromCodePoints(U"\u4E2D", '_'), "_");
}

} // namespace
} // namespace quillet::model
