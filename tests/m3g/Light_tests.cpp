// Light: argument ranges, colour bits, animation targets, the OpenGL light state of each mode
// and duplication.
#include "m3g/AnimationTrack.h"
#include "m3g/Light.h"
#include "platform/gl/private/RecordingGl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace javax::microedition::m3g;
using kxemu::platform::gl::RecordingGl;
using testing::ElementsAre;

namespace {

TEST(Light, Defaults) {
    Light light;
    EXPECT_EQ(light.getMode(), Light::DIRECTIONAL);
    // The default is white with an alpha byte of 0, not 0xFF.
    EXPECT_EQ(light.getColor(), 0xFFFFFF);
    EXPECT_EQ(light.getIntensity(), 1);
    EXPECT_EQ(light.getConstantAttenuation(), 1);
    EXPECT_EQ(light.getLinearAttenuation(), 0);
    EXPECT_EQ(light.getQuadraticAttenuation(), 0);
    EXPECT_EQ(light.getSpotAngle(), 45);
    EXPECT_EQ(light.getSpotExponent(), 0);
}

TEST(Light, ArgumentRanges) {
    Light light;
    // The cases share one light, so any call that stored its value before throwing would show in
    // the checks after the loop. NaN needs care in the range test: it compares false with
    // everything, so a plain "less than 0" check would let it through.
    const std::pair<const char*, std::function<void()>> rejected[] = {
        {"mode 127", [&] { light.setMode(127); }},
        {"mode 132", [&] { light.setMode(132); }},
        {"all attenuation 0", [&] { light.setAttenuation(0, 0, 0); }},
        {"negative linear", [&] { light.setAttenuation(1, -0.5f, 0); }},
        {"NaN quadratic", [&] { light.setAttenuation(1, 0, NAN); }},
        {"spot angle 90.5", [&] { light.setSpotAngle(90.5f); }},
        {"spot angle -1", [&] { light.setSpotAngle(-1); }},
        {"spot exponent 128.5", [&] { light.setSpotExponent(128.5f); }},
        {"spot exponent -0.1", [&] { light.setSpotExponent(-0.1f); }},
    };
    for (const auto& [name, call] : rejected) {
        EXPECT_THROW(call(), java::lang::IllegalArgumentException) << name;
    }
    // Rejected calls must leave the defaults untouched.
    EXPECT_EQ(light.getMode(), Light::DIRECTIONAL);
    EXPECT_EQ(light.getConstantAttenuation(), 1);
    EXPECT_EQ(light.getSpotAngle(), 45);

    // The upper limits are inclusive: 90 and 128 pass where 90.5 and 128.5 failed.
    light.setSpotAngle(90);
    light.setSpotExponent(128);
    // Zero is allowed for single coefficients as long as one of the three is above zero; otherwise
    // the divisor in the attenuation would be 0.
    light.setAttenuation(0, 0, 2);
    light.setMode(Light::SPOT);
    light.setIntensity(-3); // any value, e.g. a light that darkens
    // The setter drops the top byte: 0xAB123456 is read back as 0x123456.
    light.setColor(static_cast<jint>(0xAB123456u));
    EXPECT_EQ(light.getSpotAngle(), 90);
    EXPECT_EQ(light.getSpotExponent(), 128);
    EXPECT_EQ(light.getQuadraticAttenuation(), 2);
    EXPECT_EQ(light.getMode(), Light::SPOT);
    EXPECT_EQ(light.getIntensity(), -3);
    EXPECT_EQ(light.getColor(), 0x123456);
}

TEST(Light, AnimatedColourIntensityAndSpot) {
    Light light;
    // Components are clamped to 0..1 and rounded: 1 gives FF, 0.5 gives 127.5 and so 80, -1 gives
    // 00. Three components set red, green and blue, and alpha becomes FF.
    light.updateProperty(AnimationTrack::COLOR, std::vector<float>{1, 0.5f, -1});
    EXPECT_EQ(static_cast<unsigned>(light.getColor()), 0xFFFF8000u);
    // A single component is the alpha. Red, green and blue return to FF instead of keeping the
    // FF8000 of the previous update.
    light.updateProperty(AnimationTrack::COLOR, std::vector<float>{0.5f});
    EXPECT_EQ(static_cast<unsigned>(light.getColor()), 0x80FFFFFFu);
    light.updateProperty(AnimationTrack::INTENSITY, std::vector<float>{-2});
    // Animated values are clamped where the setters would throw: 120 becomes 90, and the exponent
    // -4 below becomes 0. Intensity has no range, so -2 is kept.
    light.updateProperty(AnimationTrack::SPOT_ANGLE, std::vector<float>{120});
    light.updateProperty(AnimationTrack::SPOT_EXPONENT, std::vector<float>{-4});
    EXPECT_EQ(light.getIntensity(), -2);
    EXPECT_EQ(light.getSpotAngle(), 90);
    EXPECT_EQ(light.getSpotExponent(), 0);
}

TEST(Light, SpotStateWithScaledColourAndAttenuation) {
    Light light;
    light.setMode(Light::SPOT);
    light.setColor(0xFF0080);
    light.setIntensity(0.5f);
    light.setAttenuation(2, 0.25f, 0.125f);
    light.setSpotAngle(30);
    light.setSpotExponent(8);
    RecordingGl gl;
    // Position and direction are sent in the light's own coordinates, at the origin and looking
    // along -z. OpenGL transforms them by the modelview matrix current at the time of the call, so
    // a caller must load the light's placement before apply().
    light.apply(GL_LIGHT3);
    // 0x80 × 0.5 / 255 and 255 × 0.5 / 255; the alpha byte of a set colour is 0.
    EXPECT_THAT(gl.calls(),
                ElementsAre("glEnable(GL_LIGHT3)", "glLightfv(GL_LIGHT3, GL_AMBIENT, {0, 0, 0, 0})",
                            "glLightfv(GL_LIGHT3, GL_DIFFUSE, {0.5, 0, 0.2509804, 0})",
                            "glLightfv(GL_LIGHT3, GL_SPECULAR, {0.5, 0, 0.2509804, 0})",
                            "glLightfv(GL_LIGHT3, GL_POSITION, {0, 0, 0, 1})",
                            "glLightfv(GL_LIGHT3, GL_SPOT_DIRECTION, {0, 0, -1})",
                            "glLightf(GL_LIGHT3, GL_SPOT_EXPONENT, 8)",
                            "glLightf(GL_LIGHT3, GL_SPOT_CUTOFF, 30)",
                            "glLightf(GL_LIGHT3, GL_CONSTANT_ATTENUATION, 2)",
                            "glLightf(GL_LIGHT3, GL_LINEAR_ATTENUATION, 0.25)",
                            "glLightf(GL_LIGHT3, GL_QUADRATIC_ATTENUATION, 0.125)"));
}

TEST(Light, AmbientAndDirectionalState) {
    Light light;
    light.setColor(0x00FF00);
    // Values other than the default 1, 0, 0 make visible which modes send the attenuation on and
    // which do not.
    light.setAttenuation(3, 3, 3);
    {
        // The inner scope ends this recorder before the next one is created, so each expectation
        // sees only the calls of its own apply().
        RecordingGl gl;
        // A position with w = 0 is a direction to OpenGL, which applies no distance attenuation to
        // it, so the 3, 3, 3 need not be sent. A cutoff of 180 switches the cone off, and the
        // exponent is left out.
        light.apply(GL_LIGHT0);
        // Directional: light along +z, no cone and no attenuation calls.
        EXPECT_THAT(gl.calls(), ElementsAre("glEnable(GL_LIGHT0)",
                                            "glLightfv(GL_LIGHT0, GL_AMBIENT, {0, 0, 0, 0})",
                                            "glLightfv(GL_LIGHT0, GL_DIFFUSE, {0, 1, 0, 0})",
                                            "glLightfv(GL_LIGHT0, GL_SPECULAR, {0, 1, 0, 0})",
                                            "glLightfv(GL_LIGHT0, GL_POSITION, {0, 0, 1, 0})",
                                            "glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, {0, 0, -1})",
                                            "glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180)"));
    }
    light.setMode(Light::AMBIENT);
    RecordingGl gl;
    // The colour now goes to the ambient term, with diffuse and specular at zero. The position has
    // w = 1, so OpenGL would attenuate it; sending 1, 0, 0 instead of the stored 3, 3, 3 keeps the
    // factor at 1. With the stored values it would be 1 / 9 at distance 1.
    light.apply(GL_LIGHT1);
    EXPECT_THAT(gl.calls(),
                ElementsAre("glEnable(GL_LIGHT1)", "glLightfv(GL_LIGHT1, GL_AMBIENT, {0, 1, 0, 0})",
                            "glLightfv(GL_LIGHT1, GL_DIFFUSE, {0, 0, 0, 0})",
                            "glLightfv(GL_LIGHT1, GL_SPECULAR, {0, 0, 0, 0})",
                            "glLightfv(GL_LIGHT1, GL_POSITION, {0, 0, 0, 1})",
                            "glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, {0, 0, -1})",
                            "glLightf(GL_LIGHT1, GL_SPOT_CUTOFF, 180)",
                            "glLightf(GL_LIGHT1, GL_CONSTANT_ATTENUATION, 1)",
                            "glLightf(GL_LIGHT1, GL_LINEAR_ATTENUATION, 0)",
                            "glLightf(GL_LIGHT1, GL_QUADRATIC_ATTENUATION, 0)"));
}

TEST(Light, DuplicateCopiesEveryParameter) {
    auto light = std::make_shared<Light>();
    light->setMode(Light::OMNI);
    light->setColor(0x102030);
    light->setIntensity(2);
    // Three different coefficients, so that a copy which swapped linear and quadratic would be
    // caught.
    light->setAttenuation(1, 2, 3);
    light->setSpotAngle(10);
    light->setSpotExponent(5);
    auto copy = std::static_pointer_cast<Light>(light->duplicate());
    EXPECT_EQ(copy->getMode(), Light::OMNI);
    EXPECT_EQ(copy->getColor(), 0x102030);
    EXPECT_EQ(copy->getIntensity(), 2);
    EXPECT_EQ(copy->getLinearAttenuation(), 2);
    EXPECT_EQ(copy->getQuadraticAttenuation(), 3);
    EXPECT_EQ(copy->getSpotAngle(), 10);
    EXPECT_EQ(copy->getSpotExponent(), 5);
    // The original has no parent, so the duplicate is not attached anywhere, as with a lone Group.
    EXPECT_EQ(copy->getParent(), nullptr);
}

} // namespace
