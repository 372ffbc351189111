// GLMaster: the fixed OpenGL state, clip, colour, fills, lines, texture quads and their blend
// effects, texture creation and saving, all through the OpenGL dispatch table.
#include "render2d/GLMaster.h"

#include "core/EmulatorState.h"
#include "core/HostServices.h"
#include "core/Log.h"
#include "core/ResourceAccess.h"
#include "platform/gl/private/GlApi.h"
#include "render2d/GlThreadCalls.h"
#include "render2d/PngEncoder.h"

#include <chrono>
#include <filesystem>
#include <vector>

namespace kxemu {

using java::lang::String;
namespace gl = platform::gl;

namespace {

// Dividing by 256 rather than 255 means a channel of 0xFF becomes 0.99609375 and never reaches
// 1.0. An alpha byte of 0xFF therefore differs from OPAQUE, and fillRect treats the two
// differently.
constexpr jfloat COLOR_DIVISOR = 256.0f;
// Compared with ==, which is exact because this value is only ever assigned to the alpha; no byte
// divided by COLOR_DIVISOR can produce it.
constexpr jfloat OPAQUE = 1.0f;
// 0xFF / 256: the white that cls fills with, as setColor(0xFFFFFF) gives it.
constexpr jfloat CLS_WHITE = 255.0f / COLOR_DIVISOR;
// Has no alpha byte, so setColor gives it OPAQUE alpha.
constexpr jint WHITE = 0xFFFFFF;
// The pause for each tick while the window is hidden, which holds the loop to about ten ticks a
// second.
constexpr auto HIDDEN_WINDOW_WAIT = std::chrono::milliseconds(100);
constexpr const char* DRIVER_ADVICE =
    "Try installing the lastest video card drivers to get the best graphical effects.";

// Takes any standard exception: a Java-style Throwable prints its own stack trace, anything else
// only has its message to give.
void printOglError(const std::exception& error) {
    Log::printLine("OGL Error");
    if (const auto* throwable = dynamic_cast<const java::lang::Throwable*>(&error)) {
        throwable->printStackTrace();
    } else {
        Log::printErrorLine(error.what());
    }
}

// The call takes a float; the enum values used here are small enough to convert exactly.
void setTextureEnvironment(GLenum mode) {
    gl::api().glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(mode));
}

// Sets the colour of the vertices that follow. Textured quads mix it in only while the texture
// environment is GL_MODULATE; under GL_REPLACE an RGBA texture hides it.
void setColorOfVertices(const std::array<jfloat, 4>& color) {
    gl::api().glColor4f(color[0], color[1], color[2], color[3]);
}

} // namespace

// Does nothing once initialized. The display size is set before create, and the start sequence
// needs the context that create makes current. A standard exception on the way does not reach the
// caller: it ends with both flags false, a warning box and a log entry.
void GLMaster::initialize() {
    if (initialized) {
        return;
    }
    try {
        // Thrown rather than returned so that a missing display takes the same failure path. There
        // alert does nothing without a display, which leaves the log as the only report.
        if (!display) {
            throw java::lang::RuntimeException("no OpenGL display on this window");
        }
        mode = GlDisplayMode{EmulatorState::canvasWidth, EmulatorState::canvasHeight};
        display->setDisplayMode(mode.width, mode.height);
        display->setVSyncEnabled(true);
        std::string error;
        if (!display->create(error)) {
            throw java::lang::RuntimeException(String(error));
        }
        glThread = std::this_thread::get_id();
        runStartSequence();
    } catch (const std::exception& error) {
        initialized = false;
        enabled = false;
        if (display) {
            display->destroy();
        }
        alert("Warning", DRIVER_ADVICE);
        printOglError(error);
    }
}

// Starts on a context the caller has already made current on this thread; nothing is created here,
// and exceptions go to the caller, unlike in initialize.
void GLMaster::emuStartOnCurrentContext(jint width, jint height) {
    mode = GlDisplayMode{width, height};
    glThread = std::this_thread::get_id();
    runStartSequence();
}

