// A std::shared_ptr that several threads read and replace: the host's shared references (the
// current canvas, the pending callSerially task) are set on one thread and read on others.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace kxemu {

template <class T> class SharedRef {
public:
    std::shared_ptr<T> get() const {
        std::lock_guard lock(m_mutex);
        return m_value;
    }
    void set(std::shared_ptr<T> value) {
        std::lock_guard lock(m_mutex);
        m_value = std::move(value);
    }
    // Returns the current value and leaves null behind.
    std::shared_ptr<T> take() {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_value, nullptr);
    }

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<T> m_value;
};

} // namespace kxemu
