// Texture: the ratios follow every change of picture or texture size, and stay 0 while the
// texture has no size; binding goes through the dispatch table.
#include "render2d/Texture.h"

#include "platform/gl/private/RecordingGl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace gl = kxemu::platform::gl;

namespace {

TEST(Texture, RatiosFollowSizeChangesOnlyOnceTheTextureHasASize) {
    kxemu::Texture texture(GL_TEXTURE_2D, 9);
    texture.setWidth(10);
    texture.setHeight(3);
    EXPECT_EQ(texture.getWidth(), 0.0f);
    EXPECT_EQ(texture.getHeight(), 0.0f);
    texture.setTextureWidth(16);
    texture.setTextureHeight(4);
    EXPECT_FLOAT_EQ(texture.getWidth(), 0.625f);
    EXPECT_FLOAT_EQ(texture.getHeight(), 0.75f);
    texture.setWidth(8);
    EXPECT_FLOAT_EQ(texture.getWidth(), 0.5f);
    // A texture size of 0 keeps the last ratio rather than dividing by zero.
    texture.setTextureHeight(0);
    EXPECT_FLOAT_EQ(texture.getHeight(), 0.75f);
}

TEST(Texture, BindUsesItsTargetAndName) {
    gl::RecordingGl recorder;
    kxemu::Texture(GL_TEXTURE_2D, 42).bind();
    EXPECT_THAT(recorder.calls(), testing::ElementsAre("glBindTexture(GL_TEXTURE_2D, 42)"));
}

} // namespace
