// Writes the seventeen icon arrays into src/gui/controls/QoIconData.h (see README.md).
// Each drawing is mapped onto its bounds box, checked (bounds, parts, stream format) and written
// as the framework's path-data stream plus two zero bytes. A drawing that fails a check stops
// the run before anything is written.

#include "Icons.h"

#include <iostream>

namespace
{
using icons::P;

// Maps every point (control points included) so the drawing's bounds become the box exactly.
icons::Shape mapOntoBox (const icons::Shape& shape, const icons::IconSpec& spec, double& aspectError)
{
    // The box starts inverted so that the first point grown sets all four edges.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    auto grow = [&] (P p) {
        x0 = std::min (x0, p.x);
        y0 = std::min (y0, p.y);
        x1 = std::max (x1, p.x);
        y1 = std::max (y1, p.y);
    };
    for (const auto& c : shape)
    {
        grow (c.start);
        for (const auto& s : c.segments)
            for (int i = 0; i < (s.kind == 'l' ? 1 : 3); ++i)
                grow (s.p[i]);
    }
    // The axes are scaled separately. For example, drawing bounds of 10 × 5 mapped onto a 20 × 20
    // box give sx 2 and sy 4, so aspectError is 2 / 4 − 1 = −0.5, which main prints as a stretch
    // of −50 %.
    const double sx = (spec.x1 - spec.x0) / (x1 - x0), sy = (spec.y1 - spec.y0) / (y1 - y0);
    aspectError = sx / sy - 1;
    icons::Shape out;
    for (const auto& c : shape)
        out.push_back (c.mapped ([&] (P p) { return P { spec.x0 + (p.x - x0) * sx, spec.y0 + (p.y - y0) * sy }; }));
    return out;
}

juce::Path toPath (const icons::Shape& shape)
{
    juce::Path path;
    // Non-zero winding lets a hole wound against its solid cut through it; main checks that this
    // flag survives the stream round trip.
    path.setUsingNonZeroWinding (true);
    // Rounding leftovers such as 1e-14 become plain zeros.
    auto clean = [] (double v) { return std::abs (v) < 1e-6 ? 0.0f : (float) v; };
    auto f = [&] (P p) { return juce::Point<float> (clean (p.x), clean (p.y)); };
    for (const auto& c : shape)
    {
        path.startNewSubPath (f (c.start));
        for (const auto& s : c.segments)
        {
            if (s.kind == 'l')
                path.lineTo (f (s.p[0]));
            else
                path.cubicTo (f (s.p[0]), f (s.p[1]), f (s.p[2]));
        }
        // Every contour is closed, so each one becomes one sub-path with its own close command.
        path.closeSubPath();
    }
    return path;
}

// The stream as the header stores it: the framework's own writer plus the two zero bytes.
juce::MemoryBlock streamOf (const juce::Path& path)
{
    juce::MemoryOutputStream out;
    path.writePathToStream (out);
    // These two bytes follow the writer's end marker, and checkStream demands exactly them.
    out.writeByte (0);
    out.writeByte (0);
    return out.getMemoryBlock();
}

// Walks the stream command by command; returns an error text, empty when the format holds.
juce::String checkStream (const juce::MemoryBlock& block, int& subPaths)
{
    const auto* b = static_cast<const unsigned char*> (block.getData());
    const size_t n = block.getSize();
    subPaths = 0;
    // Byte 0 is the fill-rule flag and byte 1 must be the first move. Five bytes is the smallest
    // length that can hold the flag, a move, the end marker and the two zeros.
    if (n < 5 || b[0] != 'n' || b[1] != 'm')
        return "does not start with n, m";
    // Scanning starts after the flag byte.
    size_t i = 1;
    while (i < n)
    {
        const auto cmd = b[i++];
        int floats = 0;
        switch (cmd)
        {
            // Each move opens a sub-path. Payloads are 4-byte floats, so a 'b' command takes 1 + 6
            // × 4 = 25 bytes.
            case 'm': floats = 2; ++subPaths; break;
            case 'l': floats = 2; break;
            case 'q': floats = 4; break;
            case 'b': floats = 6; break;
            case 'c': break;
            case 'e':
                // The end marker must be followed by exactly the two zero bytes. For example, with
                // 10 bytes and 'e' at index 7, i is 8 and 8 + 2 equals n.
                if (i + 2 != n || b[i] != 0 || b[i + 1] != 0)
                    return "does not end with e, 0, 0";
                return {};
            default: return "unexpected command byte " + juce::String ((int) cmd);
        }
        // A truncated payload pushes i past n, which ends the loop without finding 'e'.
        i += (size_t) floats * 4;
    }
    return "no end marker";
}

juce::String arrayText (const char* name, const juce::MemoryBlock& block)
{
    juce::String text;
    text << "[[maybe_unused]] const unsigned char " << name << "[] = {";
    const auto* b = static_cast<const unsigned char*> (block.getData());
    for (size_t i = 0; i < block.getSize(); ++i)
    {
        if (i % 24 == 0)
            text << "\n    ";
        // Rows hold 24 bytes. The last byte of a row gets a bare comma because a line break
        // follows, and the final byte gets none.
        text << (int) b[i] << (i + 1 < block.getSize() ? (i % 24 == 23 ? "," : ", ") : "");
    }
    text << "\n};\n";
    return text;
}

