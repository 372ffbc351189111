// Packaged resources for loader tests: registers bytes under a resource name for the life of
// the test binary, reads corpus files, and makes small PNG pictures.
#pragma once

#include "m3gload/support/Json.h"
#include "m3gload/support/SceneWriter.h"

#include <optional>
#include <string>

namespace kxemu::test {

// Makes `bytes` the packaged resource `name` (replacing an earlier one of that name).
void addResource(const std::string& name, Bytes bytes);
// The corpus folder's m3g/ files; nullopt when the corpus is absent.
std::optional<std::string> corpusM3gFolder();
Bytes readFile(const std::string& path);
// What the independent reader recorded of corpus file `file`: corpusFolder/facts/<file>.json.
Json readFacts(const std::string& corpusFolder, const std::string& file);
// Registers every corpus m3g/ file as the resource /corpus/<file name>; nothing when absent.
void addCorpusResources();
// A PNG picture of width x height pixels of one opaque colour.
Bytes pngPicture(int width, int height, std::uint32_t argb);

} // namespace kxemu::test
