#pragma once

namespace ui {

// How a view's contents image fits its bounds; values as the phone numbers them.
enum class ContentMode : int {
    ScaleToFill = 0,
    ScaleAspectFit = 1,   // whole picture inside, aspect kept
    ScaleAspectFill = 2,  // bounds covered, aspect kept, overflow clipped by clipsToBounds
    Redraw = 3,           // like ScaleToFill, and a bounds change asks for a redraw
    Center = 4,
    Top = 5,
    Bottom = 6,
    Left = 7,
    Right = 8,
    TopLeft = 9,
    TopRight = 10,
    BottomLeft = 11,
    BottomRight = 12,
};

} // namespace ui
