/*
 * Turns paths of lines and cubic curves into pixels, either as horizontal spans for a filled shape
 * or as single pixels for an outline. A path begins with begin(), grows through moveTo, lineTo,
 * cubicTo and closePath, and is then read by fill() or stroke(). Points are stored already moved
 * to device space and snapped, with curves flattened, so both readers see only straight segments.
 * The readers leave the path unchanged, and each returns a reference to a member list that its own
 * next call overwrites.
 */
#include "platform/raster/ShapeRasterizer.h"

#include <algorithm>
#include <cmath>

namespace kxemu::platform {

namespace {

// Distance of p from the line through a and b (or from a when a == b).
double distanceFromLine(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    const double length = std::sqrt(dx * dx + dy * dy);
    // A curve that ends where it starts has no chord direction, so the distance from the point
    // itself is used and the division below never sees zero.
    if (length == 0) {
        return std::sqrt((px - ax) * (px - ax) + (py - ay) * (py - ay));
    }
    return std::abs((px - ax) * dy - (py - ay) * dx) / length;
}

// Segments a cubic curve is cut into so that no chord strays more than about 1/20 pixel
// from the curve.
int curveSteps(double deviation) {
    // The chord error shrinks with the square of the step count, hence the root. A deviation of 10
    // gives sqrt(150), about 12.2, so 13 steps; a straight curve gives 0, raised to 1. The upper
    // limit of 256 bounds the work for huge curves.
    const double steps = std::ceil(std::sqrt(deviation * 15.0));
    return static_cast<int>(std::clamp(steps, 1.0, 256.0));
}

// First pixel index whose centre is at or after `coordinate`.
long long firstCentreAtOrAfter(double coordinate) {
    // Used for both ends of a range, this makes ranges half open: 2.5 gives 2 and 2.6 gives 3, so
    // shapes sharing an edge never both claim a pixel.
    return static_cast<long long>(std::ceil(coordinate - 0.5));
}

} // namespace

void ShapeRasterizer::begin(double originX, double originY, Placement placement) {
    m_originX = originX;
    m_originY = originY;
    m_placement = placement;
    m_current = Point{};
    m_snapShift = Point{};
    m_points.clear();
    m_subpaths.clear();
}

ShapeRasterizer::Point ShapeRasterizer::snap(double x, double y) {
    const double exactX = x + m_originX;
    const double exactY = y + m_originY;
    // With QuarterSnapped, 3.7 becomes 3.25 and 3.8 becomes 4.25, so vertices never lie on a pixel
    // centre or border. Otherwise the point only moves by half a pixel, which puts whole
    // coordinates on pixel centres.
    const Point snapped =
        m_placement == Placement::QuarterSnapped
            ? Point{std::floor(exactX + 0.25) + 0.25, std::floor(exactY + 0.25) + 0.25}
            : Point{exactX + 0.5, exactY + 0.5};
    // Remembered so that cubicTo can move a control point by the same amount as the end point it
    // belongs to.
    m_snapShift = Point{snapped.x - exactX, snapped.y - exactY};
    return snapped;
}

void ShapeRasterizer::addPoint(Point p) {
    m_points.push_back(p);
    m_current = p;
}

void ShapeRasterizer::moveTo(double x, double y) {
    m_subpaths.push_back(Subpath{m_points.size(), false});
    addPoint(snap(x, y));
}

void ShapeRasterizer::lineTo(double x, double y) {
    if (m_subpaths.empty()) {
        moveTo(x, y);
        return;
    }
    addPoint(snap(x, y));
}

void ShapeRasterizer::cubicTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (m_subpaths.empty()) {
        moveTo(x1, y1);
    }
    const Point p0 = m_current;
    // Must be computed before p3 is snapped: the shift still belongs to the curve's start here,
    // while p2 below needs the shift of its end. Each control point thus follows its own end,
    // which keeps the tangents there.
    const Point p1{x1 + m_originX + m_snapShift.x, y1 + m_originY + m_snapShift.y};
    const Point p3 = snap(x3, y3);
    const Point p2{x2 + m_originX + m_snapShift.x, y2 + m_originY + m_snapShift.y};
    const double deviation = std::max(distanceFromLine(p1.x, p1.y, p0.x, p0.y, p3.x, p3.y),
                                      distanceFromLine(p2.x, p2.y, p0.x, p0.y, p3.x, p3.y));
    const int steps = curveSteps(deviation);
    for (int k = 1; k < steps; ++k) {
        const double t = static_cast<double>(k) / steps;
        const double u = 1 - t;
        const double a = u * u * u;
        const double b = 3 * u * u * t;
        const double c = 3 * u * t * t;
        const double d = t * t * t;
        addPoint(Point{a * p0.x + b * p1.x + c * p2.x + d * p3.x,
                       a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
    // The loop stops one step short so that the curve ends exactly on the snapped point, free of
    // rounding from the polynomial.
    addPoint(p3);
}

void ShapeRasterizer::closePath() {
    if (!m_subpaths.empty()) {
        m_subpaths.back().closed = true;
        m_current = m_points[m_subpaths.back().first];
    }
}

std::size_t ShapeRasterizer::subpathEnd(std::size_t index) const {
    // A subpath stores only its first index, so it runs up to the start of the next one, or to the
    // last point.
    return index + 1 < m_subpaths.size() ? m_subpaths[index + 1].first : m_points.size();
}

void ShapeRasterizer::collectEdges() {
    m_edges.clear();
    for (std::size_t s = 0; s < m_subpaths.size(); ++s) {
        const std::size_t first = m_subpaths[s].first;
        const std::size_t end = subpathEnd(s);
        for (std::size_t k = first; k < end; ++k) {
            const Point& a = m_points[k];
            // The last point always connects back to the first, so filling treats open subpaths as
            // closed.
            const Point& b = m_points[k + 1 < end ? k + 1 : first];
            // Horizontal edges cross no row centre, and their slope would divide by zero.
            if (a.y == b.y) {
                continue;
            }
            const bool down = a.y < b.y;
            const Point& top = down ? a : b;
            const Point& bottom = down ? b : a;
            m_edges.push_back(Edge{top.y, bottom.y, top.x, (bottom.x - top.x) / (bottom.y - top.y),
                                   down ? 1 : -1});
        }
    }
    // The order by top lets fill() admit edges with one index that only moves forward.
    std::sort(m_edges.begin(), m_edges.end(),
              [](const Edge& l, const Edge& r) { return l.topY < r.topY; });
}

const std::vector<ShapeRasterizer::Span>&
ShapeRasterizer::fill(FillRule rule, int clipX0, int clipY0, int clipX1, int clipY1) {
    m_spans.clear();
    if (m_points.empty() || clipX0 >= clipX1 || clipY0 >= clipY1) {
        return m_spans;
    }
    collectEdges();
    if (m_edges.empty()) {
        return m_spans;
    }
    double maxY = m_edges.front().bottomY;
    for (const Edge& edge : m_edges) {
        maxY = std::max(maxY, edge.bottomY);
    }
    // An edge crosses the row whose pixel centre y satisfies topY <= y < bottomY.
    const long long firstRow =
        std::max<long long>(clipY0, firstCentreAtOrAfter(m_edges.front().topY));
    const long long endRow = std::min<long long>(clipY1, firstCentreAtOrAfter(maxY));
    m_active.clear();
    std::size_t nextEdge = 0;
    for (long long row = firstRow; row < endRow; ++row) {
        const double centreY = static_cast<double>(row) + 0.5;
        // On the first row this also admits edges that began above the clip; those that have
        // already ended are dropped by the bottomY test below.
        while (nextEdge < m_edges.size() && m_edges[nextEdge].topY <= centreY) {
            m_active.push_back(nextEdge++);
        }
        m_crossings.clear();
        std::size_t kept = 0;
        for (const std::size_t index : m_active) {
            const Edge& edge = m_edges[index];
            if (centreY < edge.bottomY) {
                // Compacts the active list in place: kept never passes the read position, so no
                // unread entry is overwritten.
                m_active[kept++] = index;
                // Insertion keeps the few crossings of a row in order.
                const Crossing crossing{edge.topX + (centreY - edge.topY) * edge.slope,
                                        edge.winding};
                auto at = m_crossings.end();
                while (at != m_crossings.begin() && (at - 1)->x > crossing.x) {
                    --at;
                }
                m_crossings.insert(at, crossing);
            }
        }
        m_active.resize(kept);
        int winding = 0;
        double spanStart = 0;
        for (const Crossing& crossing : m_crossings) {
            const bool wasInside = rule == FillRule::EvenOdd ? (winding & 1) != 0 : winding != 0;
            // Two nested outlines running the same way count 1, 2, 1, 0 under the winding rule,
            // giving one solid span, but 1, 2, 3, 4 under even-odd, which leaves a hole.
            winding += rule == FillRule::EvenOdd ? 1 : crossing.winding;
            const bool isInside = rule == FillRule::EvenOdd ? (winding & 1) != 0 : winding != 0;
            if (!wasInside && isInside) {
                spanStart = crossing.x;
            } else if (wasInside && !isInside) {
                // Crossings at 2.25 and 5.25 give x0 = 2 and x1 = 5, covering pixels 2, 3 and 4. A
                // span that holds no pixel centre comes out empty and is dropped.
                const long long x0 = std::max<long long>(clipX0, firstCentreAtOrAfter(spanStart));
                const long long x1 = std::min<long long>(clipX1, firstCentreAtOrAfter(crossing.x));
                if (x0 < x1) {
                    m_spans.push_back(
                        Span{static_cast<int>(row), static_cast<int>(x0), static_cast<int>(x1)});
                }
            }
        }
    }
    return m_spans;
}

void ShapeRasterizer::addPixel(double x, double y, int clipX0, int clipY0, int clipX1, int clipY1) {
    const double px = std::floor(x);
    const double py = std::floor(y);
    // Compared as doubles before the cast, so coordinates beyond the int range are rejected rather
    // than converted.
    if (px >= clipX0 && px < clipX1 && py >= clipY0 && py < clipY1) {
        m_pixels.push_back(Pixel{static_cast<int>(px), static_cast<int>(py)});
    }
}

void ShapeRasterizer::strokeSegment(Point a, Point b, int clipX0, int clipY0, int clipX1,
                                    int clipY1) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    if (dx == 0 && dy == 0) {
        return;
    }
    // Stepping along the longer axis yields one pixel per column or row, leaving no gaps. From
    // (0.5, 0.5) to (4.5, 2.5), columns 0 to 3 get rows 0, 1, 1, 2; column 4 comes from the vertex
    // that stroke() adds. Clipping the range first means long lines cost only their visible part,
    // and positions still derive from the unclipped point, so the pixels don't shift.
    if (std::abs(dx) >= std::abs(dy)) {
        const long long first =
            std::max<long long>(clipX0, firstCentreAtOrAfter(std::min(a.x, b.x)));
        const long long end = std::min<long long>(clipX1, firstCentreAtOrAfter(std::max(a.x, b.x)));
        for (long long column = first; column < end; ++column) {
            const double centreX = static_cast<double>(column) + 0.5;
            addPixel(centreX, a.y + (centreX - a.x) * dy / dx, clipX0, clipY0, clipX1, clipY1);
        }
    } else {
        const long long first =
            std::max<long long>(clipY0, firstCentreAtOrAfter(std::min(a.y, b.y)));
        const long long end = std::min<long long>(clipY1, firstCentreAtOrAfter(std::max(a.y, b.y)));
        for (long long row = first; row < end; ++row) {
            const double centreY = static_cast<double>(row) + 0.5;
            addPixel(a.x + (centreY - a.y) * dx / dy, centreY, clipX0, clipY0, clipX1, clipY1);
        }
    }
}

const std::vector<ShapeRasterizer::Pixel>& ShapeRasterizer::stroke(int clipX0, int clipY0,
                                                                   int clipX1, int clipY1) {
    m_pixels.clear();
    for (std::size_t s = 0; s < m_subpaths.size(); ++s) {
        const std::size_t first = m_subpaths[s].first;
        const std::size_t end = subpathEnd(s);
        // A lone moveTo draws nothing, whereas a line back to the same point still marks its pixel
        // through the vertices.
        if (end - first < 2) {
            continue;
        }
        for (std::size_t k = first; k < end; ++k) {
            addPixel(m_points[k].x, m_points[k].y, clipX0, clipY0, clipX1, clipY1);
            if (k + 1 < end) {
                strokeSegment(m_points[k], m_points[k + 1], clipX0, clipY0, clipX1, clipY1);
            } else if (m_subpaths[s].closed) {
                strokeSegment(m_points[k], m_points[first], clipX0, clipY0, clipX1, clipY1);
            }
        }
    }
    // Sorting brings repeated pixels together, as unique removes only neighbours. Shared vertices
    // and crossings between subpaths therefore appear once.
    std::sort(m_pixels.begin(), m_pixels.end(),
              [](const Pixel& l, const Pixel& r) { return l.y != r.y ? l.y < r.y : l.x < r.x; });
    m_pixels.erase(
        std::unique(m_pixels.begin(), m_pixels.end(),
                    [](const Pixel& l, const Pixel& r) { return l.x == r.x && l.y == r.y; }),
        m_pixels.end());
    return m_pixels;
}

} // namespace kxemu::platform
