// Automation of a run: the -input script's events and the -screenshots frames, both tied to
// the count of presented frames so that a run replays the same way every time.
#include "host/Emulator.h"

namespace kxemu {

using java::lang::String;

namespace {

// "N,M,..." into frame numbers (1 or more); throws IllegalArgumentException.
std::set<jint> parseFrameList(const String& list) {
    std::set<jint> frames;
    const std::string text = list.toStdString();
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, comma - start);
        std::size_t used = 0;
        int frame = 0;
        try {
            frame = std::stoi(item, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (item.empty() || used != item.size() || frame < 1) {
            throw java::lang::IllegalArgumentException(
                "-screenshots wants frame numbers of 1 or more separated by commas, not \"" + text +
                "\"");
        }
        frames.insert(frame);
        start = comma + 1;
    }
    return frames;
}

} // namespace

bool Emulator::emuSetUpAutomation(const String& scriptPath, const String& screenshotFrames) {
    try {
        if (!scriptPath.isNull()) {
            emuInputScript =
                std::make_shared<const InputScript>(InputScript::load(scriptPath.toStdString()));
        }
        if (!screenshotFrames.isNull()) {
            emuScreenshotFrames = parseFrameList(screenshotFrames);
        }
        return true;
    } catch (const java::lang::Throwable& error) {
        printErrorLine("KorvexEmu: " + error.getMessage());
        return false;
    }
}

void Emulator::emuFramePresented(jint frame) {
    if (emuScreenshotFrames.count(frame) != 0) {
        const platform::Surface picture = shownFramePicture();
        if (picture.width() > 0) {
            saveScreenShot(picture);
        }
    }
    const std::shared_ptr<const InputScript> script = emuInputScript;
    if (!script) {
        return;
    }
    // In OpenGL mode frames are shown on the emulator thread; events are queued on the window
    // thread, in frame order.
    onWindowThread([this, script, frame] {
        for (const platform::InputEvent& event : script->eventsAt(frame)) {
            if (!m_window->postInputEvent(event) && !m_scriptRefused) {
                m_scriptRefused = true;
                printErrorLine(
                    "KorvexEmu: this window cannot replay input events; -input is ignored");
            }
        }
    });
}

} // namespace kxemu
