/*
 * Asks for a file by running zenity and then, if that gives no usable result, kdialog, and reads
 * the path from the program's standard output. Exit status 1 or an empty path ends the search as
 * cancelled. A missing run result or another nonzero status moves on to the next program, and a
 * default FileChoice comes back when none is left or no display is set.
 */
#include "platform/window/private/DesktopFileDialog.h"

#include "platform/process/private/Process.h"

#include <cstdlib>
#include <vector>

namespace kxemu::platform {

namespace {

// Exit statuses both programs use for a cancelled dialog.
constexpr int kCancelled = 1;

bool desktopPresent() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') {
            return true;
        }
    }
    return false;
}

} // namespace

FileChoice runDesktopFileDialog(const std::string& title) {
    if (!desktopPresent()) {
        return {};
    }
    const std::vector<std::vector<std::string>> programs{
        {"zenity", "--file-selection", "--title=" + title},
        {"kdialog", "--title", title, "--getopenfilename", "."}};
    for (const std::vector<std::string>& args : programs) {
        std::optional<ProcessOutput> ran = runCapturingOutput(args);
        if (!ran) {
            continue;
        }
        const int status = ran->exitStatus;
        std::string& output = ran->standardOutput;
        if (status == kCancelled) {
            return {FileChoice::Status::Cancelled, {}};
        }
        if (status != 0) {
            continue;
        }
        // Both programs end the path with one line break; the path itself is kept as is.
        if (!output.empty() && output.back() == '\n') {
            // Takes off one character only, so a file name that itself ends in a line break keeps
            // its own.
            output.pop_back();
        }
        if (output.empty()) {
            return {FileChoice::Status::Cancelled, {}};
        }
        return {FileChoice::Status::Chosen, output};
    }
    return {};
}

} // namespace kxemu::platform
