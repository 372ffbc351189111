// Screenshots of the screen buffer: "Screenshots/shot_NN.png" under the first number not yet
// on disk, so the shots of earlier runs are never replaced.
#include "host/Emulator.h"
#include "render2d/PngEncoderB.h"

#include <filesystem>
#include <system_error>

namespace kxemu {

using java::lang::String;

namespace {

String screenShotPath(jint number) {
    const String digits = String::valueOf(number);
    return "Screenshots/shot_" + (number < 10 ? "0" + digits : digits) + ".png";
}

} // namespace

void Emulator::saveScreenShot(const platform::Surface& picture) {
    std::error_code ignored;
    std::filesystem::create_directories("Screenshots", ignored);
    String path;
    {
        std::lock_guard lock(m_screenShotMutex);
        do {
            path = screenShotPath(screenShotCnt++);
        } while (std::filesystem::exists(path.toStdString(), ignored));
    }
    try {
        println("saving screenshot: " + path);
        PngEncoderB encoder(std::make_shared<const platform::Surface>(picture),
                            PngEncoder::NO_ALPHA, PngEncoder::FILTER_NONE, 9);
        // saveFile says "Error Grabando: " + path itself when the file cannot be written.
        saveFile(path, encoder.pngEncode());
    } catch (const std::exception&) {
        printLine("Error Grabando: " + path);
    }
}

} // namespace kxemu
