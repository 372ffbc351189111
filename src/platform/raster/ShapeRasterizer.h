// Turns outlines made of lines and cubic curves into pixels: the spans inside a filled shape
// and the one-pixel-wide trail of a stroked one. The drawing context keeps one of these and
// reuses its buffers, so shapes do not allocate once the buffers have grown.
#pragma once

#include <vector>

namespace kxemu::platform {

class ShapeRasterizer {
public:
    enum class FillRule { EvenOdd, NonZero };
    // Pixels [x0, x1) of row y.
    struct Span {
        int y = 0;
        int x0 = 0;
        int x1 = 0;
    };
    struct Pixel {
        int x = 0;
        int y = 0;
    };

    // Where an outline's points land relative to the pixel grid.
    enum class Placement {
        // Each end point snaps to a quarter into its pixel (floor(v + 0.25) + 0.25); curve
        // control points move with the end point they belong to.
        QuarterSnapped,
        // Every point moves by half a pixel, so integer points fall on pixel centres.
        HalfShifted,
    };

    // Starts an outline whose points are offset by (originX, originY).
    void begin(double originX, double originY, Placement placement);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void cubicTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void closePath();

    // The spans of the pixels whose centres lie inside the outline, within the device
    // rectangle [clipX0, clipX1) x [clipY0, clipY1). Every subpath counts as closed.
    const std::vector<Span>& fill(FillRule rule, int clipX0, int clipY0, int clipX1, int clipY1);
    // The pixels the outline passes through, one per pixel-centre line crossed along each
    // segment's major axis plus the pixels of its points, each once, within the rectangle.
    const std::vector<Pixel>& stroke(int clipX0, int clipY0, int clipX1, int clipY1);

private:
    struct Point {
        double x = 0;
        double y = 0;
    };
    struct Subpath {
        std::size_t first = 0; // index into m_points
        bool closed = false;
    };
    struct Crossing {
        double x = 0;
        int winding = 0;
    };
    // A non-horizontal segment of the outline, top end first.
    struct Edge {
        double topY = 0;
        double bottomY = 0;
        double topX = 0;
        double slope = 0; // dx / dy
        int winding = 0;  // +1 when the outline runs downwards here
    };

    double m_originX = 0;
    double m_originY = 0;
    Placement m_placement = Placement::QuarterSnapped;
    Point m_current;   // last end point, snapped
    Point m_snapShift; // how far snapping moved the last end point
    std::vector<Point> m_points;
    std::vector<Subpath> m_subpaths;
    std::vector<Edge> m_edges;
    std::vector<std::size_t> m_active;
    std::vector<Crossing> m_crossings;
    std::vector<Span> m_spans;
    std::vector<Pixel> m_pixels;

    Point snap(double x, double y);
    void addPoint(Point p);
    std::size_t subpathEnd(std::size_t index) const;
    void collectEdges();
    void strokeSegment(Point a, Point b, int clipX0, int clipY0, int clipX1, int clipY1);
    void addPixel(double x, double y, int clipX0, int clipY0, int clipX1, int clipY1);
};

} // namespace kxemu::platform
