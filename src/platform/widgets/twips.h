#pragma once

namespace widgets {

// Every position and size of the program's layout is written in twips; the
// screen has 15 twips to the pixel.
constexpr int TwipsPerPixel = 15;

// Twips to whole pixels, rounded to the nearest pixel.
constexpr int twips(int twips)
{
    return (twips >= 0 ? twips + TwipsPerPixel / 2 : twips - TwipsPerPixel / 2) / TwipsPerPixel;
}

constexpr int toTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

} // namespace widgets
