#include "stepguard.h"

#include "errorreport.h"

void StepGuard::report(int step, const QString& description)
{
    ++m_failures;
    ShowErrorReport(m_dialogs, description, m_procedurePath, step);
}
