// Where a window's controls go at a DPI: the places drawn at 96 dpi, scaled, then each text
// given the room it needs in the font it is drawn with, with what lies beside or below moved
// on rather than covered.
//
// The windows were drawn for one font at 96 dpi. At another DPI the font does not scale in
// step (hinting rounds each glyph), and another machine's message font is wider or taller: a
// label fitted at 96 dpi can be too short at 120. Scaling alone would cut such a text, and a
// label that grows without looking around would cover its neighbour. Window measures each
// control's text (TextNeed) and hands the results here; this part only does the geometry, so
// the rule is the same for every window.
#pragma once

#include <optional>
#include <vector>
#include <windows.h>

namespace win32 {

// How a control takes more width than it was drawn with: a left-aligned text keeps its left
// edge, a right-aligned one its right edge, a centred one its middle.
enum class Growth { Right, Left, Both };

struct LayoutItem
{
    RECT Design {}; // left, top, right, bottom at 96 dpi, client coordinates
    std::optional<SIZE> Need; // the room its text takes at the DPI (device pixels); none: no text to fit
    Growth Grows = Growth::Right;
    RECT Place {}; // the result, device pixels
};

struct LayoutResult
{
    int ClientWidth;
    int ClientHeight;
};

// Places every item at Dpi. Two items whose designs do not meet never meet when placed (a
// group box and what it holds, or a list that drops over its neighbours, meet by design); an
// item growing downwards pushes everything below it down and the frames around it longer.
// The client area grows by what the items grew past it, keeping the design's margins.
LayoutResult FitPlaces(std::vector<LayoutItem>& Items, SIZE DesignClient, UINT Dpi);

} // namespace win32
