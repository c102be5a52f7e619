#pragma once

#include <algorithm>
#include <cmath>

// Element-wise float routines used by the audio code. They stand in for the
// platform's vector library, so each keeps the argument order of its use:
// for subtract, dest[i] = a[i] - b[i].
namespace qo::vec
{
inline void fill (float* dest, float value, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        dest[i] = value;
}

inline void clear (float* dest, int n) noexcept { fill (dest, 0.0f, n); }

inline void copy (float* dest, const float* src, int n) noexcept
{
    std::copy (src, src + std::max (n, 0), dest);
}

// dest[i] = src[i] * scale
inline void scale (float* dest, const float* src, float scale, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        dest[i] = src[i] * scale;
}

// dest[i] = src[i] + value
inline void addScalar (float* dest, const float* src, float value, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        dest[i] = src[i] + value;
}

// dest[i] = a[i] + b[i]
inline void add (float* dest, const float* a, const float* b, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        dest[i] = a[i] + b[i];
}

// dest[i] = a[i] - b[i]
inline void subtract (float* dest, const float* a, const float* b, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        dest[i] = a[i] - b[i];
}

// dest[i] = a[i] * b[i]
inline void multiply (float* dest, const float* a, const float* b, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        dest[i] = a[i] * b[i];
}

// dest[i] = a[i] * b[i] + c[i]
inline void multiplyAdd (float* dest, const float* a, const float* b, const float* c, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        dest[i] = a[i] * b[i] + c[i];
}

inline void abs (float* dest, const float* src, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        dest[i] = std::fabs (src[i]);
}

// Largest value (signed), or 0 for an empty range.
inline float max (const float* src, int n) noexcept
{
    if (n <= 0)
        return 0.0f;
    float m = src[0];
    for (int i = 1; i < n; ++i)
        m = src[i] > m ? src[i] : m;
    return m;
}

// Largest magnitude, or 0 for an empty range.
inline float maxMagnitude (const float* src, int n) noexcept
{
    float m = 0.0f;
    for (int i = 0; i < n; ++i)
        m = std::max (m, std::fabs (src[i]));
    return m;
}

// dest[i] = src[i] limited to [low, high]
inline void clip (float* dest, const float* src, float low, float high, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        dest[i] = std::min (std::max (src[i], low), high);
}
} // namespace qo::vec
