/*
 * Passes game tasks to one slot in the host's shared state, wrapping plain callables as Runnables
 * first. Display objects hold no state, so every instance reaches the same slot.
 */
#include "midp/lcdui/Display.h"

#include "core/EmulatorState.h"

namespace javax::microedition::lcdui {

namespace {

class CallableTask final : public java::lang::Runnable {
public:
    explicit CallableTask(std::function<void()> body) : m_body(std::move(body)) {}
    // An empty std::function throws std::bad_function_call here, when run, not when queued.
    void run() override { m_body(); }

private:
    std::function<void()> m_body;
};

} // namespace

std::shared_ptr<Display> Display::getDisplay(const std::shared_ptr<midlet::MIDlet>&) {
    return std::make_shared<Display>();
}

std::shared_ptr<Display> Display::getDisplay(midlet::MIDlet*) {
    return std::make_shared<Display>();
}

void Display::callSerially(std::shared_ptr<java::lang::Runnable> r) {
    kxemu::EmulatorState::emuSerially.set(std::move(r));
}

void Display::callSerially(std::function<void()> task) {
    callSerially(std::make_shared<CallableTask>(std::move(task)));
}

} // namespace javax::microedition::lcdui