// A quick look at every drawing at 160, 64 and 16 pixels, for work on the outlines.
void writePreview (const std::vector<juce::Path>& paths, const juce::File& file)
{
    // Nine 176-pixel columns in two 272-pixel bands hold 18 icons. The rows at y 8, 176 and 248
    // end at 168, 240 and 264, all inside the band.
    const int cell = 176, sizes[] = { 160, 64, 16 }, rowY[] = { 8, 176, 248 };
    juce::Image image (juce::Image::ARGB, cell * 9, 2 * 272, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::white);
    for (size_t i = 0; i < paths.size(); ++i)
        for (int row = 0; row < 3; ++row)
        {
            auto p = paths[i];
            // For example, icon 10 lands in column 1 of band 1, at x 176 and y 272 plus the row
            // offset.
            const int x = cell * (int) (i % 9), y = 272 * (int) (i / 9) + rowY[row];
            const auto target = juce::Rectangle<int> (x + (cell - sizes[row]) / 2, y, sizes[row], sizes[row]).toFloat();
            // The icon is scaled to fit, keeping its proportions and centring it in the square.
            p.applyTransform (p.getTransformToScaleToFit (target, true));
            g.setColour (juce::Colours::black);
            g.fillPath (p);
        }
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}
void writeLarge (juce::Path p, const juce::File& file)
{
    juce::Image image (juce::Image::ARGB, 640, 640, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::white);
    p.applyTransform (p.getTransformToScaleToFit ({ 20, 20, 600, 600 }, true));
    g.setColour (juce::Colours::black);
    g.fillPath (p);
    g.setColour (juce::Colours::red);
    // A thin red stroke over the black fill shows each contour's edges, including the zero-width
    // bridges of spliced holes.
    g.strokePath (p, juce::PathStrokeType (1.0f));
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace

int main (int argc, char** argv)
{
    // Exit code 2 marks a usage error, while 1 marks a failed check or write.
    if (argc < 2)
    {
        std::cerr << "usage: tarnix_icongen <QoIconData.h> [preview.png [icon name]]\n";
        return 2;
    }

    juce::String body;
    std::vector<juce::Path> paths;
    bool ok = true;
    for (const auto& spec : icons::allIcons())
    {
        double aspectError = 0;
        const auto shape = mapOntoBox (spec.draw(), spec, aspectError);
        const auto path = toPath (shape);
        const auto stream = streamOf (path);

        int subPaths = 0;
        auto error = checkStream (stream, subPaths);
        juce::Path loaded;
        // The checks run on the stream reloaded from bytes, so they measure exactly what a
        // consumer of the header will get.
        loaded.loadPathFromData (stream.getData(), stream.getSize());
        const auto bounds = loaded.getBounds();
        const double deltas[] = { bounds.getX() - spec.x0, bounds.getRight() - spec.x1, bounds.getY() - spec.y0,
                                  bounds.getBottom() - spec.y1 };
        // Each of the four edges must lie within 0.001 of the spec's box.
        for (double d : deltas)
            if (std::abs (d) >= 0.001)
                error << " bounds " << bounds.toString();
        // Both the stream's move count and the number of contours must match the spec.
        if (subPaths != spec.subPaths || (int) shape.size() != spec.subPaths)
            error << " " << subPaths << " sub-paths, want " << spec.subPaths;
        if (! loaded.isUsingNonZeroWinding())
            error << " even-odd fill";

        juce::String winding;
        for (const auto& c : shape)
            winding << (c.orientation() > 0 ? "+" : "-");
        std::cout << juce::String (spec.name).paddedRight (' ', 18) << juce::String (stream.getSize()).paddedLeft (' ', 6)
                  << " bytes, stretch " << juce::String (aspectError * 100, 2) << " %, contours " << winding
                  << (error.isEmpty() ? "" : "  ERROR:" + error) << "\n";
        // A failure does not stop the loop, so every icon is still reported and previewed.
        ok = ok && error.isEmpty();
        body << arrayText (spec.name, stream);
        paths.push_back (loaded);
    }
    // Previews are written even when a check has failed, before the early return, so faulty
    // outlines can be inspected.
    if (argc > 2)
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);
        if (argc > 3) // one icon, large
        {
            // If no icon has that name, nothing is written.
            for (size_t i = 0; i < paths.size(); ++i)
                if (juce::String (icons::allIcons()[i].name) == argv[3])
                    writeLarge (paths[i], file);
        }
        else
            writePreview (paths, file);
    }
    // A single failed drawing leaves the existing header untouched.
    if (! ok)
        return 1;

    juce::String header;
    header << "#pragma once\n\n"
           << "// Generated by tools/icons (see its README.md): edit the drawings there, not these bytes.\n"
           << "// The seventeen icons as the framework's path-data streams (non-zero winding, holes wound\n"
           << "// against their solids), each ending with 'e' and two zero bytes; load with\n"
           << "// juce::Path::loadPathFromData (array, sizeof array).\n\n"
           << "namespace\n{\n"
           << body << "} // namespace\n";
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    // This writes without Unicode marks or a byte-order mark and with "\n" line endings, so the
    // header comes out the same on every platform.
    if (! file.replaceWithText (header, false, false, "\n"))
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return 1;
    }
    return 0;
}
