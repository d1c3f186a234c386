#pragma once

#include <QString>
#include <stdexcept>

// A failure of an operation, carrying the description the platform or the
// server gave for it, untranslated. Guarded procedures report it.
class Failure : public std::runtime_error
{
public:
    explicit Failure(const QString& description, int code = 0)
      : std::runtime_error(description.toStdString()), m_description(description), m_code(code)
    {
    }

    QString description() const { return m_description; }
    // The platform's failure code where one exists (70 permission denied, 76
    // path not found), else 0.
    int code() const { return m_code; }

private:
    QString m_description;
    int m_code;
};
