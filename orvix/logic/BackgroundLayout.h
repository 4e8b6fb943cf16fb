#pragma once
// Where the frame's background picture and its two bands go, for a client area
// of clientWidth x clientHeight with a bar of barWidth on its left. Pure
// arithmetic: the picture keeps the 608:407 shape of the artwork.
struct BackgroundLayout {
    bool draw;         // false: nothing to paint (no room)
    int width;         // picture size
    int height;
    int x;             // picture position
    int y;
    bool bands;        // fill the strips above and below
    int bandHeight;
    int lowerBandY;
};

BackgroundLayout ComputeBackgroundLayout(int clientWidth, int clientHeight, int barWidth);