// Needs a current context and `mode` already set. The projection and blend state must be in place
// before the first fill, so glInit comes ahead of the white frames.
void GLMaster::runStartSequence() {
    const gl::Api& g = gl::api();
    g.glClearColor(1, 1, 1, 1);
    g.glClear(GL_COLOR_BUFFER_BIT);
    g.glFlush();
    updateDisplay();
    glInit();
    g.glClear(GL_COLOR_BUFFER_BIT);
    g.glFlush();
    updateDisplay();
    // Must be set before the fills below, because fillRect returns without drawing while this is
    // false.
    initialized = true;
    render2d::GlThreadCalls::open();
    textureLoader = std::make_unique<TextureLoader>();
    // Both buffers of the drawable start white.
    for (int buffer = 0; buffer < 2; ++buffer) {
        g.glClear(GL_COLOR_BUFFER_BIT);
        setClip(0, 0, mode.width, mode.height);
        setColor(WHITE);
        fillRect(0, 0, mode.width, mode.height);
        updateDisplay();
    }
    // A drawable inside the window follows the window's own full-screen state; only a switch
    // to full screen is passed on, so that the start never undoes the host's full-screen
    // layout.
    if (display && fullScreenEnabled) {
        display->setFullscreen(true);
    }
    g.glClear(GL_COLOR_BUFFER_BIT);
    clipToDisplay();
    setColor(WHITE);
    fillRect(0, 0, mode.width, mode.height);
    updateDisplay();
    g.glClear(GL_COLOR_BUFFER_BIT);
    setClip(0, 0, mode.width, mode.height);
    setColor(WHITE);
    fillRect(0, 0, mode.width, mode.height);
    Log::println("**************** OPEN GL INITIALIZED");
}

void GLMaster::updateDisplay() {
    if (display) {
        display->update();
    }
}

// Once `initialized` is false the drawing methods return early, so late calls do not reach the
// destroyed context. The display object itself is kept, and the emulator is told to exit.
void GLMaster::destroy() {
    if (display) {
        display->destroy();
    }
    initialized = false;
    render2d::GlThreadCalls::close();
    EmulatorState::emuForceExit = true;
}

// Ends one frame and begins the next: shows what was drawn, then clears to white for the new
// drawing.
void GLMaster::mainLoopTick() {
    if (!initialized) {
        return;
    }
    if (display && display->isCloseRequested()) {
        destroy();
        // The context is gone after destroy, so no OpenGL call may follow in this tick.
        return;
    }
    if (display && !display->isVisible()) {
        // The host's repaint paints only when a canvas exists.
        HostServices* host = HostServices::current();
        if (display->isDirty() && host) {
            host->makeMIDletRepaint();
        }
        std::this_thread::sleep_for(HIDDEN_WINDOW_WAIT);
    }
    if (initialized) {
        // The scissor box also limits glClear. Without the full clip, the clear below would wipe
        // only the last clip rectangle and leave old pixels around it.
        clipToDisplay();
        updateDisplay();
        gl::api().glClear(GL_COLOR_BUFFER_BIT);
        clipToDisplay();
    }
}

// The new state is remembered even before the display is started, since runStartSequence reads it.
// A blank frame is shown on each side of the switch.
void GLMaster::toggleFullScreen(bool full) {
    if (full == fullScreenEnabled) {
        return;
    }
    fullScreenEnabled = full;
    try {
        const gl::Api& g = gl::api();
        g.glClear(GL_COLOR_BUFFER_BIT);
        g.glFlush();
        updateDisplay();
        if (display) {
            display->setFullscreen(full);
        }
        g.glClear(GL_COLOR_BUFFER_BIT);
        g.glFlush();
        updateDisplay();
    } catch (const std::exception& error) {
        printOglError(error);
    }
}

// Lets go of a grabbed mouse while the box is up, so the user can reach its button, then grabs it
// again. Null strings are shown as empty ones.
void GLMaster::alert(const String& title, const String& message) {
    if (!display) {
        return;
    }
    const bool grabbed = display->isGrabbed();
    if (grabbed) {
        display->setGrabbed(false);
    }
    display->showMessageBox(title.isNull() ? "" : title.toStdString(),
                            message.isNull() ? "" : message.toStdString());
    if (grabbed) {
        display->setGrabbed(true);
    }
}

