/*
 * Builds the error report's text and shows it in a warning box with one OK button, titled
 * "Application Error".
 */
#include "errorreport.h"

#include "platform/dialogs.h"

QString ErrorReportText(const QString& description, QStringView procedurePath, int step)
{
    return description + QStringLiteral("\r\n") + procedurePath.toString() +
           QStringLiteral("at line ") + QString::number(step) +
           QStringLiteral("\r\rPlease email screenshot of this message to ") +
           SupportAddress.toString();
}

void ShowErrorReport(Dialogs& dialogs,
                     const QString& description,
                     QStringView procedurePath,
                     int step)
{
    dialogs.message(ErrorReportText(description, procedurePath, step),
                    QStringLiteral("Application Error"),
                    Dialogs::Buttons::Ok,
                    Dialogs::Icon::Warning);
}
