#pragma once

#include <QString>
#include <stdexcept>

// A failure of an operation, carrying the description the platform or the
// server gave for it, untranslated. Guarded procedures report it.
class Failure : public std::runtime_error
{
public:
    // The failure kinds that callers tell apart; any other failure has code 0.
    static constexpr int PermissionDenied = 70;
    static constexpr int PathNotFound = 76;

    explicit Failure(const QString& description, int code = 0)
      : std::runtime_error(description.toStdString()), m_description(description), m_code(code)
    {
    }

    QString description() const { return m_description; }
    // PermissionDenied, PathNotFound, or 0 for any other failure.
    int code() const { return m_code; }

private:
    QString m_description;
    int m_code;
};
