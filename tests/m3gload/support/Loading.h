// Loading the files the tests write: from bytes, from records in one section after the
// header, the message of the IOException a load must fail with, and what a load reached.
#pragma once

#include "m3g/Object3D.h"
#include "m3gload/support/SceneWriter.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kxemu::test {

using Roots = java::lang::Array<std::shared_ptr<javax::microedition::m3g::Object3D>>;

Roots loadBytes(const SceneWriter& file);
// The roots of a file whose one section after the header holds `records`.
Roots loadRecords(const std::vector<Record>& records);
// The message of the IOException that `load` throws; a test failure when it throws none.
std::string ioMessage(const std::function<void()>& load);
std::string loadFailure(const std::vector<Record>& records);
// Every object reachable from the roots, each once.
std::vector<std::shared_ptr<javax::microedition::m3g::Object3D>> reachable(const Roots& roots);

} // namespace kxemu::test
