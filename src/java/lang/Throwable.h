// java.lang.Throwable: the root of every error the API raises to the game. It derives from
// std::exception so that host code can report anything uniformly.
#pragma once

#include "java/lang/String.h"

#include <exception>
#include <string>

namespace java::lang {

class Throwable : public std::exception {
public:
    Throwable() = default;
    explicit Throwable(String message) : m_message(std::move(message)) {}
    ~Throwable() override = default;

    String getMessage() const { return m_message; }
    // The Java class name, e.g. "java.lang.IllegalArgumentException".
    virtual const char* getClassName() const noexcept { return "java.lang.Throwable"; }
    // "class name: message", or the class name alone without a message.
    String toString() const;
    // Stack traces are not kept; this prints toString() to standard error as Java's first line.
    void printStackTrace() const;
    const char* what() const noexcept override;

private:
    String m_message;
    mutable std::string m_what;
};

} // namespace java::lang
