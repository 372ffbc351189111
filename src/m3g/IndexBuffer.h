// IndexBuffer: the abstract source of the triangles a submesh draws from its vertex buffer.
// The renderer binds the vertex arrays and calls draw(); picking reads triangles one by one.
#pragma once

#include "m3g/Object3D.h"

namespace javax::microedition::m3g {

class IndexBuffer : public Object3D {
public:
    // Issues the OpenGL draw calls; the vertex arrays are already bound.
    virtual void draw() = 0;
    // The vertex indices of triangle `triangle` into out[0..2]; false past the last one.
    virtual bool getIndices(jint triangle, jint* out) = 0;
    virtual jint getMaxIndex() = 0;

protected:
    IndexBuffer() = default;
};

} // namespace javax::microedition::m3g
