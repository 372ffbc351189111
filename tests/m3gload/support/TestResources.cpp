// Resource registration, corpus access and PNG pictures for the loader tests.
#include "m3gload/support/TestResources.h"

#include "core/Resources.h"
#include "render2d/PngEncoder.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kxemu::test {

// Supplies the loader tests with packaged resources, taken from the corpus folder or made in
// memory. Registered bytes move into a static container and only their address and size go to the
// resource table.
void addResource(const std::string& name, Bytes bytes) {
    // The resource table keeps spans: the bytes must stay where they are until the end.
    static std::deque<Bytes> kept;
    // A deque does not move its elements when one is added at the end, so addresses handed out
    // earlier stay valid. A vector could reallocate and break them.
    kept.push_back(std::move(bytes));
    Resources::add(name, kept.back().data(), kept.back().size());
}

std::optional<std::string> corpusM3gFolder() {
    const std::string folder = std::string(KX_CORPUS_DIR) + "/m3g";
    if (!std::filesystem::is_directory(folder)) {
        return std::nullopt;
    }
    return folder;
}

// A file that cannot be opened gives an empty result, not an exception.
Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A missing facts file reads as empty text, so it shows up as a JSON error at offset 0.
Json readFacts(const std::string& corpusFolder, const std::string& file) {
    const Bytes text = readFile(corpusFolder + "/facts/" + file + ".json");
    return Json::parse(std::string(text.begin(), text.end()));
}

void addCorpusResources() {
    const auto folder = corpusM3gFolder();
    if (!folder) {
        return;
    }
    for (const auto& entry : std::filesystem::directory_iterator(*folder)) {
        const std::string name = entry.path().filename().string();
        // Subfolders are not entered, and the readme is not a scene file.
        if (entry.is_regular_file() && name != "README.md") {
            addResource("/corpus/" + name, readFile(entry.path().string()));
        }
    }
}

Bytes pngPicture(int width, int height, std::uint32_t argb) {
    auto surface = std::make_shared<platform::Surface>(width, height, argb);
    PngEncoder encoder(surface);
    const java::lang::Array<jbyte> png = encoder.pngEncode();
    const auto* first = reinterpret_cast<const std::uint8_t*>(png.data());
    // Copies the picture out, because the encoder's array ends with this function.
    return Bytes(first, first + png.length());
}

} // namespace kxemu::test
