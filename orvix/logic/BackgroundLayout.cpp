/*
 * Fits the largest picture of the artwork's shape into the client area right of the bar and
 * centres it there. A layout with draw false and zeros elsewhere means there is no room.
 */
#include "BackgroundLayout.h"

namespace {
const double kWidthPerHeight = 1.4938574938574938;  // 608 / 407
const double kHeightPerWidth = 0.6694078947368421;  // 407 / 608
}  // namespace

BackgroundLayout ComputeBackgroundLayout(int clientWidth, int clientHeight, int barWidth) {
    BackgroundLayout layout = {};
    int width = clientWidth - barWidth;
    int height = clientHeight;
    if (width <= 0 || height <= 0) return layout;
    // A wider area is fitted to its height: 1000 x 500 with a bar of 100 leaves 900 x 500, ratio
    // 1.8, so width becomes 746 and x = 100 + 77 = 177.
    if (static_cast<double>(width) / height > kWidthPerHeight)
        width = static_cast<int>(height * kWidthPerHeight);
    else
        height = static_cast<int>(width * kHeightPerWidth);
    if (width <= 0 || height <= 0) return layout;
    layout.draw = true;
    layout.width = width;
    layout.height = height;
    layout.x = barWidth + (clientWidth - barWidth - width) / 2;
    layout.y = (clientHeight - height) / 2;
    // Only a width-fitted picture whose height was cut short leaves strips.
    layout.bands = static_cast<double>(width) / height > kWidthPerHeight;
    layout.bandHeight = (clientHeight - height) / 2;
    layout.lowerBandY = (clientHeight - height) / 2 + height;
    return layout;
}
