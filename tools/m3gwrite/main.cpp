// kx-m3gwrite: turns a model (glTF, OBJ, ... through assimp) or a JSON scene description into
// a scene file that the host's Loader reads. Usage and the description format:
// docs/m3g-writer.md. Exit status 0 on success, 1 with one message line on any failure.
#include "M3GWriter.h"
#include "ModelImporter.h"
#include "SceneBuilder.h"

#include <fstream>
#include <iostream>
#include <optional>

namespace {

using namespace kxemu::m3gwrite;

// Reads the command line, builds a scene from a description or straight from one model file, and
// writes it out. run() drives the steps in order: buildScene(), warnings to standard error,
// serialising in memory, then writeFile(). Failures travel as exceptions up to main(), which
// prints them and returns 1.
constexpr const char* USAGE = "usage: kx-m3gwrite INPUT -o OUTPUT.m3g [--stored | --zlib]\n"
                              "  INPUT: a scene description (.json) or a model file";

struct Arguments {
    std::string input;
    std::string output;
    // Empty when neither flag was given, which leaves the choice to the scene.
    std::optional<M3GWriter::Compression> compression;
};

Arguments parseArguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // The word after -o is taken as it is, even if it starts with a dash. A final -o with
        // nothing after it falls through to the error branch, as does a second input name.
        if (argument == "-o" && i + 1 < argc) {
            arguments.output = argv[++i];
        } else if (argument == "--stored") {
            arguments.compression = M3GWriter::Compression::Stored;
        } else if (argument == "--zlib") {
            arguments.compression = M3GWriter::Compression::Zlib;
        } else if (arguments.input.empty() && !argument.starts_with("-")) {
            arguments.input = argument;
        } else {
            throw ToolError("unexpected argument \"" + argument + "\"\n" + USAGE);
        }
    }
    if (arguments.input.empty() || arguments.output.empty()) {
        throw ToolError(USAGE);
    }
    return arguments;
}

bool isDescription(const std::string& path) {
    // The length test comes first because size() - 5 would wrap around for a shorter path. The
    // match is case-sensitive, so "a.JSON" is imported as a model.
    return path.size() >= 5 && path.compare(path.size() - 5, 5, ".json") == 0;
}

BuiltScene buildScene(const std::string& input) {
    if (isDescription(input)) {
        return SceneBuilder(input).build();
    }
    ImageLibrary images;
    // A bare model gets no fog and no World around it: its root is the only root, and compression
    // and author keep the BuiltScene defaults.
    ImportedModel model = ModelImporter(images, nullptr).import(input);
    BuiltScene scene;
    scene.roots.push_back(model.root);
    scene.warnings = std::move(model.warnings);
    return scene;
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes the buffer, so a full disk is noticed too. A failed open
    // also leaves the stream in a failed state, so one test covers all three steps.
    out.close();
    if (!out) {
        throw ToolError(path + ": cannot be written");
    }
}

void run(const Arguments& arguments) {
    const BuiltScene scene = buildScene(arguments.input);
    for (const std::string& warning : scene.warnings) {
        std::cerr << "kx-m3gwrite: warning: " << warning << "\n";
    }
    // A flag on the command line wins over the scene's own setting.
    M3GWriter writer(arguments.compression.value_or(scene.compression));
    writer.setAuthoringInformation(scene.author);
    std::vector<std::uint8_t> bytes;
    try {
        bytes = writer.write(scene.roots);
    } catch (const java::lang::Throwable& refusal) {
        throw ToolError(arguments.input + ": the scene cannot be written (" + refusal.what() + ")");
    }
    // The output is opened only once all bytes exist, so a scene that is refused leaves an earlier
    // output file untouched.
    writeFile(arguments.output, bytes);
}

} // namespace

int main(int argc, char** argv) {
    try {
        run(parseArguments(argc, argv));
        return 0;
    } catch (const ToolError& error) {
        // ToolError derives from std::exception, so it must be caught first. Its message already
        // names the file; other exceptions get the first command-line argument in front.
        std::cerr << "kx-m3gwrite: " << error.what() << "\n";
    } catch (const std::exception& error) {
        std::cerr << "kx-m3gwrite: " << (argc > 1 ? argv[1] : "") << ": " << error.what() << "\n";
    }
    return 1;
}