// Copies the drawable as opaque ARGB with the top row first. Before the start, or with an empty
// size, it returns the surface without reading anything. With a double-buffered drawable OpenGL
// reads the back buffer by default, so this must run before the frame is shown.
platform::Surface GLMaster::emuReadFrame() {
    const jint width = mode.width;
    const jint height = mode.height;
    platform::Surface frame(width, height);
    if (!initialized || width <= 0 || height <= 0) {
        return frame;
    }
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    // Four bytes a pixel keep each row a multiple of 4, so OpenGL's default pack alignment adds no
    // padding and the row arithmetic below holds.
    gl::api().glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // OpenGL's rows run bottom to top.
    for (jint y = 0; y < height; ++y) {
        // With a height of 3, target row 0 reads source row 2 and target row 2 reads source row 0.
        const std::uint8_t* source = rgba.data() + static_cast<std::size_t>(height - 1 - y) *
                                                       static_cast<std::size_t>(width) * 4;
        std::uint32_t* target = frame.pixels() + static_cast<std::size_t>(y) * width;
        for (jint x = 0; x < width; ++x, source += 4) {
            target[x] = 0xFF000000u | std::uint32_t{source[0]} << 16 |
                        std::uint32_t{source[1]} << 8 | source[2];
        }
    }
    return frame;
}

// The projection, the viewport and the flipped y of every later draw depend on `mode`, so the
// state is set up again and the clip is reset to the new size. Needs a current context.
void GLMaster::emuSetDisplaySize(jint width, jint height) {
    mode = GlDisplayMode{width, height};
    if (display) {
        display->setDisplayMode(width, height);
    }
    glInit();
    clipToDisplay();
}

// Sets one unit to one pixel with the origin at the bottom left, which is why the drawing methods
// subtract y from mode.height. It also sets the resting state they count on and return to:
// blending on with ordinary alpha, and GL_REPLACE for textures.
void GLMaster::glInit() {
    const gl::Api& g = gl::api();
    g.glMatrixMode(GL_PROJECTION);
    g.glLoadIdentity();
    g.gluOrtho2D(0, mode.width, 0, mode.height);
    // Left selected on purpose of the draws: their glPushMatrix and glPopMatrix work on this
    // stack.
    g.glMatrixMode(GL_MODELVIEW);
    g.glLoadIdentity();
    g.glViewport(0, 0, mode.width, mode.height);
    g.glClearColor(1, 1, 1, 1);
    g.glDisable(GL_DEPTH_TEST);
    g.glEnable(GL_BLEND);
    g.glEnable(GL_ALPHA_TEST);
    g.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Drops fragments whose alpha is zero, so fully transparent picture pixels leave the target
    // untouched even when blending is off.
    g.glAlphaFunc(GL_GREATER, 0.0f);
    setTextureEnvironment(GL_REPLACE);
    g.glShadeModel(GL_SMOOTH);
    if (display) {
        display->setVSyncEnabled(true);
    }
    currentColor[3] = OPAQUE;
}

// Takes a rectangle measured from the top left; OpenGL wants its lower edge measured from the
// bottom. With a height of 320, y 10 and height 20 give 320 - 10 - 20 = 290. OpenGL rejects a
// negative width or height and keeps the previous box.
void GLMaster::setClip(jint x, jint y, jint width, jint height) {
    clipX = x;
    clipY = y;
    clipW = width;
    clipH = height;
    gl::api().glEnable(GL_SCISSOR_TEST);
    gl::api().glScissor(x, mode.height - y - height, width, height);
}

void GLMaster::clipToDisplay() {
    clipX = 0;
    clipY = 0;
    clipW = mode.width;
    clipH = mode.height;
    gl::api().glEnable(GL_SCISSOR_TEST);
    gl::api().glScissor(0, 0, mode.width, mode.height);
}

// For 0x80FF0000 the red is 255/256 and the alpha 128/256 = 0.5. The alpha lasts only until the
// next fillRect, which sets it back to OPAQUE.
void GLMaster::setColor(jint argb) {
    const auto c = static_cast<std::uint32_t>(argb);
    currentColor = {static_cast<jfloat>((c >> 16) & 0xFF) / COLOR_DIVISOR,
                    static_cast<jfloat>((c >> 8) & 0xFF) / COLOR_DIVISOR,
                    static_cast<jfloat>(c & 0xFF) / COLOR_DIVISOR,
                    static_cast<jfloat>((c >> 24) & 0xFF) / COLOR_DIVISOR};
    // Plain RGB values carry a zero alpha byte and are meant as solid colours, so a fully
    // transparent colour cannot be set this way.
    if (currentColor[3] == 0.0f) {
        currentColor[3] = OPAQUE;
    }
}

