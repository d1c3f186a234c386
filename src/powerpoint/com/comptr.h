#pragma once

#include <unknwn.h>

#include <utility>

// Owns one reference to a COM interface and releases it when it ends, so no
// path out of a call (return or exception) can leak a reference to the server.
template<class T>
class ComPtr
{
public:
    ComPtr() = default;
    // Takes over a reference the caller already holds (no AddRef).
    explicit ComPtr(T* pointer) : m_pointer(pointer) {}
    ComPtr(const ComPtr& other) : m_pointer(other.m_pointer)
    {
        if (m_pointer)
            m_pointer->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : m_pointer(std::exchange(other.m_pointer, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(m_pointer, other.m_pointer);
        return *this;
    }
    ~ComPtr() { reset(); }

    T* get() const { return m_pointer; }
    T* operator->() const { return m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }

    void reset()
    {
        if (m_pointer)
            std::exchange(m_pointer, nullptr)->Release();
    }
    // For out-parameters: drops the current reference and lends the slot.
    T** put()
    {
        reset();
        return &m_pointer;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }

private:
    T* m_pointer = nullptr;
};
