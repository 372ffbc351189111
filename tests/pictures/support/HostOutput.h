// Captures the host's output lines (standard output and error) while alive, with the debug log
// switched on as it is for a started MIDlet run with -debug; restores everything afterwards.
#pragma once

#include "host/Emulator.h"

#include <string>
#include <vector>

namespace pictures_test {

class HostOutput {
public:
    HostOutput()
        : m_wasStarted(kxemu::Emulator::emuMIDletStarted),
          m_wasDebug(kxemu::Emulator::emuShowDebugInfo) {
        kxemu::Emulator::emuMIDletStarted = true;
        kxemu::Emulator::emuShowDebugInfo = true;
        kxemu::Emulator::setOutputSink([this](bool toStandardError, const std::string& line) {
            (toStandardError ? errors : lines).push_back(line);
        });
    }
    ~HostOutput() {
        kxemu::Emulator::setOutputSink({});
        kxemu::Emulator::emuMIDletStarted = m_wasStarted;
        kxemu::Emulator::emuShowDebugInfo = m_wasDebug;
    }
    HostOutput(const HostOutput&) = delete;
    HostOutput& operator=(const HostOutput&) = delete;

    std::vector<std::string> lines;
    std::vector<std::string> errors;

private:
    bool m_wasStarted;
    bool m_wasDebug;
};

} // namespace pictures_test
