#pragma once

#include <oaidl.h>

#include <string>

// Owns one VARIANT: cleared when it ends, so BSTRs and object references in
// arguments and results are freed on every path.
class ComVariant
{
public:
    ComVariant();
    ComVariant(const ComVariant& other);
    ComVariant& operator=(const ComVariant& other);
    ~ComVariant();

    static ComVariant fromInt(long value);
    static ComVariant fromFloat(float value);
    static ComVariant fromString(const std::wstring& value);

    // The value as a single-precision number, converted as the runtime does;
    // throws naming the member when it is none.
    float toFloat(const std::wstring& member) const;
    // The value as a whole number, converted as the runtime does; throws
    // naming the member when it is none.
    long toInt(const std::wstring& member) const;

    const VARIANT& get() const { return m_value; }
    VARIANT* put(); // clears, then lends the slot for an out-parameter
    VARIANT* data() { return &m_value; }

private:
    VARIANT m_value;
};
