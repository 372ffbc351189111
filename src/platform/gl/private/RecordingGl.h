// A recording OpenGL dispatch table for tests: while a RecordingGl lives, every call through
// gl::api() is logged as text, e.g. "glScissor(-10, 280, 50, 50)", and then either dropped or
// passed on to the table that was current before.
#pragma once

#include "platform/gl/private/GlApi.h"

#include <string>
#include <vector>

namespace kxemu::platform::gl {

// Text format of a recorded call: the OpenGL name, then the arguments separated by ", ":
// integers in decimal; floats and doubles in the shortest form that reads back exactly
// (0.99609375, 1, -0.5); enums by name (GL_BLEND; unknown values in hex); GL_TRUE/GL_FALSE;
// glClear's mask as GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT; float arrays as {1, 0, 0, 1}
// (matrices column by column, as OpenGL takes them); glDrawElements' indices as {0, 1, 2};
// other pointers as "ptr" or "null".
class RecordingGl {
public:
    enum class Target {
        // Nothing is drawn. Queries answer as a fresh context would: glGetError gives
        // GL_NO_ERROR, glGet* zeros, glGenTextures the names 1, 2, 3, ... of this recorder.
        None,
        // Every call also goes to the table that was current when the recorder was made.
        Previous,
    };

    // Installs the recording table; the destructor restores the previous table.
    explicit RecordingGl(Target target = Target::None);
    ~RecordingGl();
    RecordingGl(const RecordingGl&) = delete;
    RecordingGl& operator=(const RecordingGl&) = delete;

    const std::vector<std::string>& calls() const { return m_calls; }
    // The calls recorded so far, which are then forgotten.
    std::vector<std::string> take();
    void clear() { m_calls.clear(); }

    // For the recording entry points: the recorder in use, and where calls go on to.
    static RecordingGl& active();
    const Api& target() const { return *m_target; }
    void record(std::string call) { m_calls.push_back(std::move(call)); }
    GLuint nextTextureName() { return ++m_lastTextureName; }

private:
    std::vector<std::string> m_calls;
    const Api* m_target = nullptr;
    const Api* m_previousTable = nullptr;
    RecordingGl* m_previousRecorder = nullptr;
    GLuint m_lastTextureName = 0;
};

} // namespace kxemu::platform::gl
