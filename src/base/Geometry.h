#pragma once

// Plain geometry records shared by every layer; pure C++ so that the text
// buffer can use them without any toolkit.

#include <cstdlib>
#include <utility>

struct CPoint {
    int x = 0;
    int y = 0;

    constexpr CPoint() = default;
    constexpr CPoint(int nX, int nY) : x(nX), y(nY) {}

    friend constexpr bool operator==(CPoint a, CPoint b) { return a.x == b.x && a.y == b.y; }
    friend constexpr bool operator!=(CPoint a, CPoint b) { return !(a == b); }
    // Text positions order by line, then by character.
    friend constexpr bool operator<(CPoint a, CPoint b) { return a.y < b.y || (a.y == b.y && a.x < b.x); }
    friend constexpr bool operator>(CPoint a, CPoint b) { return b < a; }
    friend constexpr bool operator<=(CPoint a, CPoint b) { return !(b < a); }
    friend constexpr bool operator>=(CPoint a, CPoint b) { return !(a < b); }
};

struct CSize {
    int cx = 0;
    int cy = 0;

    constexpr CSize() = default;
    constexpr CSize(int nCx, int nCy) : cx(nCx), cy(nCy) {}
    friend constexpr bool operator==(CSize a, CSize b) { return a.cx == b.cx && a.cy == b.cy; }
};

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    // Swaps the sides where needed so that left <= right and top <= bottom.
    constexpr void NormalizeRect()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }
    constexpr bool PtInRect(CPoint pt) const
    {
        return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom;
    }
    friend constexpr bool operator==(const CRect& a, const CRect& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};

// a * b / c, rounded to the nearest integer (halves away from zero), without
// overflow on the way; -1 when c is 0.
inline int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const long long n = static_cast<long long>(a) * b;
    const long long d = std::llabs(static_cast<long long>(c));
    const long long q = (std::llabs(n) + d / 2) / d;
    return static_cast<int>((n < 0) != (c < 0) ? -q : q);
}
