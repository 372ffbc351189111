// java::lang::Array<T>: a Java array. A shared, nullable, fixed-length handle: copying the
// handle aliases the same elements; element access is bounds-checked and throws
// ArrayIndexOutOfBoundsException, access through a null handle NullPointerException.
// data() gives the raw elements for fast loops.
#pragma once

#include "java/lang/Exceptions.h"
#include "java/lang/types.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

namespace java::lang {

template <class T> class Array {
public:
    using value_type = T;

    Array() = default; // null
    Array(std::nullptr_t) {}
    // A new array of `length` default (zero) elements; negative lengths throw.
    explicit Array(jint length) : m_length(length) {
        if (length < 0) {
            throw NegativeArraySizeException(String::valueOf(length));
        }
        // The elements get an allocation of their own, exactly as long as the array, rather
        // than sharing make_shared's block (which rounds up): AddressSanitizer then reports
        // a raw read or write through data() even one element past the end.
        m_elements = std::make_unique<T[]>(static_cast<std::size_t>(length));
    }
    Array(std::initializer_list<T> values) : Array(static_cast<jint>(values.size())) {
        std::copy(values.begin(), values.end(), m_elements.get());
    }
    explicit Array(const std::vector<T>& values) : Array(static_cast<jint>(values.size())) {
        std::copy(values.begin(), values.end(), m_elements.get());
    }
    template <class It> Array(It first, It last) : Array(static_cast<jint>(last - first)) {
        std::copy(first, last, m_elements.get());
    }

    bool isNull() const { return !m_elements; }
    jint length() const {
        requireNotNull();
        return m_length;
    }
    T& operator[](jint index) const {
        check(index);
        return m_elements[index];
    }
    T* data() const {
        requireNotNull();
        return m_elements.get();
    }
    T* begin() const { return data(); }
    T* end() const { return data() + m_length; }
    // A new array with the same elements (Java's clone()).
    Array clone() const { return Array(begin(), end()); }

    // Identity, as Java's == on arrays.
    friend bool operator==(const Array& a, const Array& b) { return a.m_elements == b.m_elements; }
    friend bool operator==(const Array& a, std::nullptr_t) { return a.isNull(); }

private:
    std::shared_ptr<T[]> m_elements;
    jint m_length = 0;

    void requireNotNull() const {
        if (!m_elements) {
            throw NullPointerException("array is null");
        }
    }
    void check(jint index) const {
        requireNotNull();
        if (index < 0 || index >= m_length) {
            throw ArrayIndexOutOfBoundsException("Index " + String::valueOf(index) +
                                                 " out of bounds for length " +
                                                 String::valueOf(m_length));
        }
    }
};

} // namespace java::lang
