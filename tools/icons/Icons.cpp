#include "Icons.h"

namespace icons
{
namespace
{
P along (P origin, P axis, P across, double s, double t) { return origin + axis * s + across * t; }

// A thick ring open at the top, its ends rounded, and a round-ended bar standing in the gap.
Shape power()
{
    const P c { 256, 268.59 };
    const double outer = 243.41, thick = 62, inner = outer - thick, mid = outer - thick / 2, cap = thick / 2;
    const double gap = juce::degreesToRadians (38.0);
    const double a0 = -pi / 2 + gap, a1 = 3 * pi / 2 - gap;
    Contour ring;
    ring.begin (polar (c, outer, a0))
        .arcTo (c, outer, a0, a1)
        .arcTo (polar (c, mid, a1), cap, a1, a1 + pi)
        .arcTo (c, inner, a1, a0)
        .arcTo (polar (c, mid, a0), cap, a0 + pi, a0 + 2 * pi);
    return { ring, roundBar ({ 256, cap }, { 256, 250 }, cap) };
}

// A plus of two round-ended bars as one outline.
Contour plus (P c, double reach, double halfWidth)
{
    Contour k;
    for (int arm = 0; arm < 4; ++arm)
    {
        const double t = -pi / 2 + arm * pi / 2;
        const P d = direction (t), n = direction (t + pi / 2);
        const P innerBefore = c + d * halfWidth - n * halfWidth;
        if (arm == 0)
            k.begin (innerBefore);
        else
            k.lineTo (innerBefore);
        const P tip = c + d * (reach - halfWidth);
        k.arcTo (tip, halfWidth, t - pi / 2, t + pi / 2);
        k.lineTo (c + d * halfWidth + n * halfWidth);
    }
    k.lineTo (k.start);
    return k;
}

// A thin circle with a plus centred in it.
Shape target()
{
    const P c { 7, 7 };
    return { circle (c, 7), circle (c, 5.85).reversed(), plus (c, 3.5, 0.68) };
}

Shape menu()
{
    Shape s;
    for (double y : { 50.0, 250.0, 450.0 })
        s.push_back (roundBar ({ 50, y }, { 650, y }, 50));
    return s;
}

// A rounded die face with five pips cut out.
Shape dice()
{
    Shape s { roundedPolygon ({ { 36, 36 }, { 476, 36 }, { 476, 476 }, { 36, 476 } }, 78) };
    const double o = 118, r = 44;
    for (P p : { P { 256 - o, 256 - o }, P { 256 + o, 256 - o }, P { 256, 256 }, P { 256 - o, 256 + o }, P { 256 + o, 256 + o } })
        s.push_back (circle ({ p.x, p.y }, r).reversed());
    return s;
}

// An eraser at 45 degrees: the upper-right half solid, the lower-left half an outline, standing
// on a base stroke that runs to the right.
Shape eraser()
{
    const P u = unit ({ 1, -1 }), v = unit ({ 1, 1 });
    const double L = 410, W = 232, wall = 40, base = 40;
    const P c { 0, 0 };
    auto g = [&] (double s, double t) { return along (c, u, v, s, t); };
    const P top = g (L / 2, -W / 2), right = g (L / 2, W / 2), bottom = g (-L / 2, W / 2), left = g (-L / 2, -W / 2);
    const double baseTop = bottom.y - base;
    const P join = intersect (right, bottom, { 0, baseTop }, { 1, baseTop });
    const double baseEnd = right.x + 64;
    Contour body = roundedPolygon ({ top, right, join, { baseEnd, baseTop }, { baseEnd, bottom.y }, bottom, left },
                                   { 34, 34, 0, 10, 10, 22, 34 });
    Contour hole = roundedPolygon ({ g (-L / 2 + wall, -W / 2 + wall), g (0, -W / 2 + wall), g (0, W / 2 - wall),
                                     g (-L / 2 + wall, W / 2 - wall) },
                                   12)
                       .reversed();
    return { body, hole };
}

// A metronome: tall tapering body with a pointed top and a front window, the pendulum rod leaning
// left out of the body, a plinth with two feet. One outline: the window's two parts (split by the
// rod) are spliced in through zero-width bridges.
Shape metronome()
{
    const double cx = 31.929, plinthHalf = 18.071, baseY = 52, halfBase = 15.2, wall = 3.4;
    const P apex { cx, 0 };
    const P bodyRight { cx + halfBase, baseY }, bodyLeft { cx - halfBase, baseY };
    // The rod: from its pivot in the lower panel up and out through the left side.
    const P pivot { cx, 45.5 }, tip { 17.6, 14.5 };
    const double rodHalf = 1.55;
    const P rodDir = unit (tip - pivot), rodN { -rodDir.y, rodDir.x }; // right-hand side going up the rod
    const P lowA = pivot - rodN * rodHalf, lowB = tip - rodN * rodHalf; // lower-left edge
    const P upA = pivot + rodN * rodHalf, upB = tip + rodN * rodHalf;   // upper-right edge
    const double t = angleOf (rodDir);

    const double l = cx - plinthHalf, r = cx + plinthHalf, plinthBottom = 57.2, foot = 5.6;
    Contour outer;
    outer.begin (apex);
    for (auto p : { bodyRight, P { r, baseY }, P { r, 64 }, P { r - foot, 64 }, P { r - foot, plinthBottom },
                    P { l + foot, plinthBottom }, P { l + foot, 64 }, P { l, 64 }, P { l, baseY }, bodyLeft })
        outer.lineTo (p);
    // Out along the rod's lower edge, round its weight and tip, back along its upper edge.
    auto onRod = [&] (double s, double across) { return pivot + rodDir * s + rodN * across; };
    const double weightFrom = 25, weightTo = 30, weightHalf = 3.4;
    outer.lineTo (intersect (bodyLeft, apex, lowA, lowB));
    outer.lineTo (onRod (weightFrom, -rodHalf)).lineTo (onRod (weightFrom + 0.8, -weightHalf)).lineTo (onRod (weightTo, -weightHalf))
        .lineTo (onRod (weightTo, -rodHalf));
    outer.arcTo (tip, rodHalf, t - pi / 2, t + pi / 2);
    outer.lineTo (onRod (weightTo, rodHalf)).lineTo (onRod (weightTo, weightHalf)).lineTo (onRod (weightFrom + 0.8, weightHalf))
        .lineTo (onRod (weightFrom, rodHalf));
    outer.lineTo (intersect (bodyLeft, apex, upA, upB)).lineTo (apex);

    // The window: the body's inside, inset by the wall, down to the lower panel.
    const double winBottom = 41.5;
    auto inset = [&] (P a, P b) {
        const P d = unit (b - a), n { -d.y, d.x }; // the inside of a clockwise outline is on the right
        return std::pair<P, P> { a + n * wall, b + n * wall };
    };
    const auto rightWall = inset (apex, bodyRight), leftWall = inset (bodyLeft, apex);
    const std::vector<P> window { intersect (leftWall.first, leftWall.second, rightWall.first, rightWall.second),
                                  intersect (rightWall.first, rightWall.second, { 0, winBottom }, { 1, winBottom }),
                                  intersect (leftWall.first, leftWall.second, { 0, winBottom }, { 1, winBottom }) };
    // Left of the rod's lower edge (going up the rod) and right of its upper edge (going down).
    const Contour holeLeft = roundedPolygon (clipConvex (window, lowA, lowB), 0.6).reversed();
    const Contour holeRight = roundedPolygon (clipConvex (window, upB, upA), 0.6).reversed();

    Contour joined = spliceHole (outer, 0, holeRight);
    for (size_t i = 0; i < joined.segments.size(); ++i)
        if (joined.segments[i].kind == 'l' && joined.segments[i].p[0] == bodyLeft)
            return { spliceHole (joined, i, holeLeft) };
    return { joined };
}

// A plug (left) and a socket (right) facing each other, each with a cable stub to its edge.
Shape sideChain()
{
    const double cable = 16;
    Contour plug = roundedPolygon ({ { 0, -cable }, { 84, -cable }, { 84, -64 }, { 196, -64 }, { 196, -44 }, { 248, -44 },
                                     { 248, -20 }, { 196, -20 }, { 196, 20 }, { 248, 20 }, { 248, 44 }, { 196, 44 },
                                     { 196, 64 }, { 84, 64 }, { 84, cable }, { 0, cable } },
                                   { 0, 0, 14, 14, 0, 5, 5, 0, 0, 5, 5, 0, 14, 14, 0, 0 });
    Contour socket = roundedPolygon ({ { 272, -79 }, { 428, -79 }, { 428, -cable }, { 512, -cable }, { 512, cable },
                                       { 428, cable }, { 428, 79 }, { 272, 79 }, { 272, 54 }, { 320, 54 }, { 320, -54 },
                                       { 272, -54 } },
                                     { 14, 14, 0, 0, 0, 0, 14, 14, 0, 6, 6, 0 });
    return { plug, socket };
}

Shape chevronLeft() { return { strokePolyline ({ { 8.3, 1.5 }, { 1.3, 7 }, { 8.3, 12.5 } }, 1.3) }; }
Shape chevronRight() { return { strokePolyline ({ { 1.3, 1.5 }, { 8.3, 7 }, { 1.3, 12.5 } }, 1.3) }; }

// A half-circle arc over the top, a downward arrowhead at its left end, a round cap at the right.
Contour undoArrow()
{
    const P c { 4.5, 3.5 };
    const double mid = 2.9, half = 0.6, head = 1.6;
    const P endL { c.x - mid, c.y };
    Contour k;
    k.begin (polar (c, mid + half, pi))
        .arcTo (c, mid + half, pi, 2 * pi)
        .arcTo ({ c.x + mid, c.y }, half, 0, pi)
        .arcTo (c, mid - half, 2 * pi, pi)
        .lineTo ({ endL.x + head, c.y })
        .lineTo ({ endL.x, 6 })
        .lineTo ({ endL.x - head, c.y })
        .lineTo (k.start);
    return k;
}

Shape undo() { return { undoArrow() }; }
Shape redo() { return { undoArrow().mapped ([] (P p) { return P { 8 - p.x, p.y }; }).reversed() }; }

// A disc with an italic "i" (dot and stem) cut out.
Shape info()
{
    const P c { 462, 461.333 };
    Contour disc = circle (c, 462);
    Contour dot = circle ({ 510, 232 }, 66).reversed();
    Contour stem = roundBar ({ 478, 392 }, { 418, 690 }, 56).reversed();
    return { disc, dot, stem };
}

// A gear-like hub: a toothed disc with a round hole.
Shape toothedHub (P c, double rOuter, double rRoot, double rHole, int teeth)
{
    std::vector<P> pts;
    for (int i = 0; i < teeth; ++i)
    {
        const double a = -pi / 2 + 2 * pi * i / teeth, w = pi / teeth * 0.55;
        pts.push_back (polar (c, rRoot, a - w * 1.25));
        pts.push_back (polar (c, rOuter, a - w * 0.7));
        pts.push_back (polar (c, rOuter, a + w * 0.7));
        pts.push_back (polar (c, rRoot, a + w * 1.25));
    }
    return { roundedPolygon (pts, 2.0), circle (c, rHole).reversed() };
}

// A cassette tape in outline: rounded body with the tape window's trapezoid on its lower edge,
// two reels with toothed hubs, two holes in the trapezoid and four corner screws.
Shape tape()
{
    const double W = 569.865, top = 89.813, bottom = 474.714, wall = 24;
    Shape s;
    s.push_back (roundedPolygon ({ { 0, top }, { W, top }, { W, bottom }, { 0, bottom } }, 44));
    // The inside, less the trapezoid standing on the lower wall.
    const double trapTopY = bottom - wall - 96, trapWall = 20;
    const double trapBottomHalf = 190, trapTopHalf = 150, cx = W / 2;
    const double innerBottom = bottom - wall;
    s.push_back (roundedPolygon ({ { wall, top + wall }, { W - wall, top + wall }, { W - wall, innerBottom },
                                   { cx + trapBottomHalf + trapWall, innerBottom }, { cx + trapTopHalf + trapWall * 0.6, trapTopY - trapWall },
                                   { cx - trapTopHalf - trapWall * 0.6, trapTopY - trapWall }, { cx - trapBottomHalf - trapWall, innerBottom },
                                   { wall, innerBottom } },
                                 { 22, 22, 22, 4, 10, 10, 4, 22 })
                      .reversed());
    s.push_back (roundedPolygon ({ { cx - trapTopHalf, trapTopY }, { cx + trapTopHalf, trapTopY }, { cx + trapBottomHalf, innerBottom },
                                   { cx - trapBottomHalf, innerBottom } },
                                 { 6, 6, 0, 0 })
                      .reversed());
    // Reels.
    const double reelY = 222, reelDx = 122, reelOuter = 64, reelWall = 16;
    for (double x : { cx - reelDx, cx + reelDx })
    {
        s.push_back (circle ({ x, reelY }, reelOuter));
        s.push_back (circle ({ x, reelY }, reelOuter - reelWall).reversed());
        for (auto& k : toothedHub ({ x, reelY }, 34, 25, 12, 6))
            s.push_back (k);
    }
    // Holes in the trapezoid.
    for (double x : { cx - 78, cx + 78 })
        s.push_back (circle ({ x, innerBottom - 40 }, 15));
    // Screws.
    for (P p : { P { 46, top + 46 }, P { W - 46, top + 46 }, P { 46, bottom - 46 }, P { W - 46, bottom - 46 } })
        s.push_back (circle (p, 11));
    return s;
}

// A bat: solid round blade with a ball cut out at its upper left, handle as an outline towards
// the lower right.
Shape pingPong()
{
    const P c { 204, 202.8 };
    const double R = 204;
    const P d = unit ({ 1, 1 }), n { -d.y, d.x };
    const double hw = 64, wall = 27;
    const double D = (512 - hw - c.x) / d.x;
    const double s0 = std::sqrt (R * R - hw * hw);
    const double t = angleOf (d);
    const P end = c + d * D;
    Contour outline;
    outline.begin (c + d * s0 - n * hw)
        .arcTo (end, hw, t - pi / 2, t + pi / 2)
        .lineTo (c + d * s0 + n * hw);
    const double from = angleOf (d * s0 + n * hw), to = angleOf (d * s0 - n * hw) + 2 * pi;
    outline.arcTo (c, R, from, to);
    const double hi = hw - wall, sa = R + 14;
    Contour grip;
    grip.begin (c + d * sa - n * hi).arcTo (end, hi, t - pi / 2, t + pi / 2).lineTo (c + d * sa + n * hi).lineTo (grip.start);
    Contour ball = circle ({ 128, 118 }, 50).reversed();
    return { outline, grip.reversed(), ball };
}

// A broken chain link: two U-shaped halves facing each other on the diagonal, three sparks at
// each break.
Shape unlink()
{
    const P c { 832, 832 };
    const P a = unit ({ 1, -1 }), p = unit ({ 1, 1 });
    const double E = 430, W = 300, T = 118, G = 104;
    Shape s;
    for (double side : { 1.0, -1.0 })
    {
        const P ax = a * side, px = p * side;
        const P centre = c + ax * E;
        const double ta = angleOf (ax);
        Contour half;
        half.begin (c + ax * G - px * W)
            .lineTo (centre - px * W)
            .arcTo (centre, W, ta - pi / 2, ta + pi / 2)
            .lineTo (c + ax * G + px * W)
            .lineTo (c + ax * G + px * (W - T))
            .lineTo (centre + px * (W - T))
            .arcTo (centre, W - T, ta + pi / 2, ta - pi / 2)
            .lineTo (c + ax * G - px * (W - T))
            .lineTo (half.start);
        s.push_back (half);
    }
    // Sparks: three short strokes fanning out from each break.
    for (double side : { 1.0, -1.0 })
    {
        const P from = c + p * side * (W - T / 2);
        for (double spread : { -42.0, 0.0, 42.0 })
        {
            const P dir = unit (p * side * std::cos (juce::degreesToRadians (spread)) + a * std::sin (juce::degreesToRadians (spread)));
            s.push_back (roundBar (from + dir * 150, from + dir * 290, 30));
        }
    }
    return s;
}

// A shackle arch: centre of the arch, outer radius, bar width, bottom of each leg.
Contour shackle (P c, double outer, double bar, double leftEnd, double rightEnd)
{
    const double inner = outer - bar;
    Contour k;
    k.begin ({ c.x - outer, leftEnd })
        .lineTo ({ c.x - outer, c.y })
        .arcTo (c, outer, pi, 2 * pi)
        .lineTo ({ c.x + outer, rightEnd })
        .lineTo ({ c.x + inner, rightEnd })
        .lineTo ({ c.x + inner, c.y })
        .arcTo (c, inner, 2 * pi, pi)
        .lineTo ({ c.x - inner, leftEnd })
        .lineTo (k.start);
    return k;
}

Shape lockClosed()
{
    return { roundedPolygon ({ { 0, 370 }, { 700, 370 }, { 700, 850 }, { 0, 850 } }, 84), shackle ({ 350, 250 }, 250, 88, 450, 450) };
}

// The same body with the shackle lifted: its left leg stops above the body, its right leg runs
// into it, so the whole lock is one outline.
Shape lockOpen()
{
    const P c { 350, 250 };
    const double outer = 250, bar = 88, inner = outer - bar, bodyTop = 420, bodyBottom = 900, r = 84;
    const double legEnd = 318;
    Contour k;
    k.begin ({ c.x + inner, bodyTop })
        .lineTo ({ c.x + inner, c.y })
        .arcTo (c, inner, 0, -pi)
        .lineTo ({ c.x - inner, legEnd })
        .arcTo ({ c.x - outer + bar / 2, legEnd }, bar / 2, 0, pi)
        .lineTo ({ c.x - outer, c.y })
        .arcTo (c, outer, pi, 2 * pi)
        .lineTo ({ c.x + outer, bodyTop })
        .lineTo ({ 700 - r, bodyTop })
        .arcTo ({ 700 - r, bodyTop + r }, r, -pi / 2, 0)
        .arcTo ({ 700 - r, bodyBottom - r }, r, 0, pi / 2)
        .arcTo ({ r, bodyBottom - r }, r, pi / 2, pi)
        .arcTo ({ r, bodyTop + r }, r, pi, 3 * pi / 2)
        .lineTo (k.start);
    return { k };
}
} // namespace

const std::vector<IconSpec>& allIcons()
{
    static const std::vector<IconSpec> icons {
        { "onoffSvgData", 12.59, 499.41, 0, 512, 2, power },
        { "svgTarget", 0.002, 13.999, 0, 14.001, 3, target },
        { "menuSvgData", 0, 700, 0, 500, 3, menu },
        { "diceSvgData", 36, 476, 36, 476, 6, dice },
        { "eraserSvgData", -4.687, 516.686, 27.313, 480, 2, eraser },
        { "svgMetronome", 13.858, 50, 0, 64, 1, metronome },
        { "svgSc", 0, 512, 99.641, 257.666, 2, sideChain },
        { "arrowLeftSvgData", 0, 9.828, 0.195, 14.196, 1, chevronLeft },
        { "arrowRightSvgData", 0.169, 10.023, 0.194, 14.218, 1, chevronRight },
        { "undoSvgData", 0, 8, 0, 6, 1, undo },
        { "redoSvgData", 0, 8, 0, 6, 1, redo },
        { "infoSvgData", 0, 924, 0, 922.666, 3, info },
        { "svgTape", 0, 569.865, 89.813, 474.714, 17, tape },
        { "svgPingPong", -0.204, 511.996, -1.172, 512, 3, pingPong },
        { "svgUnlink", 0, 1664, 0, 1664, 8, unlink },
        { "lockCloseSvg", 0, 700, 0, 850, 2, lockClosed },
        { "lockOpenSvg", 0, 700, 0, 900, 1, lockOpen },
    };
    return icons;
}
} // namespace icons
