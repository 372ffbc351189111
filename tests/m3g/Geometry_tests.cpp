// VertexArray, VertexBuffer and TriangleStripArray: checks, vertex-count bookkeeping, morphing
// and the exact OpenGL calls of binding and drawing, recorded without a window.
#include "m3g/AnimationTrack.h"
#include "m3g/TriangleStripArray.h"
#include "m3g/Vec4f.h"
#include "m3g/VertexArray.h"
#include "m3g/VertexBuffer.h"
#include "platform/gl/private/RecordingGl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace javax::microedition::m3g;
using java::lang::Array;
using kxemu::platform::gl::RecordingGl;
using testing::ElementsAre;

namespace {

// The last argument is the number of bytes per component: 1 for byte data, 2 for short data.
std::shared_ptr<VertexArray> array(jint vertices, jint components, jint size) {
    return std::make_shared<VertexArray>(vertices, components, size);
}

TEST(VertexArray, ConstructorLimits) {
    // Each row breaks a single limit: 1 to 65535 vertices, 2 to 4 components, and 1 or 2 bytes per
    // component.
    const struct {
        jint vertices, components, size;
    } bad[] = {{0, 3, 1}, {65536, 3, 1}, {1, 1, 1}, {1, 5, 1}, {1, 3, 4}, {1, 3, 0}};
    for (const auto& c : bad) {
        EXPECT_THROW(VertexArray(c.vertices, c.components, c.size),
                     java::lang::IllegalArgumentException)
            << c.vertices << " " << c.components << " " << c.size;
    }
    EXPECT_NO_THROW(VertexArray(65535, 4, 2));
}

TEST(VertexArray, SetChecksAndReaders) {
    auto bytes = array(2, 2, 1);
    // The array holds two vertices of two bytes. In turn the calls pass the wrong element type, a
    // negative count, 3 values where 2 * 2 are needed, and a range ending at vertex 1 + 2 = 3.
    EXPECT_THROW(bytes->set(0, 1, Array<jshort>{1, 2}), java::lang::IllegalStateException);
    EXPECT_THROW(bytes->set(0, -1, Array<jbyte>{1, 2}), java::lang::IllegalArgumentException);
    EXPECT_THROW(bytes->set(0, 2, Array<jbyte>{1, 2, 3}), java::lang::IllegalArgumentException);
    EXPECT_THROW(bytes->set(1, 2, Array<jbyte>{1, 2, 3, 4}), java::lang::IndexOutOfBoundsException);
    bytes->set(1, 1, Array<jbyte>{-3, 4});
    Vec4f v;
    // Components the array does not have are filled in as z 0 and w 1, so a two-component vertex
    // reads as a point.
    bytes->getValue(1, v);
    EXPECT_EQ(v.x, -3);
    EXPECT_EQ(v.y, 4);
    EXPECT_EQ(v.z, 0);
    EXPECT_EQ(v.w, 1);
    auto colors = array(1, 3, 1);
    // Colour readers take the bytes as unsigned, so -1 is 255. With three components the alpha is
    // filled in as 0xFF, and the packed value runs alpha, red, green, blue: FF FF 00 10.
    colors->set(0, 1, Array<jbyte>{-1, 0, 16});
    EXPECT_EQ(static_cast<unsigned>(colors->getColorValue(0)), 0xFFFF0010u);
    // The float form stays in the 0 to 255 range and is not divided down to 1. It needs room for
    // one float per component of each vertex, here three.
    float unsignedValues[3];
    colors->getColorFloatValues(unsignedValues);
    EXPECT_EQ(unsignedValues[0], 255);
    EXPECT_THROW(array(1, 3, 2)->getColorValue(0), java::lang::InternalError);
}

// The base values come in as floats and the result is written into the destination's own array.
// The target halves to -2.5 and 2.5, which become -3 and 3; rounding halves upwards would give -2
// for the first.
TEST(VertexArray, MorphRoundsHalvesAwayFromZero) {
    auto destination = array(1, 2, 2);
    auto target = array(1, 2, 2);
    target->set(0, 1, Array<jshort>{-5, 5});
    const VertexArray* targets[] = {target.get()};
    const float weights[] = {0.5f};
    const float base[] = {0, 0};
    destination->morph(targets, weights, base, 1);
    Array<jshort> out(2);
    destination->get(0, 1, out);
    EXPECT_EQ(out[0], -3);
    EXPECT_EQ(out[1], 3);
    // The targets must match the destination's layout: three components cannot be blended into
    // two.
    auto incompatible = array(1, 3, 2);
    const VertexArray* wrong[] = {incompatible.get()};
    EXPECT_THROW(destination->morph(wrong, weights, base, 1), java::lang::IllegalStateException);
}

TEST(VertexArray, MorphColorsClampsUnsignedBytes) {
    auto destination = array(1, 3, 1);
    auto target = array(1, 3, 1);
    target->set(0, 1, Array<jbyte>{-56, 10, 0}); // 200, 10, 0
    const VertexArray* targets[] = {target.get()};
    const float weights[] = {2};
    const float base[] = {0, 0, 100};
    // Red is 200 * 2 = 400 and is cut to 255, green is 10 * 2 = 20 or 0x14, and blue is 100 * -2 =
    // -200 and is raised to 0. Without the clamp the values would wrap around in a byte.
    destination->morphColors(targets, weights, base, -2);
    EXPECT_EQ(static_cast<unsigned>(destination->getColorValue(0)), 0xFFFF1400u);
}

TEST(VertexBuffer, VertexCountBookkeeping) {
    VertexBuffer vb;
    vb.setPositions(array(4, 3, 2), 1, nullptr);
    EXPECT_EQ(vb.getVertexCount(), 4);
    // The first array fixes the vertex count and later ones must match it. The refused setter
    // leaves the buffer as it was, with no normals.
    EXPECT_THROW(vb.setNormals(array(5, 3, 1)), java::lang::IllegalArgumentException);
    EXPECT_EQ(vb.getNormals(), nullptr);
    vb.setPositions(array(6, 3, 2), 1, nullptr); // replacing the only array
    EXPECT_EQ(vb.getVertexCount(), 6);
    vb.setNormals(array(6, 3, 1));
    EXPECT_EQ(vb.getArrayMask(), VertexBuffer::POSITION | VertexBuffer::NORMAL);
    // The count goes back to 0 once the last array is gone, so the buffer can then take arrays of
    // another length.
    vb.setPositions(nullptr, 1, nullptr);
    vb.setNormals(nullptr);
    EXPECT_EQ(vb.getVertexCount(), 0);
    EXPECT_EQ(vb.getArrayMask(), 0);
}

TEST(VertexBuffer, SetterChecks) {
    VertexBuffer vb;
    // Positions need three components and a bias of the same length; colours need byte data and
    // more than two components; texture coordinates exist for units 0 and 1 and take no fourth
    // component.
    EXPECT_THROW(vb.setPositions(array(1, 2, 1), 1, nullptr), java::lang::IllegalArgumentException);
    EXPECT_THROW(vb.setPositions(array(1, 3, 1), 1, Array<jfloat>{1, 2}),
                 java::lang::IllegalArgumentException);
    EXPECT_THROW(vb.setColors(array(1, 3, 2)), java::lang::IllegalArgumentException);
    EXPECT_THROW(vb.setColors(array(1, 2, 1)), java::lang::IllegalArgumentException);
    EXPECT_THROW(vb.setTexCoords(2, array(1, 2, 1), 1, nullptr),
                 java::lang::IndexOutOfBoundsException);
    EXPECT_THROW(vb.setTexCoords(0, array(1, 4, 1), 1, nullptr),
                 java::lang::IllegalArgumentException);
    EXPECT_THROW(vb.setTexCoords(0, array(1, 3, 1), 1, Array<jfloat>{1, 2}),
                 java::lang::IllegalArgumentException);
    // A count of 0 shows that none of the refused setters attached its array before throwing.
    EXPECT_EQ(vb.getVertexCount(), 0);
    vb.setTexCoords(1, array(1, 2, 1), 0.5f, Array<jfloat>{1, 2});
    // The caller's array receives the scale followed by one bias per component, so two-component
    // coordinates need 1 + 2 = 3 places and an array of 2 is refused.
    Array<jfloat> scaleBias(3);
    vb.getTexCoords(1, scaleBias);
    EXPECT_EQ(scaleBias[0], 0.5f);
    EXPECT_EQ(scaleBias[2], 2);
    EXPECT_THROW(vb.getTexCoords(1, Array<jfloat>(2)), java::lang::IllegalArgumentException);
    // With no positions set the call still fills in a scale of 1. Positions have a three-component
    // bias, hence the length of 4.
    Array<jfloat> positionScaleBias(4);
    vb.getPositions(positionScaleBias);
    EXPECT_EQ(positionScaleBias[0], 1);
}

TEST(VertexBuffer, LoadRequiresTheAppearancesArrays) {
    VertexBuffer vb;
    vb.setPositions(array(3, 3, 1), 1, nullptr);
    // The recorder has to exist before load() runs. The mask is compared before any OpenGL call
    // goes out, so a refused load leaves no half-changed client state.
    RecordingGl gl;
    try {
        vb.load(3, 1);
        FAIL() << "no exception";
    } catch (const java::lang::IllegalStateException& e) {
        EXPECT_EQ(e.getMessage(), "required mask 3, got 1");
    }
    EXPECT_TRUE(gl.calls().empty());
}

TEST(VertexBuffer, LoadWithoutColoursSendsTheDefaultColourTruncated) {
    VertexBuffer vb;
    vb.setPositions(array(3, 3, 1), 1, nullptr);
    vb.setDefaultColor(static_cast<jint>(0xFF102030u));
    RecordingGl gl;
    // Alpha is 255 * 0.5 = 127.5, cut down to 127; the colour array in the next test rounds the
    // same product to 128. Arrays the buffer lacks are switched off explicitly because OpenGL
    // client state outlives a draw.
    vb.load(1, 0.5f);
    EXPECT_THAT(
        gl.calls(),
        ElementsAre("glEnableClientState(GL_VERTEX_ARRAY)", "glVertexPointer(3, GL_INT, 0, ptr)",
                    "glDisableClientState(GL_NORMAL_ARRAY)", "glClientActiveTexture(GL_TEXTURE0)",
                    "glDisableClientState(GL_TEXTURE_COORD_ARRAY)",
                    "glClientActiveTexture(GL_TEXTURE1)",
                    "glDisableClientState(GL_TEXTURE_COORD_ARRAY)", "glColor4ub(16, 32, 48, 127)",
                    "glDisableClientState(GL_COLOR_ARRAY)"));
}

TEST(VertexBuffer, LoadScalesColourArrayAlphaRounded) {
    VertexBuffer vb;
    auto positions = array(1, 3, 2);
    positions->set(0, 1, Array<jshort>{-300, 2, 3});
    vb.setPositions(positions, 1, nullptr);
    auto colors = array(1, 3, 1);
    colors->set(0, 1, Array<jbyte>{1, 2, 3});
    vb.setColors(colors);
    vb.setNormals(array(1, 3, 1));
    vb.setTexCoords(1, array(1, 2, 1), 1, nullptr);
    // A spy in front of the recording table keeps the client-array pointers to check the
    // converted data, then lets the call be recorded as usual.
    struct Captured {
        kxemu::platform::gl::Api recording;
        const void* vertices = nullptr;
        const void* colors = nullptr;
    };
    // Lambdas turned into plain function pointers cannot capture locals, so the spy keeps its data
    // in a static object.
    static Captured captured;
    RecordingGl gl;
    // The recorder installed its table when gl was made, so the copy taken here leads to it.
    // Taking it earlier would forward the calls elsewhere.
    captured.recording = kxemu::platform::gl::api();
    kxemu::platform::gl::Api spy = captured.recording;
    spy.glVertexPointer = [](GLint n, GLenum type, GLsizei stride, const GLvoid* p) {
        captured.vertices = p;
        captured.recording.glVertexPointer(n, type, stride, p);
    };
    spy.glColorPointer = [](GLint n, GLenum type, GLsizei stride, const GLvoid* p) {
        captured.colors = p;
        captured.recording.glColorPointer(n, type, stride, p);
    };
    const auto& previous = kxemu::platform::gl::setApi(spy);
    vb.load(1 | 2 | 16, 0.5f);
    // The table from before the spy goes back in as soon as load() is done, so later calls no
    // longer reach the captured pointers.
    kxemu::platform::gl::setApi(previous);
    EXPECT_THAT(
        gl.calls(),
        ElementsAre(
            "glEnableClientState(GL_VERTEX_ARRAY)", "glVertexPointer(3, GL_INT, 0, ptr)",
            "glEnableClientState(GL_NORMAL_ARRAY)", "glNormalPointer(GL_INT, 0, ptr)",
            "glClientActiveTexture(GL_TEXTURE0)", "glDisableClientState(GL_TEXTURE_COORD_ARRAY)",
            "glClientActiveTexture(GL_TEXTURE1)", "glEnableClientState(GL_TEXTURE_COORD_ARRAY)",
            "glTexCoordPointer(2, GL_FLOAT, 0, ptr)", "glEnableClientState(GL_COLOR_ARRAY)",
            "glColorPointer(4, GL_UNSIGNED_BYTE, 0, ptr)"));
    // OpenGL reads client arrays when drawing, not when the pointer is set, so the converted data
    // must outlive load(). The shorts have become ints with their sign kept, and the
    // three-component colour has gained an alpha of 255 * 0.5 rounded to 128.
    const auto* vertices = static_cast<const GLint*>(captured.vertices);
    EXPECT_EQ(vertices[0], -300);
    const auto* rgba = static_cast<const std::uint8_t*>(captured.colors);
    EXPECT_THAT(std::vector<int>(rgba, rgba + 4), ElementsAre(1, 2, 3, 128));
}

TEST(VertexBuffer, ApplyScaleBiasMultipliesOntoTheMatrices) {
    VertexBuffer vb;
    vb.setPositions(array(1, 3, 1), 0.5f, Array<jfloat>{1, 2, 3});
    vb.setTexCoords(0, array(1, 2, 1), 2, Array<jfloat>{0.25f, 0.75f});
    RecordingGl gl;
    vb.applyScaleBias();
    // Translation is sent before scale, so a vertex is scaled first and then shifted: a stored x
    // of 4 is drawn at 4 * 0.5 + 1 = 3. Unit 1 has no coordinates and gets no calls, and the
    // matrix mode ends on the model view.
    EXPECT_THAT(gl.calls(), ElementsAre("glActiveTexture(GL_TEXTURE0)", "glMatrixMode(GL_TEXTURE)",
                                        "glTranslatef(0.25, 0.75, 0)", "glScalef(2, 2, 2)",
                                        "glMatrixMode(GL_MODELVIEW)", "glTranslatef(1, 2, 3)",
                                        "glScalef(0.5, 0.5, 0.5)"));
}

TEST(VertexBuffer, AnimatesTheDefaultColour) {
    VertexBuffer vb;
    const float alpha[1] = {0.5f};
    // Each update changes its own part of the packed colour and keeps the rest. Alpha 0.5 * 255 =
    // 127.5 rounds to 0x80, and the blue value 2 is clamped to 1 and gives 0xFF.
    vb.updateProperty(AnimationTrack::ALPHA, alpha);
    const float rgb[3] = {1, 0, 2};
    vb.updateProperty(AnimationTrack::COLOR, rgb);
    EXPECT_EQ(static_cast<unsigned>(vb.getDefaultColor()), 0x80FF00FFu);
}

TEST(TriangleStripArray, ImplicitStripsDrawOneCallEach) {
    TriangleStripArray strips(5, Array<jint>{3, 4});
    // The strips follow each other without gaps from vertex 5: 5 to 7 and 8 to 11. Triangles are
    // numbered across strips, one in the first and two in the second, so number 2 is the last and
    // 3 does not exist.
    EXPECT_EQ(strips.getMaxIndex(), 11);
    RecordingGl gl;
    strips.draw();
    EXPECT_THAT(gl.calls(), ElementsAre("glDrawArrays(GL_TRIANGLE_STRIP, 5, 3)",
                                        "glDrawArrays(GL_TRIANGLE_STRIP, 8, 4)"));
    jint triangle[3];
    ASSERT_TRUE(strips.getIndices(2, triangle));
    EXPECT_THAT(triangle, ElementsAre(9, 10, 11));
    EXPECT_FALSE(strips.getIndices(3, triangle));
}

TEST(TriangleStripArray, ExplicitStripsUseUnsignedIndices) {
    // The strip lengths use six of the seven indices, and the extra 9 is not drawn. Index 65535
    // has to be kept as an unsigned short; as a signed one it would read as -1.
    TriangleStripArray strips(Array<jint>{0, 65535, 2, 3, 4, 5, 9}, Array<jint>{3, 3});
    EXPECT_EQ(strips.getMaxIndex(), 65535);
    RecordingGl gl;
    strips.draw();
    EXPECT_THAT(
        gl.calls(),
        ElementsAre("glDrawElements(GL_TRIANGLE_STRIP, 3, GL_UNSIGNED_SHORT, {0, 65535, 2})",
                    "glDrawElements(GL_TRIANGLE_STRIP, 3, GL_UNSIGNED_SHORT, {3, 4, 5})"));
    jint triangle[3];
    // Triangle 1 starts at the second strip's own first index, as no triangle spans the gap
    // between strips.
    ASSERT_TRUE(strips.getIndices(1, triangle));
    EXPECT_THAT(triangle, ElementsAre(3, 4, 5));
}

TEST(TriangleStripArray, ConstructorChecks) {
    using java::lang::IllegalArgumentException;
    using java::lang::IndexOutOfBoundsException;
    // Array<jint>() is a null array and Array<jint>(0) an empty one, and the two raise different
    // exceptions. Braces list values instead, so {2} is one strip of length 2, shorter than a
    // triangle.
    EXPECT_THROW(TriangleStripArray(0, Array<jint>()), java::lang::NullPointerException);
    EXPECT_THROW(TriangleStripArray(0, Array<jint>(0)), IllegalArgumentException);
    EXPECT_THROW(TriangleStripArray(0, Array<jint>{2}), IllegalArgumentException);
    EXPECT_THROW(TriangleStripArray(-1, Array<jint>{3}), IndexOutOfBoundsException);
    // The last vertex counts, not the first: 65534 + 3 - 1 = 65536 is out of range, while 65533 +
    // 3 - 1 = 65535 just fits.
    EXPECT_THROW(TriangleStripArray(65534, Array<jint>{3}), IndexOutOfBoundsException);
    EXPECT_NO_THROW(TriangleStripArray(65533, Array<jint>{3}));
    EXPECT_THROW(TriangleStripArray(Array<jint>{0, 1}, Array<jint>{3}), IllegalArgumentException);
    EXPECT_THROW(TriangleStripArray(Array<jint>{0, 1, 2}, Array<jint>{4}),
                 IllegalArgumentException);
    EXPECT_THROW(TriangleStripArray(Array<jint>{0, 1, 65536}, Array<jint>{3}),
                 IndexOutOfBoundsException);
    EXPECT_THROW(TriangleStripArray(Array<jint>(), Array<jint>{3}),
                 java::lang::NullPointerException);
}

} // namespace