// Uses up both the colour's alpha and the pending effect: a second translucent fill needs setColor
// again, and a second fill with an effect needs the effect set again. The red, green and blue
// values stay.
void GLMaster::fillRect(jint x, jint y, jint width, jint height) {
    if (!initialized) {
        return;
    }
    const gl::Api& g = gl::api();
    const jint top = mode.height - y;
    g.glDisable(GL_TEXTURE_2D);
    g.glEnable(GL_ALPHA_TEST);
    // True for colours given without alpha. An explicit alpha of 0xFF is 255/256, so it still goes
    // through blending.
    if (currentColor[3] == OPAQUE) {
        g.glDisable(GL_BLEND);
    }
    // Comes after the opaque case because an effect needs blending even for a solid colour; blend
    // factors do nothing while GL_BLEND is off.
    if (graphicsEffect > 0) {
        g.glEnable(GL_BLEND);
        applyEffect(graphicsEffect);
    }
    g.glPushMatrix();
    setColorOfVertices(currentColor);
    g.glBegin(GL_QUADS);
    g.glVertex2i(x, top - height);
    g.glVertex2i(x + width, top - height);
    g.glVertex2i(x + width, top);
    g.glVertex2i(x, top);
    g.glEnd();
    g.glPopMatrix();
    // Back to the resting state, since drawImageRect relies on blending being on and does not
    // enable it itself.
    g.glEnable(GL_BLEND);
    currentColor[3] = OPAQUE;
    endEffect();
}

// Blending is off, so the colour's alpha has no visible effect, and unlike fillRect neither that
// alpha nor a pending effect is used up.
void GLMaster::drawLine(jint x1, jint y1, jint x2, jint y2) {
    if (!initialized) {
        return;
    }
    const gl::Api& g = gl::api();
    g.glDisable(GL_TEXTURE_2D);
    g.glEnable(GL_ALPHA_TEST);
    g.glDisable(GL_BLEND);
    g.glPushMatrix();
    setColorOfVertices(currentColor);
    g.glBegin(GL_LINES);
    // Shifted by one pixel right and down so that the line lands on the pixels MIDP names.
    g.glVertex2i(x1 + 1, mode.height - y1 - 1);
    g.glVertex2i(x2 + 1, mode.height - y2 - 1);
    g.glEnd();
    g.glPopMatrix();
    g.glEnable(GL_BLEND);
}

// The far edges lie at x + width and y + height, so the outline spans one pixel more than the size
// given: width 10 from x 0 touches columns 0 to 10.
void GLMaster::drawRect(jint x, jint y, jint width, jint height) {
    drawLine(x, y, x + width, y);
    drawLine(x, y, x, y + height);
    drawLine(x, y + height, x + width, y + height);
    drawLine(x + width, y, x + width, y + height);
}

void GLMaster::drawImage(const std::shared_ptr<Texture>& tex, jint x, jint y) {
    if (!initialized || !tex) {
        // The effect is dropped even when nothing is drawn; otherwise it would carry over to the
        // next fill or picture.
        graphicsEffect = GL_EFFECT_NONE;
        return;
    }
    if (graphicsEffect > 0) {
        gl::api().glEnable(GL_BLEND);
        applyEffect(graphicsEffect);
    }
    drawImageRect(tex, 0, 0, tex->getImageWidth(), tex->getImageHeight(), x, y);
    endEffect();
}

