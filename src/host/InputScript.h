// A script of input events replayed at given presented frames (the -input option). Each line
// is "<frame> <event> <arguments>"; see docs/input-script.md for the format.
#pragma once

#include "java/lang.h"
#include "platform/window/InputEvent.h"

#include <map>
#include <string>
#include <vector>

namespace kxemu {

class InputScript {
public:
    // Reads the script text; throws IllegalArgumentException naming the line and what is
    // wrong with it.
    static InputScript parse(const std::string& text);
    // Reads the script file; IOException when it cannot be read, IllegalArgumentException
    // when it is malformed.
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
