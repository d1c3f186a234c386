/*
 * Shows a step's failure report, or nothing for a silent guard without dialogs.
 */
#include "stepguard.h"

#include "errorreport.h"

void StepGuard::report(int step, const QString& description)
{
    if (m_dialogs)
        ShowErrorReport(*m_dialogs, description, m_procedurePath, step);
}
