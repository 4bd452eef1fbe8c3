#include "Layout.h"

#include <algorithm>

namespace win32 {

namespace {

bool Meet(const RECT& A, const RECT& B)
{
    return A.left < B.right && B.left < A.right && A.top < B.bottom && B.top < A.bottom;
}

bool Inside(const RECT& Inner, const RECT& Outer)
{
    return Inner.left >= Outer.left && Inner.right <= Outer.right && Inner.top >= Outer.top
        && Inner.bottom <= Outer.bottom;
}

} // namespace

LayoutResult FitPlaces(std::vector<LayoutItem>& Items, SIZE DesignClient, UINT Dpi)
{
    const auto scale = [Dpi](LONG Pixels96) {
        return MulDiv(Pixels96, static_cast<int>(Dpi), USER_DEFAULT_SCREEN_DPI);
    };
    // Both edges scaled, not the left edge and the width: neighbours that touch at 96 dpi
    // touch at every DPI instead of overlapping by a rounded pixel.
    for (LayoutItem& item : Items) {
        const RECT& d = item.Design;
        item.Place = { scale(d.left), scale(d.top), scale(d.right), scale(d.bottom) };
    }

    // Downwards first, so that the rows are where they end up before anything moves sideways.
    // Items are taken top first: one pushed down is then measured where it stands.
    std::vector<std::size_t> order(Items.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
        [&](std::size_t A, std::size_t B) { return Items[A].Design.top < Items[B].Design.top; });
    int grownDown = 0;
    for (const std::size_t i : order) {
        LayoutItem& item = Items[i];
        if (!item.Need)
            continue;
        const int taller = item.Need->cy - (item.Place.bottom - item.Place.top);
        if (taller <= 0)
            continue;
        for (std::size_t j = 0; j < Items.size(); ++j) {
            if (j == i)
                continue;
            RECT& other = Items[j].Place;
            if (other.top >= item.Place.bottom)
                OffsetRect(&other, 0, taller);
            else if (Inside(item.Design, Items[j].Design))
                other.bottom += taller; // a frame around it
        }
        item.Place.bottom += taller;
        grownDown += taller;
    }

    for (LayoutItem& item : Items) {
        if (!item.Need)
            continue;
        RECT& p = item.Place;
        const int wider = item.Need->cx - (p.right - p.left);
        if (wider <= 0)
            continue;
        switch (item.Grows) {
        case Growth::Right:
            p.right += wider;
            break;
        case Growth::Left:
            p.left -= wider;
            break;
        case Growth::Both:
            p.left -= wider / 2;
            p.right = p.left + item.Need->cx;
            break;
        }
    }

    // What now covers a neighbour it was drawn apart from pushes it away, sideways: the one
    // drawn further right moves right, keeping the gap the design had between them. A frame
    // that moves takes what it holds along. Each pass settles at least one more item.
    const auto moveRight = [&](std::size_t Moved, int By) {
        const RECT frame = Items[Moved].Design;
        for (std::size_t k = 0; k < Items.size(); ++k)
            if (k == Moved || Inside(Items[k].Design, frame))
                OffsetRect(&Items[k].Place, By, 0);
    };
    for (std::size_t pass = 0; pass <= Items.size(); ++pass) {
        bool moved = false;
        for (std::size_t a = 0; a < Items.size(); ++a) {
            for (std::size_t b = 0; b < Items.size(); ++b) {
                const LayoutItem& left = Items[a];
                const LayoutItem& right = Items[b];
                if (a == b || Meet(left.Design, right.Design)
                    || !Meet(left.Place, right.Place))
                    continue;
                const LONG middleA = left.Design.left + left.Design.right;
                const LONG middleB = right.Design.left + right.Design.right;
                if (middleB < middleA || (middleB == middleA && b < a))
                    continue;
                const int gap = scale(std::max(0L, right.Design.left - left.Design.right));
                moveRight(b, left.Place.right + gap - right.Place.left);
                moved = true;
            }
        }
        if (!moved)
            break;
    }

    // Nothing goes past the window's left edge, nor nearer to it than the design had it.
    LONG designLeft = DesignClient.cx;
    LONG designRight = 0;
    LONG left = DesignClient.cx;
    LONG right = 0;
    for (const LayoutItem& item : Items) {
        designLeft = std::min(designLeft, item.Design.left);
        designRight = std::max(designRight, item.Design.right);
        left = std::min(left, item.Place.left);
    }
    if (const int shift = scale(std::max(0L, designLeft)) - left; shift > 0 && left < 0)
        for (LayoutItem& item : Items)
            OffsetRect(&item.Place, shift, 0);
    for (const LayoutItem& item : Items)
        right = std::max(right, item.Place.right);
    const int margin = scale(std::max(0L, DesignClient.cx - designRight));
    return { std::max<int>(scale(DesignClient.cx), right + margin),
        scale(DesignClient.cy) + grownDown };
}

} // namespace win32
