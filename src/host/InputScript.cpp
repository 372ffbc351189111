/*
 * Turns the text of an input script into lists of events keyed by frame number. Loading a file
 * ends in the parser, which cuts the text into lines, reads the frame and the verb, and leaves the
 * arguments in the same word stream for the helper that knows the verb. The first bad line throws,
 * so a caller gets a whole script or none. Afterwards the lookups only read the finished map.
 */
#include "host/InputScript.h"

#include "java/io.h"
#include "midp/rms/private/RmsFile.h"

#include <sstream>

namespace kxemu {

using platform::InputEvent;

namespace {

constexpr const char* UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

std::string trim(const std::string& text) {
    // The carriage return counts as blank, so lines ending in CR LF parse like lines ending in LF.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

[[noreturn]] void fail(int lineNumber, const std::string& what) {
    // The message carries only the line number; load() puts the path in front of it.
    throw java::lang::IllegalArgumentException("line " + std::to_string(lineNumber) + ": " + what);
}

// Reads one whole decimal number; false when `word` is not one.
bool toInt(const std::string& word, int& value) {
    try {
        std::size_t used = 0;
        value = std::stoi(word, &used);
        // stoi stops at the first character it cannot use, so "12x" reads 12 with used at 2 of 3
        // characters and is refused. Empty and out-of-range words throw and give false too. After
        // a false return `value` may already have been overwritten.
        return used == word.size();
    } catch (const std::exception&) {
        return false;
    }
}

int buttonOf(const std::string& word, int lineNumber) {
    // An empty word means the line gave no button, which counts as left.
    if (word.empty() || word == "left") {
        return 1;
    }
    if (word == "middle") {
        return 2;
    }
    if (word == "right") {
        return 3;
    }
    fail(lineNumber, "unknown button \"" + word + "\" (left, middle or right)");
}

// The key name: the rest of the line, which may hold spaces ("Keypad 5").
std::string keyName(std::istringstream& words, int lineNumber) {
    std::string rest;
    std::getline(words, rest);
    rest = trim(rest);
    if (rest.empty()) {
        fail(lineNumber, "a key event needs a key name");
    }
    // Checked while parsing, so a misspelt key stops the load instead of going unnoticed at
    // replay.
    if (!platform::isDesktopKeyName(rest)) {
        fail(lineNumber, "unknown key name \"" + rest + "\"");
    }
    return rest;
}

InputEvent mouseEvent(InputEvent::Kind kind, std::istringstream& words, int lineNumber,
                      bool takesButton) {
    std::string xText;
    std::string yText;
    std::string buttonText;
    std::string extra;
    // A word the line does not have leaves its string empty; the checks below rely on that to tell
    // missing arguments from surplus ones.
    words >> xText >> yText >> buttonText >> extra;
    InputEvent event;
    event.kind = kind;
    if (!toInt(xText, event.x) || !toInt(yText, event.y)) {
        fail(lineNumber, "a mouse event needs the x and y position in window pixels");
    }
    if (!extra.empty() || (!takesButton && !buttonText.empty())) {
        fail(lineNumber, "too many arguments");
    }
    // Button 0 marks a move with no button held. This is how mouse-move differs from mouse-drag,
    // as both have the kind MouseMove.
    event.button = takesButton ? buttonOf(buttonText, lineNumber) : 0;
    return event;
}

std::vector<InputEvent> parseEvent(const std::string& verb, std::istringstream& words,
                                   int lineNumber) {
    InputEvent event;
    if (verb == "key-press" || verb == "key-release" || verb == "key") {
        event.keyName = keyName(words, lineNumber);
        // "key" is shorthand for a press and a release in the same frame, press first: "30 key
        // Keypad 5" puts two events at frame 30.
        if (verb == "key") {
            event.kind = InputEvent::Kind::KeyPress;
            InputEvent release = event;
            release.kind = InputEvent::Kind::KeyRelease;
            return {event, release};
        }
        event.kind =
            verb == "key-press" ? InputEvent::Kind::KeyPress : InputEvent::Kind::KeyRelease;
        return {event};
    }
    if (verb == "mouse-press") {
        return {mouseEvent(InputEvent::Kind::MousePress, words, lineNumber, true)};
    }
    if (verb == "mouse-release") {
        return {mouseEvent(InputEvent::Kind::MouseRelease, words, lineNumber, true)};
    }
    if (verb == "mouse-drag") {
        return {mouseEvent(InputEvent::Kind::MouseMove, words, lineNumber, true)};
    }
    if (verb == "mouse-move") {
        return {mouseEvent(InputEvent::Kind::MouseMove, words, lineNumber, false)};
    }
    if (verb == "wheel") {
        std::string steps;
        std::string extra;
        words >> steps >> extra;
        event.kind = InputEvent::Kind::Wheel;
        // A missing count is an empty string, which toInt refuses, so it gets the same message as
        // a zero.
        if (!toInt(steps, event.wheel) || event.wheel == 0 || !extra.empty()) {
            fail(lineNumber, "wheel needs a non-zero number of steps (negative is up)");
        }
        return {event};
    }
    if (verb == "focus-lost" || verb == "focus-gained") {
        std::string extra;
        words >> extra;
        if (!extra.empty()) {
            fail(lineNumber, "too many arguments");
        }
        event.kind =
            verb == "focus-lost" ? InputEvent::Kind::FocusLost : InputEvent::Kind::FocusGained;
        return {event};
    }
    // A line holding only a frame number also ends here, with an empty verb.
    fail(lineNumber, "unknown event \"" + verb + "\"");
}

} // namespace

InputScript InputScript::parse(const std::string& text) {
    // rfind with position 0 only tests the beginning of the text, so it works as a "starts with"
    // check.
    if (text.rfind("\xFF\xFE", 0) == 0 || text.rfind("\xFE\xFF", 0) == 0) {
        throw java::lang::IllegalArgumentException(
            "the script is UTF-16 text (it begins with a UTF-16 byte-order mark); save it as "
            "UTF-8 or plain ASCII");
    }
    // Editors that mark UTF-8 text put EF BB BF before the first line.
    const std::size_t start = text.rfind(UTF8_BYTE_ORDER_MARK, 0) == 0 ? 3 : 0;
    InputScript script;
    std::istringstream lines(text.substr(start));
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        // Counted before blank lines and # lines are skipped, so the number in a message matches
        // the one an editor shows.
        ++lineNumber;
        line = trim(line);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::istringstream words(line);
        std::string frameText;
        std::string verb;
        words >> frameText >> verb;
        int frame = 0;
        if (!toInt(frameText, frame) || frame < 1) {
            fail(lineNumber, "a line starts with the frame number (1 or more)");
        }
        for (InputEvent& event : parseEvent(verb, words, lineNumber)) {
            // Frames may appear in any order and more than once: the map sorts them, and appending
            // keeps script order within one frame. parseEvent returns at least one event, so no
            // frame is stored with an empty list.
            script.m_events[frame].push_back(std::move(event));
        }
    }
    return script;
}

InputScript InputScript::load(const std::string& path) {
    // Only a regular file of a sane size is read: a device such as /dev/zero would never
    // end, and a pipe would hold the start up until someone wrote to it.
    java::lang::Array<jbyte> bytes;
    try {
        // The limit makes an oversized file fail here, before any parsing.
        bytes = rms::RmsFile::read(path, MAX_FILE_BYTES);
    } catch (const java::io::IOException& error) {
        throw java::io::IOException("input script: " + error.getMessage());
    }
    const std::string text(reinterpret_cast<const char*>(bytes.data()),
                           static_cast<std::size_t>(bytes.length()));
    try {
        return parse(text);
    } catch (const java::lang::IllegalArgumentException& error) {
        throw java::lang::IllegalArgumentException(path + ", " + error.getMessage().toStdString());
    }
}

const std::vector<InputEvent>& InputScript::eventsAt(jint frame) const {
    // One shared empty list lets the method return a reference for frames without events. Other
    // references point into the map and last only as long as the script.
    static const std::vector<InputEvent> kNone;
    const auto found = m_events.find(frame);
    return found == m_events.end() ? kNone : found->second;
}

std::size_t InputScript::size() const {
    std::size_t count = 0;
    for (const auto& [frame, events] : m_events) {
        // Counts events, not lines, so a "key" line adds two.
        count += events.size();
    }
    return count;
}

jint InputScript::lastFrame() const {
    // The map is ordered by frame, so its last entry has the highest number.
    return m_events.empty() ? 0 : m_events.rbegin()->first;
}

} // namespace kxemu
