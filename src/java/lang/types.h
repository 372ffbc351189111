// Java's primitive types as the ported code and the API spell them.
#pragma once

#include <cstdint>

using jbyte = std::int8_t;
using jchar = char16_t;
using jshort = std::int16_t;
using jint = std::int32_t;
using jlong = std::int64_t;
using jfloat = float;
using jdouble = double;
using jboolean = bool;
