// The same drawing scenes through a MIDP Graphics in software mode (into a raster) and in
// OpenGL mode (GlRenderer2D on Mesa's llvmpipe, read back), compared pixel by pixel. Fills
// differ by at most one colour level, because OpenGL mode divides components by 256; lines may
// land one pixel off; pictures, regions, text, arcs, round rectangles, triangles and what
// Nokia's DirectGraphics draws match.
#include "core/EmulatorState.h"
#include "core/Log.h"
#include "e2e/support/FrameCompare.h"
#include "midp/lcdui.h"
#include "midp/lcdui/game/Sprite.h"
#include "platform/gl/private/GlApi.h"
#include "platform/gl/private/OffscreenContext.h"
#include "render2d/GLMaster.h"
#include "render2d/GlRenderer2D.h"
#include "vendor/nokia/ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace gl = kxemu::platform::gl;
using javax::microedition::lcdui::Graphics;
using javax::microedition::lcdui::Image;
using javax::microedition::lcdui::game::Sprite;
using kxemu::GLMaster;
using kxemu::platform::Surface;
using kxtest::channelDistance;

namespace {

// Side of the canvas, the offscreen context and both rasters. The comparison loops run to this
// size without asking the pictures for theirs.
constexpr int kSize = 64;

// How closely the two pictures of a scene must agree. A scene should use the strictest rule it can
// meet, since the looser ones also hide real differences.
enum class Match {
    Exact,
    // Every channel within one level.
    ColourLevel,
    // Every pixel found, within one level, at most one pixel away in the other picture.
    OnePixel,
};

// The draw function runs twice, once per mode, so it must issue the same calls both times and must
// not change what it captures.
struct Scene {
    const char* name;
    Match match;
    std::function<void(Graphics&)> draw;
};

// Reads a pixel stored row by row, without a bounds check: callers keep x and y inside the
// picture.
std::uint32_t at(const Surface& s, int x, int y) {
    return s.pixels()[static_cast<std::size_t>(y) * s.width() + x];
}

// Looks through the 3 by 3 block around the pixel. At the border the block is cut, so at (0, 0)
// four pixels are examined.
bool nearby(const Surface& in, int x, int y, std::uint32_t colour) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            // The bounds tests stand before at(), and && stops at the first that fails, so no
            // pixel outside the picture is read.
            if (nx >= 0 && ny >= 0 && nx < in.width() && ny < in.height() &&
                channelDistance(at(in, nx, ny), colour) <= 1) {
                return true;
            }
        }
    }
    return false;
}

// The pixels that break the rule, as "(x, y) software 0x.. opengl 0x..", at most a few.
std::string mismatches(const Surface& software, const Surface& opengl, Match match) {
    std::ostringstream out;
    int count = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // The software pixel is made opaque before comparing, while the OpenGL pixel is used
            // as read. An exact match therefore also needs alpha 0xFF in the frame that was read
            // back.
            const std::uint32_t a = at(software, x, y) | 0xFF000000u;
            const std::uint32_t b = at(opengl, x, y);
            bool bad = false;
            switch (match) {
            case Match::Exact:
                bad = a != b;
                break;
            case Match::ColourLevel:
                bad = channelDistance(a, b) > 1;
                break;
            case Match::OnePixel:
                // Both directions are needed. A stray OpenGL dot on white passes the first test,
                // since white is also found beside it, and is caught by the second, which looks
                // for the dot in the software picture.
                bad = !nearby(opengl, x, y, a) || !nearby(software, x, y, b);
                break;
            }
            // The count goes up for each bad pixel, but only the first five are written out.
            if (bad && ++count <= 5) {
                out << "(" << x << ", " << y << ") software 0x" << std::hex << a << " opengl 0x"
                    << b << std::dec << "; ";
            }
        }
    }
    // An empty result means the pictures match, which is what the test compares against.
    if (count > 0) {
        out << count << " pixels";
    }
    return out.str();
}

// Builds a repeatable test picture: the same size and seed give the same pixels, with transparent,
// half transparent and opaque ones mixed.
std::shared_ptr<Image> picture(int width, int height, std::uint32_t seed) {
    java::lang::Array<jint> argb(width * height);
    for (int i = 0; i < width * height; ++i) {
        // The test for 5 comes first, so index 7 gets 0x80, but 35, a multiple of both, is fully
        // transparent.
        const std::uint32_t alpha = i % 5 == 0 ? 0x00 : i % 7 == 0 ? 0x80 : 0xFF;
        // The unsigned product may wrap without harm, and the mask keeps it out of the alpha byte.
        argb[i] = static_cast<jint>(alpha << 24 | (seed * 0x9E3779B1u * (i + 1) & 0xFFFFFF));
    }
    return Image::createRGBImage(argb, width, height, true);
}

