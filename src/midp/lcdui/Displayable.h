// javax.microedition.lcdui.Displayable: something that can be shown. The host shows only the
// current Canvas; titles, tickers and commands are accepted and forgotten.
#pragma once

#include "java/lang.h"

#include <memory>

namespace javax::microedition::lcdui {

class Command;
class CommandListener;
class Ticker;

class Displayable {
public:
    virtual ~Displayable() = default;

    // The phone screen's size.
    virtual jint getWidth();
    virtual jint getHeight();
    java::lang::String getTitle() const { return nullptr; }
    std::shared_ptr<Ticker> getTicker() const { return nullptr; }
    bool isShown() const { return false; }
    void addCommand(const std::shared_ptr<Command>&) {}
    void removeCommand(const std::shared_ptr<Command>&) {}
    void setCommandListener(const std::shared_ptr<CommandListener>&) {}
    void setTitle(const java::lang::String&) {}
    void setTicker(const std::shared_ptr<Ticker>&) {}
    virtual void sizeChanged(jint, jint) {}

protected:
    Displayable() = default;
};

} // namespace javax::microedition::lcdui
