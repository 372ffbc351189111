// A script of input events replayed at given presented frames (the -input option). Each line
// is "<frame> <event> <arguments>"; see docs/input-script.md for the format.
#pragma once

#include "java/lang.h"
#include "platform/window/InputEvent.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace kxemu {

class InputScript {
public:
    // Far more than any script needs (a line for each frame of an hour's play at 60 frames a
    // second takes about 4 MB); anything larger is not a script.
    static constexpr std::size_t MAX_FILE_BYTES = std::size_t{16} << 20;

    // Reads the script text (UTF-8, with or without a byte-order mark); throws
    // IllegalArgumentException naming the line and what is wrong with it, or saying that the
    // text is UTF-16.
    static InputScript parse(const std::string& text);
    // Reads the script file; IOException when it cannot be read or is not a regular file of
    // at most MAX_FILE_BYTES, IllegalArgumentException when it is malformed.
    static InputScript load(const std::string& path);

    // The events of `frame`, in script order (empty when none).
    const std::vector<platform::InputEvent>& eventsAt(jint frame) const;
    // The number of events in the script.
    std::size_t size() const;
    // The last frame that has events (0 for an empty script).
    jint lastFrame() const;

private:
    std::map<jint, std::vector<platform::InputEvent>> m_events;
};

} // namespace kxemu
