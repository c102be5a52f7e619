#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <vector>

// Outlines are built in double precision as closed contours of lines and cubic curves, so they
// can be reversed (a hole winds against its solid) and mapped exactly onto a bounds box before
// they become a juce::Path. Angles are in radians with y pointing down: an increasing angle turns
// clockwise on screen, and every solid contour here runs clockwise.
namespace icons
{
using P = juce::Point<double>;
constexpr double pi = juce::MathConstants<double>::pi;

inline P polar (P centre, double radius, double angle)
{
    return { centre.x + radius * std::cos (angle), centre.y + radius * std::sin (angle) };
}

inline P direction (double angle) { return polar ({}, 1.0, angle); }
inline double angleOf (P v) { return std::atan2 (v.y, v.x); }
inline double cross (P a, P b) { return a.x * b.y - a.y * b.x; }
inline P unit (P v) { return v / v.getDistanceFromOrigin(); }

struct Contour
{
    struct Segment
    {
        char kind; // 'l' line to p[0]; 'b' cubic through p[0], p[1] to p[2]
        P p[3];
    };

    P start;
    std::vector<Segment> segments;

    P end() const
    {
        if (segments.empty())
            return start;
        const auto& s = segments.back();
        return s.kind == 'l' ? s.p[0] : s.p[2];
    }

    Contour& begin (P p)
    {
        start = p;
        segments.clear();
        return *this;
    }

    Contour& lineTo (P p)
    {
        if (p.getDistanceFrom (end()) > 1e-12)
            segments.push_back ({ 'l', { p, {}, {} } });
        return *this;
    }

    Contour& cubicTo (P c1, P c2, P e)
    {
        segments.push_back ({ 'b', { c1, c2, e } });
        return *this;
    }

    // A circular arc from angle a0 to a1 (either way round), in cubic pieces of at most a quarter
    // turn; a line joins the current point to the arc's start when they differ.
    Contour& arcTo (P centre, double radius, double a0, double a1)
    {
        lineTo (polar (centre, radius, a0));
        // Breaks at every quarter turn keep the control points inside the circle's bounding box.
        std::vector<double> cuts { a0 };
        const double dir = a1 > a0 ? 1 : -1;
        for (double q = dir > 0 ? std::floor (a0 / (pi / 2)) + 1 : std::ceil (a0 / (pi / 2)) - 1;; q += dir)
        {
            const double a = q * pi / 2;
            if ((a - a1) * dir >= -1e-9)
                break;
            if ((a - a0) * dir > 1e-9)
                cuts.push_back (a);
        }
        cuts.push_back (a1);
        for (size_t i = 0; i + 1 < cuts.size(); ++i)
        {
            const double from = cuts[i], to = cuts[i + 1];
            const double k = 4.0 / 3.0 * std::tan ((to - from) / 4) * radius;
            const auto p0 = polar (centre, radius, from), p1 = polar (centre, radius, to);
            cubicTo (p0 + direction (from + pi / 2) * k, p1 - direction (to + pi / 2) * k, p1);
        }
        return *this;
    }

    // The same outline run the other way round.
    Contour reversed() const
    {
        auto closed = *this;
        closed.lineTo (start);
        Contour r;
        r.begin (closed.end());
        for (size_t i = closed.segments.size(); i-- > 0;)
        {
            const auto& s = closed.segments[i];
            const P from = i == 0 ? closed.start : (closed.segments[i - 1].kind == 'l' ? closed.segments[i - 1].p[0]
                                                                                       : closed.segments[i - 1].p[2]);
            if (s.kind == 'l')
                r.lineTo (from);
            else
                r.cubicTo (s.p[1], s.p[0], from);
        }
        return r;
    }

    template <typename Fn>
    Contour mapped (Fn&& fn) const
    {
        Contour c = *this;
        c.start = fn (c.start);
        for (auto& s : c.segments)
            for (auto& p : s.p)
                p = fn (p);
        return c;
    }

