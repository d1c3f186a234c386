#pragma once

#include <QString>
#include <QStringView>
#include <exception>
#include <utility>

#include "platform/failure.h"

class Dialogs;

// Runs the numbered steps of a guarded procedure. A step that fails stops at
// once, the error report names the procedure and the step, and the procedure
// goes on with its next step. A test whose evaluation fails counts as passed.
class StepGuard
{
public:
    StepGuard(Dialogs& dialogs, QStringView procedurePath)
      : m_dialogs(dialogs), m_procedurePath(procedurePath)
    {
    }

    // Runs one step. Returns false when it failed (after the report was shown).
    template<typename Body>
    bool run(int step, Body&& body)
    {
        try {
            std::forward<Body>(body)();
            return true;
        } catch (const Failure& failure) {
            report(step, failure.description());
        } catch (const std::exception& error) {
            report(step, QString::fromLocal8Bit(error.what()));
        } catch (...) {
            report(step, QStringLiteral("Unknown failure"));
        }
        return false;
    }

    // Evaluates a test step. A failed evaluation is reported and gives true, so
    // the steps the test guards run.
    template<typename Condition>
    bool test(int step, Condition&& condition)
    {
        bool result = true;
        run(step, [&] { result = std::forward<Condition>(condition)(); });
        return result;
    }

    int failures() const { return m_failures; }
    QStringView procedurePath() const { return m_procedurePath; }

private:
    void report(int step, const QString& description);

    Dialogs& m_dialogs;
    QStringView m_procedurePath;
    int m_failures = 0;
};