// Draws part of the picture with its top-left corner at x, y. It neither applies nor clears a
// pending effect; drawImage does that around it.
void GLMaster::drawImageRect(const std::shared_ptr<Texture>& tex, jint sx, jint sy, jint w, jint h,
                             jint x, jint y) {
    // A texture without a picture size has no texture coordinates to speak of.
    if (!initialized || !tex || tex->getImageWidth() == 0 || tex->getImageHeight() == 0) {
        return;
    }
    const gl::Api& g = gl::api();
    const jint hy = mode.height - y;
    g.glEnable(GL_TEXTURE_2D);
    g.glEnable(GL_ALPHA_TEST);
    tex->bind();

    const auto iw = static_cast<jfloat>(tex->getImageWidth());
    const auto ih = static_cast<jfloat>(tex->getImageHeight());
    const jfloat wr = tex->getWidth();
    const jfloat hr = tex->getHeight();
    // Picture pixels become a fraction of the picture, then of the texture. For a picture 100 wide
    // with wr 0.78125 (100 of 128), sx 50 gives 0.5 * 0.78125 = 0.390625, which is 50/128.
    const jfloat s0 = static_cast<jfloat>(sx) / iw * wr;
    const jfloat t0 = static_cast<jfloat>(sy) / ih * hr;
    jfloat s1 = static_cast<jfloat>(sx + w) / iw * wr;
    jfloat t1 = static_cast<jfloat>(sy + h) / ih * hr;
    // Cut off the part of the source that lies beyond the texture's power-of-two extent.
    if (s1 > 1.0f) {
        // Turns the excess back into picture pixels so the quad shrinks with its source and is not
        // stretched. With iw 100, wr 0.78125, sx 50 and w 100, s1 is 1.171875; the excess is 22
        // pixels, so w becomes 78 and the source ends at 128.
        w = static_cast<jint>(static_cast<jfloat>(w) - (s1 - 1.0f) / wr * iw);
        s1 = 1.0f;
    }
    if (t1 > 1.0f) {
        h = static_cast<jint>(static_cast<jfloat>(h) - (t1 - 1.0f) / hr * ih);
        t1 = 1.0f;
    }

    g.glPushMatrix();
    // Must follow the cut above, which works in unzoomed picture pixels. Only the size is scaled,
    // not x and y, and fractions are dropped: 15 at zoom 1.5 becomes 22.
    if (zoomLevelX != 1.0f || zoomLevelY != 1.0f) {
        w = static_cast<jint>(zoomLevelX * static_cast<jfloat>(w));
        h = static_cast<jint>(zoomLevelY * static_cast<jfloat>(h));
    }
    setColorOfVertices(currentColor);
    g.glBegin(GL_QUADS);
    // The lower corners take t1 and the upper ones t0, so the picture's first row ends up at the
    // top although y grows upwards here.
    g.glTexCoord2d(s0, t1);
    g.glVertex2i(x, hy - h);
    g.glTexCoord2d(s1, t1);
    g.glVertex2i(x + w, hy - h);
    g.glTexCoord2d(s1, t0);
    g.glVertex2i(x + w, hy);
    g.glTexCoord2d(s0, t0);
    g.glVertex2i(x, hy);
    g.glEnd();
    g.glPopMatrix();
}

// Leaves the clip at the full display and the current colour white. A pending effect is applied to
// this fill and used up by it.
void GLMaster::cls() {
    clipToDisplay();
    currentColor = {CLS_WHITE, CLS_WHITE, CLS_WHITE, OPAQUE};
    fillRect(0, 0, mode.width, mode.height);
}

// Changes only the texture environment and blend factors. The caller enables blending first and
// calls endEffect afterwards; cases that set just one of the two rely on the resting value of the
// other.
void GLMaster::applyEffect(jint effect) {
    const gl::Api& g = gl::api();
    switch (effect) {
    case GL_EFFECT_COLOR_ADDITIVE:
        g.glBlendFunc(GL_ONE, GL_ONE);
        break;
    case 2:
        setTextureEnvironment(GL_DECAL);
        g.glBlendFunc(GL_ONE_MINUS_SRC_COLOR, GL_DST_COLOR);
        break;
    case GL_EFFECT_ALPHA_ADDITIVE:
        // Modulation lets the current colour and its alpha scale the texture before it is added;
        // GL_EFFECT_TRANSLUCENCY uses the same factors on the unscaled texture.
        setTextureEnvironment(GL_MODULATE);
        g.glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    case GL_EFFECT_COLOR_SUBSTRACT:
        g.glBlendFunc(GL_SRC_COLOR, GL_ZERO);
        break;
    case GL_EFFECT_TRANSLUCENCY:
        g.glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    case GL_EFFECT_COLOR_MODULATION:
        // Keeps the ordinary alpha blend and only tints the texture with the current colour.
        setTextureEnvironment(GL_MODULATE);
        break;
    default:
        setTextureEnvironment(GL_REPLACE);
        g.glBlendFunc(GL_ONE, GL_ONE_MINUS_DST_COLOR);
        break;
    }
}