class GlScenes : public testing::Test {
protected:
    void SetUp() override {
        kxemu::EmulatorState::emuResetState();
        GLMaster::emuResetState();
        kxemu::EmulatorState::canvasWidth = kSize;
        kxemu::EmulatorState::canvasHeight = kSize;
        kxemu::Log::setOutputSink([](bool, const std::string&) {});
        // The context has to exist before GLMaster starts on it.
        m_context = std::make_unique<gl::OffscreenContext>(kSize, kSize);
        if (!m_context->ok()) {
            // Without a context the test is skipped rather than failed. The macro returns from
            // SetUp, the test body does not run, and TearDown still does.
            GTEST_SKIP() << m_context->error();
        }
        GLMaster::emuStartOnCurrentContext(kSize, kSize);
    }
    void TearDown() override {
        // GLMaster is reset while the context still exists, and only then is the context
        // destroyed.
        GLMaster::emuResetState();
        m_context.reset();
        kxemu::EmulatorState::emuResetState();
        kxemu::Log::setOutputSink({});
    }

    static Surface drawInSoftware(const Scene& scene) {
        Surface target(kSize, kSize, 0xFFFFFFFFu);
        Graphics g(&target);
        scene.draw(g);
        return target;
    }
    static Surface drawWithOpenGl(const Scene& scene) {
        // Each frame starts white and unclipped, as the present step leaves it.
        GLMaster::setClip(0, 0, kSize, kSize);
        // Cleared after the clip is opened, because glClear respects the scissor and would
        // otherwise leave parts of the previous scene.
        gl::api().glClear(GL_COLOR_BUFFER_BIT);
        // A new renderer and Graphics for each scene match the new Graphics of the software side,
        // so no colour or clip carries over.
        const auto renderer = std::make_shared<kxemu::render2d::GlRenderer2D>();
        Graphics g(renderer);
        g.setClip(0, 0, kSize, kSize);
        scene.draw(g);
        // Pictures wait in a layer until a primitive or the frame end, so a scene that ends with a
        // picture would lose it if the frame were read before this call.
        renderer->finishFrame();
        gl::api().glFinish();
        return GLMaster::emuReadFrame();
    }

    std::unique_ptr<gl::OffscreenContext> m_context;
};

