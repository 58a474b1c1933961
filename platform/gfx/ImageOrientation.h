#pragma once

namespace gfx {

// How the stored pixels must be turned to show the picture upright; the
// values are the phone platform's (EXIF orientations 1, 3, 8, 6, 2, 4, 5, 7).
enum class ImageOrientation : int {
    Up = 0,             // as stored
    Down = 1,           // turned 180°
    Left = 2,           // stored turned 90° clockwise; shown turned back counter-clockwise
    Right = 3,          // stored turned 90° counter-clockwise
    UpMirrored = 4,     // mirrored left to right
    DownMirrored = 5,   // mirrored top to bottom
    LeftMirrored = 6,
    RightMirrored = 7,
};

// True for the four orientations that swap width and height.
constexpr bool orientationSwapsAxes(ImageOrientation orientation) {
    return orientation == ImageOrientation::Left || orientation == ImageOrientation::Right ||
           orientation == ImageOrientation::LeftMirrored || orientation == ImageOrientation::RightMirrored;
}

// The orientation an EXIF orientation tag (1...8) names; Up for anything else.
ImageOrientation orientationFromExif(int exifOrientation);

} // namespace gfx
