// The one kind of failure the kx-m3gwrite tool reports: a message that already names the file
// and what is wrong with it, printed as is before the tool exits with status 1.
#pragma once

#include <stdexcept>
#include <string>

namespace kxemu::m3gwrite {

class ToolError : public std::runtime_error {
public:
    explicit ToolError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace kxemu::m3gwrite
