// Numbers a script or a setting gives a field are taken only where they fit
// the field's type: a double too large for an integer is refused, never
// converted (which would be undefined behaviour).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "platform/Math.h"
#include "platform/Reflect.h"

namespace busrun {
namespace {

// An empty taken means that the word must be refused, with an error that quotes it. Some refused
// words would look valid if merely cut to 32 bits: 4294967296 would become 0 and
// 18446744073709551615 would become -1.
TEST(ReflectNumbers, AWholeNumberFieldTakesOnlyWholeNumbersThatFit) {
    struct Case {
        const char* word;
        std::optional<int> taken;
    } const cases[] = {
        {"7", 7},
        {"7.0", 7},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483647.0", std::numeric_limits<int>::max()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"4294967296", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"1e+300", std::nullopt},
        {"-1e+300", std::nullopt},
        {"2.5", std::nullopt},
        {"\"seven\"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        try {
            const int v = reflect::fromWord<int>(c.word, nullptr);
            // Ends the test before the next line could read an empty optional.
            ASSERT_TRUE(c.taken.has_value()) << "took " << v;
            EXPECT_EQ(v, *c.taken);
        } catch (const ReflectError& e) {
            EXPECT_FALSE(c.taken.has_value()) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.word), std::string::npos) << e.what();
        }
    }
    // 256 is one past the type's 255, and 1e300 fits a double but not a float.
    EXPECT_THROW(reflect::fromWord<std::uint8_t>("256", nullptr), ReflectError);
    EXPECT_THROW(reflect::fromWord<float>("1e300", nullptr), ReflectError);
    EXPECT_EQ(reflect::fromWord<long long>("-9223372036854775808", nullptr), std::numeric_limits<long long>::min());
    // This is 2^63, one past the largest long long. That largest value itself rounds up to 2^63 as
    // a double, so a plain "not above the maximum" check on doubles would let it in.
    EXPECT_THROW(reflect::fromWord<long long>("9223372036854775808.0", nullptr), ReflectError);
}

TEST(ReflectNumbers, TheCheckedConversionFromDoubleTakesOnlyWholeNumbersInRange) {
    EXPECT_EQ(exactly<int>(-2147483648.0), std::numeric_limits<int>::min());
    EXPECT_EQ(exactly<int>(2147483648.0), std::nullopt);
    EXPECT_EQ(exactly<long long>(9223372036854775808.0), std::nullopt);
    EXPECT_EQ(exactly<unsigned>(-1.0), std::nullopt);
    // NaN compares false with everything, so a check that only asks "below or above the range"
    // would miss it.
    EXPECT_EQ(exactly<int>(std::nan("")), std::nullopt);
    EXPECT_EQ(exactly<int>(std::numeric_limits<double>::infinity()), std::nullopt);
}

}  // namespace
}  // namespace busrun