    // Twice the signed area of the outline (curves sampled): positive when it runs clockwise.
    double orientation() const
    {
        double sum = 0;
        P prev = start;
        auto add = [&] (P p) {
            sum += cross (prev, p);
            prev = p;
        };
        for (const auto& s : segments)
        {
            if (s.kind == 'l')
            {
                add (s.p[0]);
                continue;
            }
            const P p0 = prev;
            for (int i = 1; i <= 16; ++i)
            {
                const double t = i / 16.0, u = 1 - t;
                add (p0 * (u * u * u) + s.p[0] * (3 * u * u * t) + s.p[1] * (3 * u * t * t) + s.p[2] * (t * t * t));
            }
        }
        add (start);
        return sum;
    }
};

using Shape = std::vector<Contour>;

inline Contour circle (P centre, double radius)
{
    Contour c;
    c.begin (polar (centre, radius, 0)).arcTo (centre, radius, 0, 2 * pi);
    return c;
}

// A bar from a to b with round ends of the bar's half width.
inline Contour roundBar (P a, P b, double halfWidth)
{
    const double t = angleOf (b - a);
    Contour c;
    c.begin (polar (a, halfWidth, t - pi / 2))
        .arcTo (b, halfWidth, t - pi / 2, t + pi / 2)
        .arcTo (a, halfWidth, t + pi / 2, t + 3 * pi / 2);
    return c;
}

// A polygon whose corners are rounded with the given radii (0 keeps a corner sharp). Corners may
// be concave; the radius is clamped so neighbouring roundings never overlap.
inline Contour roundedPolygon (const std::vector<P>& pts, const std::vector<double>& radii)
{
    const size_t n = pts.size();
    struct Corner
    {
        P in, out, centre;
        double radius, a0, a1;
    };
    std::vector<Corner> corners (n);
    for (size_t i = 0; i < n; ++i)
    {
        const P v = pts[i], prev = pts[(i + n - 1) % n], next = pts[(i + 1) % n];
        const P d0 = unit (prev - v), d1 = unit (next - v);
        const double half = std::acos (juce::jlimit (-1.0, 1.0, d0.x * d1.x + d0.y * d1.y)) / 2;
        const double maxTangent = 0.5 * juce::jmin (prev.getDistanceFrom (v), next.getDistanceFrom (v));
        double r = radii[i % radii.size()];
        double tangent = r / std::tan (half);
        if (tangent > maxTangent)
        {
            tangent = maxTangent;
            r = tangent * std::tan (half);
        }
        auto& c = corners[i];
        c.radius = r;
        c.in = v + d0 * tangent;
        c.out = v + d1 * tangent;
        if (r > 0)
        {
            c.centre = v + unit (d0 + d1) * (r / std::sin (half));
            c.a0 = angleOf (c.in - c.centre);
            double a1 = angleOf (c.out - c.centre);
            while (a1 - c.a0 > pi)
                a1 -= 2 * pi;
            while (a1 - c.a0 < -pi)
                a1 += 2 * pi;
            c.a1 = a1;
        }
    }
    Contour c;
    c.begin (corners[0].in);
    for (size_t i = 0; i < n; ++i)
    {
        const auto& k = corners[i];
        c.lineTo (k.in);
        if (k.radius > 0)
            c.arcTo (k.centre, k.radius, k.a0, k.a1);
        else
            c.lineTo (k.out);
    }
    c.lineTo (corners[0].in);
    return c;
}

inline Contour roundedPolygon (const std::vector<P>& pts, double radius)
{
    return roundedPolygon (pts, std::vector<double> { radius });
}

// An open polyline stroked with round caps and round outer joins, as one clockwise contour.
inline Contour strokePolyline (const std::vector<P>& pts, double halfWidth)
{
    const size_t n = pts.size();
    std::vector<P> d;
    for (size_t i = 0; i + 1 < n; ++i)
        d.push_back (unit (pts[i + 1] - pts[i]));
    auto normal = [] (P v) { return P { -v.y, v.x }; }; // right-hand side when walking along v

    Contour c;
    c.begin (pts[0] - normal (d[0]) * halfWidth);
    auto turn = [] (P a, P b) { return std::atan2 (cross (a, b), a.x * b.x + a.y * b.y); };
    auto innerCorner = [&] (size_t i, double side) {
        const P na = normal (d[i - 1]), nb = normal (d[i]);
        return pts[i] + (na + nb) * (side * halfWidth / (1 + na.x * nb.x + na.y * nb.y));
    };
    // Forward along the left side.
    for (size_t i = 1; i + 1 < n; ++i)
    {
        const double t = turn (d[i - 1], d[i]);
        if (t > 0) // right turn: the left side is outside
        {
            const double from = angleOf (-normal (d[i - 1]));
            c.arcTo (pts[i], halfWidth, from, from + t);
        }
        else
            c.lineTo (innerCorner (i, -1));
    }
    const double tEnd = angleOf (d.back());
    c.arcTo (pts[n - 1], halfWidth, tEnd - pi / 2, tEnd + pi / 2);
    // Back along the right side.
    for (size_t i = n - 1; i-- > 1;)
    {
        const double t = turn (d[i - 1], d[i]);
        if (t < 0) // left turn: the right side is outside
        {
            const double from = angleOf (normal (d[i]));
            c.arcTo (pts[i], halfWidth, from, from - t);
        }
        else
            c.lineTo (innerCorner (i, 1));
    }
    const double t0 = angleOf (d.front());
    c.arcTo (pts[0], halfWidth, t0 + pi / 2, t0 + 3 * pi / 2);
    return c;
}

// The part of a convex polygon on the left of the directed line a → b (the side that
// cross(b - a, p - a) < 0 names, y down).
inline std::vector<P> clipConvex (const std::vector<P>& poly, P a, P b)
{
    auto side = [&] (P p) { return cross (b - a, p - a); };
    std::vector<P> out;
    for (size_t i = 0; i < poly.size(); ++i)
    {
        const P p = poly[i], q = poly[(i + 1) % poly.size()];
        const double sp = side (p), sq = side (q);
        if (sp <= 0)
            out.push_back (p);
        if ((sp < 0 && sq > 0) || (sp > 0 && sq < 0))
            out.push_back (p + (q - p) * (sp / (sp - sq)));
    }
    return out;
}

// Intersection of the lines a0 → a1 and b0 → b1.
inline P intersect (P a0, P a1, P b0, P b1)
{
    const P r = a1 - a0, s = b1 - b0;
    const double t = cross (b0 - a0, s) / cross (r, s);
    return a0 + r * t;
}

// Splices a hole into a solid contour through a zero-width bridge, so both become one sub-path:
// after the solid's point at `afterSegment`, the outline runs to the hole's start, round the hole
// (which must wind the other way) and back. The bridge's two edges cancel when filled.
inline Contour spliceHole (const Contour& solid, size_t afterSegment, const Contour& hole)
{
    Contour c;
    c.begin (solid.start);
    for (size_t i = 0; i < solid.segments.size(); ++i)
    {
        c.segments.push_back (solid.segments[i]);
        if (i == afterSegment)
        {
            const P here = c.end();
            c.lineTo (hole.start);
            for (const auto& s : hole.segments)
                c.segments.push_back (s);
            c.lineTo (hole.start);
            c.lineTo (here);
        }
    }
    return c;
}
} // namespace icons
