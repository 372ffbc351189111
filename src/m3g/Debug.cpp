// The process-wide tag list of Debug and the float formatting of the 3D traces.
// All 3D classes run on the game's thread, so the list needs no lock.
#include "m3g/Debug.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>

namespace javax::microedition::m3g {

namespace {

// The two members are independent: enableAll() leaves the tag list untouched, while disableAll()
// drops both.
struct DebugState {
    std::optional<std::vector<java::lang::String>> tags; // absent until the first enable
    bool all = false;
};

DebugState& state() {
    // A function-local static is constructed on first use, so tracing also works from static
    // initialisers elsewhere.
    static DebugState debugState;
    return debugState;
}

} // namespace

void Debug::enable(const java::lang::String& tag) {
    auto& tags = state().tags;
    if (!tags) {
        tags.emplace();
        tags->reserve(10);
    }
    // Duplicates are kept. A tag enabled twice needs two disable() calls, since each erases only
    // the first match.
    tags->push_back(tag);
}

void Debug::disable(const java::lang::String& tag) {
    auto& tags = state().tags;
    if (tags) {
        auto found = std::find(tags->begin(), tags->end(), tag);
        if (found != tags->end()) {
            tags->erase(found);
        }
    }
}

void Debug::enableAll() {
    state().all = true;
}

void Debug::disableAll() {
    state().tags.reset();
    state().all = false;
}

// Consults the list alone: after enableAll() with no tags this is still false, while isTracing()
// is true.
bool Debug::isEnabled(const java::lang::String& tag) {
    const auto& tags = state().tags;
    return tags && std::find(tags->begin(), tags->end(), tag) != tags->end();
}

bool Debug::isTracing(const java::lang::String& tag) {
    return state().all || isEnabled(tag);
}

void Debug::println(const java::lang::String& tag, const java::lang::String& message) {
    if (isTracing(tag)) {
        std::printf("%s:%s\n", tag.toStdString().c_str(), message.toStdString().c_str());
    }
}

std::string Debug::floatText(float value) {
    char buffer[32];
    // to_chars writes no terminating zero, so the text is bounded by the returned pointer. The
    // shortest form of a float fits easily in 32 characters.
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    // Names without digits must leave before the steps below, which would turn "inf" into "inf.0".
    if (text == "nan" || text == "-nan") {
        return "NaN";
    }
    if (text == "inf" || text == "-inf") {
        return text[0] == '-' ? "-Infinity" : "Infinity";
    }
    // Example: 1e-07 splits into "1" and "-07", becoming "1.0" and -7, hence "1.0E-7". Without an
    // exponent, find gives npos and substr takes the whole text.
    const auto exponent = text.find('e');
    std::string mantissa = text.substr(0, exponent);
    if (mantissa.find('.') == std::string::npos) {
        mantissa += ".0";
    }
    if (exponent == std::string::npos) {
        return mantissa;
    }
    std::string power = text.substr(exponent + 1);
    if (power[0] == '+') {
        power.erase(0, 1);
    }
    // The round trip through an integer drops leading zeros, so "07" becomes "7".
    return mantissa + "E" + std::to_string(std::stoi(power));
}

} // namespace javax::microedition::m3g
