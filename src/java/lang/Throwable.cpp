/*
 * Builds a throwable's text on demand; what() keeps it in the object because the pointer it
 * returns must stay valid after the call.
 */
#include "java/lang/Throwable.h"

#include "java/lang/System.h"

namespace java::lang {

String Throwable::toString() const {
    String name(getClassName());
    return m_message.isNull() ? name : name + ": " + m_message;
}

void Throwable::printStackTrace() const {
    System::printLine(true, toString().toStdString());
}

const char* Throwable::what() const noexcept {
    if (m_what.empty()) {
        m_what = toString().toStdString();
    }
    return m_what.c_str();
}

} // namespace java::lang
