#include "frontend/CloudTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace busrun;

namespace {

int at(const std::vector<std::uint8_t>& texels, int column, int row) {
    const int n = CloudTexture::kTexels;
    return texels[static_cast<std::size_t>(((row + n) % n) * n + (column + n) % n)];
}

}  // namespace

// The sky repeats the square across its dome: a seam would show as a line
// of cloud edges, so the step across an edge must be no bigger than the
// steps inside.
TEST(CloudTexture, TilesWithoutASeamAndHoldsBothClearSkyAndCloud) {
    const std::vector<std::uint8_t> texels = CloudTexture::cover();
    const int n = CloudTexture::kTexels;
    ASSERT_EQ(texels.size(), static_cast<std::size_t>(n * n));
    int insideStep = 0, seamStep = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j + 1 < n; ++j)
            insideStep = std::max({insideStep, std::abs(at(texels, j + 1, i) - at(texels, j, i)),
                                   std::abs(at(texels, i, j + 1) - at(texels, i, j))});
    for (int i = 0; i < n; ++i)
        seamStep = std::max({seamStep, std::abs(at(texels, 0, i) - at(texels, n - 1, i)),
                             std::abs(at(texels, i, 0) - at(texels, i, n - 1))});
    EXPECT_GT(insideStep, 0);
    EXPECT_LE(seamStep, insideStep);
    // The sky's shader turns cover below 0.52 into clear sky and above 0.78
    // into thick cloud: a square with neither would be all haze.
    const auto [least, most] = std::minmax_element(texels.begin(), texels.end());
    EXPECT_LT(*least, 0.52 * 255);
    EXPECT_GT(*most, 0.78 * 255);
    EXPECT_EQ(CloudTexture::cover(), texels) << "the same sky every run";
}
