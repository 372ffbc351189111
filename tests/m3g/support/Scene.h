// Small scenes for the renderer tests: a quad mesh of a given appearance and the appearances
// that sort by layer and blending.
#pragma once

#include "m3g/m3g.h"

namespace m3gtest {

using namespace javax::microedition::m3g;

// Two triangles covering (-1, -1)..(1, 1) at z, as one strip of four vertices.
std::shared_ptr<VertexBuffer> quadVertices(float z = 0);
std::shared_ptr<IndexBuffer> quadStrip();
std::shared_ptr<Appearance> appearance(jint layer, bool blended);
std::shared_ptr<Mesh> quad(const std::shared_ptr<Appearance>& appearance, float z = 0);

} // namespace m3gtest