TEST_F(GlScenes, DrawTheSameInBothModes) {
    // Both pictures have unequal sides, so a transform that mixes up width and height shows in the
    // comparison.
    const std::shared_ptr<Image> sprite = picture(7, 5, 3);
    const std::shared_ptr<Image> tile = picture(12, 9, 11);
    const Scene scenes[] = {
        {"fills, also partly outside and empty", Match::ColourLevel,
         [](Graphics& g) {
             g.setColor(0x3366CC);
             g.fillRect(5, 5, 20, 10);
             g.setColor(0xFF0000);
             g.fillRect(30, 8, 1, 1);
             // Zero width: neither mode may draw anything.
             g.fillRect(40, 40, 0, 5);
             g.setColor(0x00FF80);
             // Partly outside: columns 0 to 6 and rows 50 to 63 remain of the 12 by 30 rectangle.
             g.fillRect(-5, 50, 12, 30);
         }},
        {"fills inside a clip", Match::ColourLevel,
         [](Graphics& g) {
             g.setClip(10, 12, 20, 7);
             g.setColor(0x102030);
             // The fill covers the whole canvas, so the clip alone shapes the result: columns 10
             // to 29 and rows 12 to 18.
             g.fillRect(0, 0, kSize, kSize);
         }},
        {"pictures with alpha at anchors, drawRGB with and without alpha", Match::Exact,
         [&](Graphics& g) {
             g.drawImage(sprite, 3, 3, Graphics::TOP | Graphics::LEFT);
             g.drawImage(tile, 32, 32, Graphics::HCENTER | Graphics::VCENTER);
             // The right and bottom anchors place the 12 by 9 tile with its corner at (51, 54).
             g.drawImage(tile, 63, 63, Graphics::BOTTOM | Graphics::RIGHT);
             g.drawImage(sprite, -3, 60, Graphics::TOP | Graphics::LEFT);
             java::lang::Array<jint> rgb(40);
             for (int i = 0; i < 40; ++i) {
                 rgb[i] = static_cast<jint>((i % 3 == 0 ? 0x40000000u : 0xFF000000u) |
                                            (0x0A0B0Cu * static_cast<unsigned>(i)));
             }
             // Offset 4 and a row length of 10 read indices 4 to 6, 14 to 16 and 24 to 26, well
             // within the 40 values. The next call reads the same ones with alpha ignored, so the
             // pixels with alpha 0x40 come out opaque there.
             g.drawRGB(rgb, 4, 10, 45, 2, 3, 3, true);
             g.drawRGB(rgb, 4, 10, 45, 8, 3, 3, false);
         }},
        {"regions in all eight transforms", Match::Exact,
         [&](Graphics& g) {
             // Two rows of four, at x 2, 17, 32 and 47 and y 4 and 24. The 6 by 4 region becomes 4
             // by 6 when turned by a quarter, and the spacing keeps the results apart either way.
             for (int transform = 0; transform < 8; ++transform) {
                 g.drawRegion(tile, 2, 1, 6, 4, transform, 2 + (transform % 4) * 15,
                              4 + (transform / 4) * 20, Graphics::TOP | Graphics::LEFT);
             }
             g.drawRegion(tile, 0, 0, 5, 5, Sprite::TRANS_ROT90, 50, 50,
                          Graphics::HCENTER | Graphics::VCENTER);
         }},
        {"text in the system font", Match::Exact,
         [](Graphics& g) {
             g.setColor(0x202080);
             g.drawString("Coral 42", 2, 2, Graphics::TOP | Graphics::LEFT);
             g.drawString("Leap", 62, 40, Graphics::TOP | Graphics::RIGHT);
         }},
        {"arcs, round rectangles and triangles", Match::Exact,
         [](Graphics& g) {
             g.setColor(0x884400);
             g.fillArc(2, 2, 20, 14, 30, 250);
             g.drawArc(30, 2, 25, 25, 0, 360);
             g.fillRoundRect(4, 30, 22, 12, 8, 8);
             g.drawRoundRect(33, 33, 20, 16, 10, 6);
             g.fillTriangle(5, 60, 30, 48, 40, 62);
         }},
        {"Nokia DirectGraphics: turned pictures and translucent shapes", Match::Exact,
         [&](Graphics& g) {
             using com::nokia::mid::ui::DirectGraphics;
             using com::nokia::mid::ui::DirectUtils;
             // This shared_ptr has no owner and merely points at g, so releasing it does not
             // delete the Graphics on the caller's stack. In return, g must outlive direct.
             const auto direct = DirectUtils::getDirectGraphics(
                 std::shared_ptr<Graphics>(std::shared_ptr<Graphics>(), &g));
             direct->drawImage(tile, 3, 3, 0, DirectGraphics::FLIP_HORIZONTAL);
             direct->drawImage(tile, 20, 3, 0, DirectGraphics::ROTATE_90);
             direct->fillTriangle(5, 60, 30, 30, 50, 58, static_cast<jint>(0x80FF2000u));
             const java::lang::Array<jint> xs{40, 62, 62, 40};
             const java::lang::Array<jint> ys{5, 5, 25, 25};
             // The colour is passed with the call, its top byte being the alpha. The opaque
             // outline follows on the same corners, so swapping the two calls would tint the
             // outline.
             direct->fillPolygon(xs, 0, ys, 0, 4, static_cast<jint>(0xC00040FFu));
             direct->drawPolygon(xs, 0, ys, 0, 4, static_cast<jint>(0xFF000000u));
         }},
        {"lines and outlines", Match::OnePixel,
         [](Graphics& g) {
             g.setColor(0x000000);
             g.drawLine(2, 2, 60, 2);
             g.drawLine(2, 5, 2, 60);
             g.drawRect(10, 10, 20, 15);
             g.setColor(0x0000FF);
             // In MIDP an outline covers one pixel more than its width and height, so this is a
             // block of 2 by 2 pixels.
             g.drawRect(40, 40, 1, 1);
         }},
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        const Surface software = drawInSoftware(scene);
        const Surface opengl = drawWithOpenGl(scene);
        // On failure the message shows the differing pixels, and the loop goes on to the remaining
        // scenes.
        EXPECT_EQ(mismatches(software, opengl, scene.match), "");
    }
}

} // namespace
