/*
 * Turns small text scripts into pictures in two ways. One interpreter reads a script line by line
 * and applies each operation to a local surface, either through a DrawContext or by writing pixels
 * directly. The other route writes all scripts to one temporary file, runs a Java program on it as
 * a child process and parses the pixels it prints to a second file. The results come back in
 * script order, one surface per script, so a caller can compare both routes index by index.
 */
#include "raster/support/DrawScript.h"

#include "platform/raster/DrawContext.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. It stands outside the namespaces so that it names
// the C library's variable.
extern char** environ;

namespace kxtest {

namespace {

// Hexadecimal goes through stoul because a colour such as 0xFF102030 is too large for stoi, which
// would throw. The cast makes it a negative int, and casting back to uint32_t where it is used
// restores the same bits.
int number(const std::string& token) {
    if (token.rfind("0x", 0) == 0) {
        return static_cast<int>(std::stoul(token.substr(2), nullptr, 16));
    }
    return std::stoi(token);
}

// Tries the PATH folders in order and returns the first one holding an executable of that name.
// Empty entries are skipped.
std::optional<std::filesystem::path> findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) {
        return std::nullopt;
    }
    std::stringstream folders(path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace

// Steps of 3 and 5 share no factor with 7, so seven neighbours along a row or a column meet every
// alpha slot. Pixel (0, 0) is 0x00001163 and pixel (1, 0) is 0xC0251664; a fully transparent pixel
// can thus still carry colour.
std::uint32_t patternPixel(int i, int j) {
    static constexpr std::uint32_t kAlphas[] = {0x00, 0x40, 0x80, 0xC0, 0xFF, 0xFF, 0xFF};
    const std::uint32_t a = kAlphas[(i * 3 + j * 5) % 7];
    const std::uint32_t r = (i * 37 + j * 11) & 0xFF;
    const std::uint32_t g = (i * 5 + j * 59 + 17) & 0xFF;
    const std::uint32_t b = (i * i + 3 * j * j + 99) & 0xFF;
    return a << 24 | r << 16 | g << 8 | b;
}

kxemu::platform::Surface runScript(const std::string& script) {
    kxemu::platform::Surface target;
    kxemu::platform::Surface source;
    kxemu::platform::DrawContext g;
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream tokens(line);
        std::string op;
        // A blank line has no first word and is skipped.
        if (!(tokens >> op)) {
            continue;
        }
        std::vector<int> v;
        std::string token;
        while (tokens >> token) {
            v.push_back(number(token));
        }
        if (op == "size") {
            target = kxemu::platform::Surface(v[0], v[1]);
            // The context points at target, which keeps its address when a new surface is assigned
            // to it. Building a new context also drops the colour, translation and clip set
            // before.
            g = kxemu::platform::DrawContext(&target);
        } else if (op == "clear") {
            // Stores the value in every pixel as it is, alpha included; the context's clip and
            // translation play no part.
            std::fill_n(target.pixels(), target.width() * target.height(),
                        static_cast<std::uint32_t>(v[0]));
        } else if (op == "set") {
            // Operands are x, y, width, height and colour, written without blending or clipping,
            // so the rectangle must lie inside the target.
            for (int y = v[1]; y < v[1] + v[3]; ++y) {
                std::fill_n(target.row(y) + v[0], v[2], static_cast<std::uint32_t>(v[4]));
            }
        } else if (op == "color") {
            g.setColor(static_cast<std::uint32_t>(v[0]));
        } else if (op == "translate") {
            g.translate(v[0], v[1]);
        } else if (op == "clip") {
            g.setClip(v[0], v[1], v[2], v[3]);
        } else if (op == "cliprect") {
            g.clipRect(v[0], v[1], v[2], v[3]);
        } else if (op == "fillrect") {
            g.fillRect(v[0], v[1], v[2], v[3]);
        } else if (op == "drawrect") {
            g.drawRect(v[0], v[1], v[2], v[3]);
        } else if (op == "line") {
            g.drawLine(v[0], v[1], v[2], v[3]);
        } else if (op == "fillarc") {
            g.fillArc(v[0], v[1], v[2], v[3], v[4], v[5]);
        } else if (op == "drawarc") {
            g.drawArc(v[0], v[1], v[2], v[3], v[4], v[5]);
        } else if (op == "fillroundrect") {
            g.fillRoundRect(v[0], v[1], v[2], v[3], v[4], v[5]);
        } else if (op == "drawroundrect") {
            g.drawRoundRect(v[0], v[1], v[2], v[3], v[4], v[5]);
        } else if (op == "poly") {
            std::vector<int> xs;
            std::vector<int> ys;
            // Operands alternate x and y: "poly 0 0 10 0 5 8" gives xs 0, 10, 5 and ys 0, 0, 8.
            // Testing k + 1 ignores an odd last number.
            for (std::size_t k = 0; k + 1 < v.size(); k += 2) {
                xs.push_back(v[k]);
                ys.push_back(v[k + 1]);
            }
            g.fillPolygon(xs.data(), ys.data(), static_cast<int>(xs.size()));
        } else if (op == "source") {
            source = kxemu::platform::Surface(v[0], v[1]);
            for (int j = 0; j < v[1]; ++j) {
                for (int i = 0; i < v[0]; ++i) {
                    source.row(j)[i] = patternPixel(i, j);
                }
            }
        } else if (op == "blit") {
            g.drawImage(source.view(), v[0], v[1]);
        } else if (op == "region") {
            g.drawImage(source.view(), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        } else if (op == "scaled") {
            g.drawImage(source.view(), v[0], v[1], v[2], v[3]);
        } else {
            // A misspelt operation stops the run instead of giving a wrong picture. "end" is
            // unknown here too.
            throw std::invalid_argument("unknown script operation: " + line);
        }
    }
    return target;
}

std::optional<std::vector<kxemu::platform::Surface>>
runScriptsInJava2D(const std::vector<std::string>& scripts) {
    const std::optional<std::filesystem::path> java = findOnPath("java");
    if (!java) {
        return std::nullopt;
    }
    // The process id keeps test programs running at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("kx_java2d_" + std::to_string(static_cast<long>(::getpid())));
    std::filesystem::create_directories(folder);
    const std::filesystem::path input = folder / "scripts.txt";
    const std::filesystem::path output = folder / "pixels.txt";
    {
        // The inner block closes the file, so everything is flushed before java reads it.
        std::ofstream file(input);
        for (const std::string& script : scripts) {
            file << script << "\nend\n";
        }
    }
    const std::string program = std::string(KX_SOURCE_DIR) + "/tests/raster/java2d/Reference.java";
    std::vector<std::string> arguments{java->string(), "-Djava.awt.headless=true", program,
                                       input.string(), output.string()};
    std::vector<char*> argv;
    // argv only borrows the characters, so arguments must stay alive and unchanged until the
    // spawn.
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawn(&child, java->c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error("cannot start " + java->string());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal has no exit code, so WIFEXITED is tested first.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("java " + program + " failed");
    }
    std::vector<kxemu::platform::Surface> pictures;
    std::ifstream file(output);
    int width = 0;
    int height = 0;
    // Each picture is a width and a height, then width × height hexadecimal pixels, row by row.
    // The loop ends when no further size can be read.
    while (file >> width >> height) {
        kxemu::platform::Surface picture(width, height);
        for (int k = 0; k < width * height; ++k) {
            std::string hex;
            file >> hex;
            picture.pixels()[k] = static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
        }
        pictures.push_back(std::move(picture));
    }
    std::filesystem::remove_all(folder);
    // Reading stops quietly at the end of the data, so only this count reveals missing pictures.
    if (pictures.size() != scripts.size()) {
        throw std::runtime_error("java wrote " + std::to_string(pictures.size()) +
                                 " pictures for " + std::to_string(scripts.size()) + " scripts");
    }
    return pictures;
}

} // namespace kxtest
