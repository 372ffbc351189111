// The quad, strip and appearances of support/Scene.h.
#include "m3g/support/Scene.h"

namespace m3gtest {

using java::lang::Array;

// Builds the parts of a one-quad mesh, which quad() joins with the caller's appearance; the four
// corners are ordered so that one strip of four draws two triangles.
std::shared_ptr<VertexBuffer> quadVertices(float z) {
    auto positions = std::make_shared<VertexArray>(4, 3, 2);
    // Positions are 16-bit integers, so z loses its fraction: 2.7 gives depth 2.
    const auto depth = static_cast<jshort>(z);
    positions->set(0, 4, Array<jshort>{-1, -1, depth, 1, -1, depth, -1, 1, depth, 1, 1, depth});
    auto vertices = std::make_shared<VertexBuffer>();
    vertices->setPositions(positions, 1, Array<jfloat>());
    return vertices;
}

std::shared_ptr<IndexBuffer> quadStrip() {
    return std::make_shared<TriangleStripArray>(0, Array<jint>{4});
}

std::shared_ptr<Appearance> appearance(jint layer, bool blended) {
    auto result = std::make_shared<Appearance>();
    result->setLayer(layer);
    // An unblended appearance keeps no compositing mode of its own.
    if (blended) {
        auto compositing = std::make_shared<CompositingMode>();
        compositing->setBlending(CompositingMode::ALPHA);
        result->setCompositingMode(compositing);
    }
    return result;
}

std::shared_ptr<Mesh> quad(const std::shared_ptr<Appearance>& look, float z) {
    return std::make_shared<Mesh>(quadVertices(z), quadStrip(), look);
}

} // namespace m3gtest
