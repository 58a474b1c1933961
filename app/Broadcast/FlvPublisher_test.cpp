#include "app/Broadcast/FlvPublisher.h"

#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

TEST(FlvPublisherReport, FiguresNarrowLikeIntegers) {
    const struct {
        double dataFlow, bandwidth;
        std::uint32_t flow;
        std::uint16_t rate;
    } cases[] = {
        {1000.9, 99.5, 1000, 99},
        {121625, 121625, 121625, 121625 % 65536},
        {5e9, 70000, static_cast<std::uint32_t>(5000000000ull % 4294967296ull), 70000 % 65536},
        {-5, std::nan(""), 0, 0},
        {1e30, 1e30, UINT32_MAX, UINT16_MAX},
    };
    for (const auto& c : cases) {
        const auto [flow, rate] = FlvPublisher::dataReportFigures(c.dataFlow, c.bandwidth);
        EXPECT_EQ(flow, c.flow) << c.dataFlow;
        EXPECT_EQ(rate, c.rate) << c.bandwidth;
    }
}
