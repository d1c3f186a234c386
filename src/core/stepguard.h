#pragma once

#include <QString>
#include <QStringView>
#include <exception>
#include <functional>
#include <utility>

#include "platform/failure.h"

class Dialogs;

// Runs the numbered steps of a guarded procedure. A step that fails stops at
// once, the error report names the procedure and the step, and the procedure
// goes on with its next step. A test whose evaluation fails counts as passed.
//
// A procedure can also end early: a step body throws Stop, a failure that
// the stop rule picks is reported and then ends it, or stop() is called
// meanwhile (from a handler in the event pump). From then on every run() and
// test() throws Stop, unreported, out to the procedure, which may still run
// its closing steps with runClosing().
class StepGuard
{
public:
    // Ends the procedure: passes through run() and test() without a report.
    struct Stop
    {};

    // Reports failures in a box under the procedure's name.
    StepGuard(Dialogs& dialogs, QStringView procedurePath)
      : m_dialogs(&dialogs), m_procedurePath(procedurePath)
    {
    }

    // Passes failed steps over without a report: the same steps, run where
    // nobody is to be told.
    static StepGuard silent() { return StepGuard(); }

    // Failures for which rule gives true end the procedure after their report.
    void setStopRule(std::function<bool(const Failure&)> rule) { m_stopRule = std::move(rule); }

    // The procedure ends at its next step, or as the running one returns.
    void stop() { m_stopped = true; }
    bool stopped() const { return m_stopped; }

    // Runs one step. Returns false when it failed (after the report was shown).
    template<typename Body>
    bool run(int step, Body&& body)
    {
        if (m_stopped)
            throw Stop();
        const bool done = runClosing(step, std::forward<Body>(body));
        if (m_stopped)
            throw Stop();
        return done;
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

    // A step that runs also once the procedure has been stopped (the idle
    // state restored at its end), and never throws Stop.
    template<typename Body>
    bool runClosing(int step, Body&& body)
    {
        try {
            std::forward<Body>(body)();
            return true;
        } catch (const Stop&) {
            m_stopped = true;
        } catch (const Failure& failure) {
            report(step, failure.description());
            if (m_stopRule && m_stopRule(failure))
                m_stopped = true;
        } catch (const std::exception& error) {
            report(step, QString::fromLocal8Bit(error.what()));
        } catch (...) {
            report(step, QStringLiteral("Unknown failure"));
        }
        return false;
    }

private:
    StepGuard() = default;
    void report(int step, const QString& description);

    Dialogs* m_dialogs = nullptr;
    QStringView m_procedurePath;
    std::function<bool(const Failure&)> m_stopRule;
    bool m_stopped = false;
};
