// Nokia's FullCanvas: a Canvas that raises on the command calls.
#include "vendor/nokia/ui/FullCanvas.h"

#include "core/Log.h"
#include "vendor/kxemu/private/ClassOpenTrace.h"

namespace com::nokia::mid::ui {

namespace {
constinit kxemu::ClassOpenTrace g_classOpen{"com.nokia.mid.ui.FullCanvas"};
}

FullCanvas::FullCanvas() {
    // Runs after the Canvas base constructor, so the trace follows whatever that does.
    g_classOpen.touch();
}

void FullCanvas::addCommand(const std::shared_ptr<javax::microedition::lcdui::Command>&) {
    throw java::lang::IllegalStateException("FullCanvas does not take commands");
}

// The argument is never looked at, so even null, which in MIDP removes the listener, raises the
// exception.
void FullCanvas::setCommandListener(
    const std::shared_ptr<javax::microedition::lcdui::CommandListener>&) {
    throw java::lang::IllegalStateException("FullCanvas does not take a command listener");
}

} // namespace com::nokia::mid::ui
