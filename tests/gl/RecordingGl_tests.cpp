// The recording dispatch table: exact text of recorded calls, installing and restoring, and
// the answers of the do-nothing target.
#include "platform/gl/private/RecordingGl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gl = kxemu::platform::gl;
using testing::ElementsAre;

namespace {

// The calls go through the installed table, and the recorder turns each into one line of text, so
// the test pins both the order and the exact spelling of names, flags and numbers.
TEST(RecordingGl, RecordsTheExactSequenceOfATriangle) {
    gl::RecordingGl recorder;
    // The table is fetched after the recorder exists, because its constructor is what swaps the
    // table behind api(). A reference taken earlier would refer to the previous table.
    const gl::Api& g = gl::api();
    g.glEnable(GL_SCISSOR_TEST);
    g.glScissor(-10, 280, 50, 50);
    // 0.99609375 is 255/256, which a float holds exactly, so the text shows all of its digits.
    g.glColor4f(0.99609375f, 0.99609375f, 0.99609375f, 1.0f);
    g.glBegin(GL_TRIANGLES);
    g.glVertex2i(0, 0);
    g.glVertex2f(0.5f, -0.25f);
    // 1e-7f and 0.1f have no exact float value, so the expected text is the short form, 1e-07 and
    // 0.1. The integer 3 becomes a float and prints without a decimal point.
    g.glVertex3f(1e-7f, 3, 0.1f);
    g.glEnd();
    g.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    EXPECT_THAT(recorder.calls(),
                ElementsAre("glEnable(GL_SCISSOR_TEST)", "glScissor(-10, 280, 50, 50)",
                            "glColor4f(0.99609375, 0.99609375, 0.99609375, 1)",
                            "glBegin(GL_TRIANGLES)", "glVertex2i(0, 0)", "glVertex2f(0.5, -0.25)",
                            "glVertex3f(1e-07, 3, 0.1)", "glEnd()",
                            "glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)"));
}

TEST(RecordingGl, PrintsArgumentsByKind) {
    gl::RecordingGl recorder;
    const gl::Api& g = gl::api();
    const GLfloat position[4] = {0, 0, 1, 0};
    const GLfloat direction[3] = {0, 0, -1};
    const GLfloat matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 3, 4, 1};
    const GLushort indices[4] = {0, 1, 2, 3};
    const GLuint names[2] = {7, 9};
    // GL_ONE and GL_ZERO are plain 1 and 0, values shared with other OpenGL names such as GL_LINES
    // and GL_FALSE. The right name therefore depends on which function and argument is printed.
    g.glBlendFunc(GL_ONE, GL_ZERO);
    g.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    g.glDepthMask(GL_FALSE);
    // The array length follows from the parameter name: four values for GL_POSITION, three for
    // GL_SPOT_DIRECTION. Reading four from direction would run past its end.
    g.glLightfv(GL_LIGHT0, GL_POSITION, position);
    g.glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, direction);
    g.glLoadMatrixf(matrix);
    g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    g.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The indices are printed from the count and the type, here four unsigned shorts.
    g.glDrawElements(GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_SHORT, indices);
    g.glDeleteTextures(2, names);
    g.glDepthRange(0, 0.75);
    g.glActiveTexture(GL_TEXTURE1);
    // The full mask is expected as hex, unlike the glClear mask above, which is spelled out as
    // flag names.
    g.glPushAttrib(GL_ALL_ATTRIB_BITS);
    // An address differs from run to run, so this pointer is expected as the fixed word ptr.
    g.glVertexPointer(3, GL_FLOAT, 0, position);
    EXPECT_THAT(
        recorder.calls(),
        ElementsAre(
            "glBlendFunc(GL_ONE, GL_ZERO)", "glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)",
            "glDepthMask(GL_FALSE)", "glLightfv(GL_LIGHT0, GL_POSITION, {0, 0, 1, 0})",
            "glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, {0, 0, -1})",
            "glLoadMatrixf({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 3, 4, 1})",
            "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR)",
            "glPixelStorei(GL_UNPACK_ALIGNMENT, 1)",
            "glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, "
            "null)",
            "glDrawElements(GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_SHORT, {0, 1, 2, 3})",
            "glDeleteTextures(2, {7, 9})", "glDepthRange(0, 0.75)", "glActiveTexture(GL_TEXTURE1)",
            "glPushAttrib(0xFFFFFFFF)", "glVertexPointer(3, GL_FLOAT, 0, ptr)"));
}

TEST(RecordingGl, InstallsItselfAndRestoresThePreviousTable) {
    const gl::Api* before = &gl::api();
    EXPECT_EQ(before, &gl::realApi());
    {
        gl::RecordingGl outer;
        EXPECT_NE(&gl::api(), before);
        {
            gl::RecordingGl inner;
            gl::api().glFlush();
            EXPECT_THAT(inner.calls(), ElementsAre("glFlush()"));
        }
        // With inner gone, outer's table is active again. Its list holds glFinish alone, as
        // glFlush went to inner.
        gl::api().glFinish();
        EXPECT_THAT(outer.take(), ElementsAre("glFinish()"));
        EXPECT_TRUE(outer.calls().empty());
    }
    EXPECT_EQ(&gl::api(), before);
}

TEST(RecordingGl, DoNothingTargetAnswersLikeAFreshContext) {
    gl::RecordingGl recorder;
    const gl::Api& g = gl::api();
    GLuint names[3] = {};
    g.glGenTextures(3, names);
    EXPECT_THAT(names, ElementsAre(1u, 2u, 3u));
    // The fives make sure the zeros expected below were written by the target and were not there
    // before.
    GLint viewport[4] = {5, 5, 5, 5};
    g.glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_THAT(viewport, ElementsAre(0, 0, 0, 0));
    EXPECT_EQ(g.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(g.glIsEnabled(GL_BLEND), GL_FALSE);
    EXPECT_THAT(recorder.calls(),
                ElementsAre("glGenTextures(3, ptr)", "glGetIntegerv(GL_VIEWPORT, ptr)",
                            "glGetError()", "glIsEnabled(GL_BLEND)"));
}

} // namespace