// Restores the resting state only if an effect could have changed it, but clears the request in
// either case, so an effect lasts for one draw.
void GLMaster::endEffect() {
    if (graphicsEffect > 0) {
        setTextureEnvironment(GL_REPLACE);
        gl::api().glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    graphicsEffect = GL_EFFECT_NONE;
}

// Returns null before the start or when the loader throws a Throwable, which is logged. The
// drawing methods accept a null texture and draw nothing.
std::shared_ptr<Texture> GLMaster::createTexture(jint width, jint height) {
    if (!initialized) {
        return nullptr;
    }
    try {
        return textureLoader->getTexture(width, height);
    } catch (const java::lang::Throwable& error) {
        Log::printErrorLine("*** OGL ERROR: " + error.toString());
        error.printStackTrace();
        return nullptr;
    }
}

std::shared_ptr<Texture>
GLMaster::createTexture(const std::shared_ptr<const platform::Surface>& image) {
    if (!initialized) {
        return nullptr;
    }
    try {
        return textureLoader->getTexture(image);
    } catch (const java::lang::Throwable& error) {
        Log::printLine("*** OGL ERROR: " + error.toString());
        error.printStackTrace();
        return nullptr;
    }
}

std::shared_ptr<Texture> GLMaster::createTexture(const String& name) {
    if (!initialized) {
        return nullptr;
    }
    try {
        return textureLoader->getTexture(name);
    } catch (const java::lang::Throwable& error) {
        Log::printLine("*** OGL ERROR: " + error.toString());
        error.printStackTrace();
        return nullptr;
    }
}

void GLMaster::drawImageToTexture(const std::shared_ptr<Texture>& target,
                                  const std::shared_ptr<Texture>& source, jint, jint) {
    if (!target || !source) {
        return;
    }
    source->bind();
    Log::printLine("target " + String::valueOf(target->getTextureID()));
}

// Writes the picture under the first free number and returns that path. The path also comes back
// when encoding fails, so it does not prove that a file exists.
String GLMaster::saveTexture(const std::shared_ptr<const platform::Surface>& image) {
    std::error_code ignored;
    std::filesystem::create_directories("Textures", ignored);
    String name;
    do {
        String number = String::valueOf(nextTextID);
        // Pads to two digits: 7 becomes "07", while 1000 stays as it is.
        if (number.length() == 1) {
            number = "0" + number;
        }
        name = "Textures/texture_" + number + ".png";
        // Advances for names already taken too, so the search moves on and the next call starts
        // behind this one.
        ++nextTextID;
    } while (std::filesystem::exists(name.toStdString(), ignored));

    PngEncoder encoder(image, PngEncoder::ENCODE_ALPHA, PngEncoder::FILTER_NONE, 0);
    const java::lang::Array<jbyte> png = encoder.pngEncode();
    if (png.isNull()) {
        Log::printLine("Error Grabando: " + name);
        return name;
    }
    ResourceAccess::saveFile(name, png);
    return name;
}

// Affects texture quads only; fills, lines and the clip keep their size.
void GLMaster::setZoomLevel(jfloat zoom) {
    zoomLevel = zoom;
    zoomLevelX = zoom;
    zoomLevelY = zoom;
}

// Returns the fields to their starting values without making OpenGL calls of its own. The display
// reference is dropped, so initialize fails until a display is set again, and the colour stays at
// zero alpha until glInit or setColor runs.
void GLMaster::emuResetState() {
    enabled = false;
    initialized = false;
    render2d::GlThreadCalls::close();
    mode = GlDisplayMode{};
    textureLoader.reset();
    currentColor = {0.0f, 0.0f, 0.0f, 0.0f};
    clipX = clipY = clipW = clipH = 0;
    graphicsEffect = GL_EFFECT_NONE;
    zoomLevel = zoomLevelX = zoomLevelY = 1.0f;
    fullScreenEnabled = false;
    nextTextID = 1000;
    display.reset();
    glThread = std::thread::id();
}

} // namespace kxemu
