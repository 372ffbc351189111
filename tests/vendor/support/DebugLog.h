// Captures the host's output lines while alive, with the debug log on (a started MIDlet run
// with -debug) or off; restores the log switches afterwards. Also checks a class's once-only
// trace in a fresh process, where no earlier test has touched the class yet.
#pragma once

#include "host/Emulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace vendor_test {

class DebugLog {
public:
    explicit DebugLog(bool on)
        : m_wasStarted(kxemu::Emulator::emuMIDletStarted),
          m_wasDebug(kxemu::Emulator::emuShowDebugInfo) {
        kxemu::Emulator::emuMIDletStarted = true;
        kxemu::Emulator::emuShowDebugInfo = on;
        kxemu::Emulator::setOutputSink(
            [this](bool, const std::string& line) { lines.push_back(line); });
    }
    ~DebugLog() {
        kxemu::Emulator::setOutputSink({});
        kxemu::Emulator::emuMIDletStarted = m_wasStarted;
        kxemu::Emulator::emuShowDebugInfo = m_wasDebug;
    }
    DebugLog(const DebugLog&) = delete;
    DebugLog& operator=(const DebugLog&) = delete;

    bool has(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::vector<std::string> lines;

private:
    bool m_wasStarted;
    bool m_wasDebug;
};

// In a freshly started copy of the test binary, with the log on: `firstUse` twice must write
// "[EMU class Opened: <javaName>]" exactly once.
inline void expectClassOpenedOnce(const std::string& javaName,
                                  const std::function<void()>& firstUse) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            DebugLog log(true);
            firstUse();
            firstUse();
            const std::string expected = "[EMU class Opened: " + javaName + "]";
            const auto count = std::count(log.lines.begin(), log.lines.end(), expected);
            std::fprintf(stderr, "trace written %d times\n", static_cast<int>(count));
            std::_Exit(count == 1 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "trace written 1 times");
}

} // namespace vendor_test
