// Probe MIDlet for the 3D API drawn from a game thread: each frame has 2D below, a mesh drawn
// with Graphics3D, and 2D on top, so the screenshot shows whether the 3D call reached the
// screen between the 2D calls around it.
#include "Report.h"
#include "host/MIDletRegistry.h"
#include "m3g/m3g.h"
#include "midp/lcdui.h"
#include "midp/midlet.h"

using java::lang::Array;
using javax::microedition::lcdui::Canvas;
using javax::microedition::lcdui::Graphics;
using javax::microedition::midlet::MIDlet;
using namespace javax::microedition::m3g;

namespace {

// A red square, unlit, in the middle of a parallel camera's view.
class SquareScene {
public:
    SquareScene() {
        auto positions = std::make_shared<VertexArray>(4, 3, 2);
        positions->set(0, 4, Array<jshort>{-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0});
        auto vertices = std::make_shared<VertexBuffer>();
        vertices->setPositions(positions, 0.5f, Array<jfloat>());
        vertices->setDefaultColor(0xFF0000);
        m_square = std::make_shared<Mesh>(vertices,
                                          std::make_shared<TriangleStripArray>(0, Array<jint>{4}),
                                          std::make_shared<Appearance>());
        m_camera = std::make_shared<Camera>();
        m_camera->setParallel(2, 0.75f, 1, 10);
        m_cameraPlace = std::make_shared<Transform>();
        m_cameraPlace->postTranslate(0, 0, 5);
        m_depthOnly = std::make_shared<Background>();
        m_depthOnly->setColorClearEnable(false);
    }

    void draw(const std::shared_ptr<Graphics>& g) {
        const std::shared_ptr<Graphics3D> g3d = Graphics3D::getInstance();
        g3d->bindTarget(g);
        try {
            g3d->clear(m_depthOnly);
            g3d->setCamera(m_camera, m_cameraPlace);
            g3d->render(m_square, nullptr);
        } catch (...) {
            g3d->releaseTarget();
            throw;
        }
        g3d->releaseTarget();
    }

private:
    std::shared_ptr<Mesh> m_square;
    std::shared_ptr<Camera> m_camera;
    std::shared_ptr<Transform> m_cameraPlace;
    std::shared_ptr<Background> m_depthOnly;
};

class SquareCanvas : public Canvas {
public:
    void paint(std::shared_ptr<Graphics> g) override {
        g->setColor(0x204060);
        g->fillRect(0, 0, getWidth(), getHeight());
        m_scene.draw(g);
        g->setColor(0x00FF00);
        g->fillRect(0, 0, 20, 20);
    }

private:
    SquareScene m_scene;
};

// Repaints from its own thread until the run ends (-frames).
class GameThread3D : public MIDlet {
protected:
    void startApp() override {
        auto canvas = std::make_shared<SquareCanvas>();
        std::make_shared<java::lang::Thread>([canvas] {
            for (;;) {
                canvas->repaint();
            }
        })->start();
    }
    void pauseApp() override {}
    void destroyApp(bool) override {}
};

} // namespace

KX_MIDLET(GameThread3D);
