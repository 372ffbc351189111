// javax.microedition.lcdui.CommandListener. The host never activates commands, so it is
// never called; games implement it.
#pragma once

#include <memory>

namespace javax::microedition::lcdui {

class Command;
class Displayable;

class CommandListener {
public:
    virtual ~CommandListener() = default;
    virtual void commandAction(std::shared_ptr<Command> c, std::shared_ptr<Displayable> d) = 0;
};

} // namespace javax::microedition::lcdui
