#pragma once

#include <QString>
#include <QStringView>

class Dialogs;

// The procedure paths that guarded procedures quote in the error report.
namespace ProcedurePath {
inline constexpr QStringView Form_Load = u"in Dorvexa2021/08/31.Form1.Form_Load ";
inline constexpr QStringView PushButton1_Click = u"in Dorvexa2021/08/31.Form1.PushButton1_Click ";
inline constexpr QStringView PushButton2_Click = u"in Dorvexa2021/08/31.Form1.PushButton2_Click ";
inline constexpr QStringView PushButton3_Click = u"in Dorvexa2021/08/31.Form1.PushButton3_Click ";
inline constexpr QStringView PushButton4_Click = u"in Dorvexa2021/08/31.Form1.PushButton4_Click ";
inline constexpr QStringView PushButton5_Click = u"in Dorvexa2021/08/31.Form1.PushButton5_Click ";
inline constexpr QStringView PushButton6_Click = u"in Dorvexa2021/08/31.Form1.PushButton6_Click ";
inline constexpr QStringView PushButton7_Click = u"in Dorvexa2021/08/31.Form1.PushButton7_Click ";
inline constexpr QStringView DeckButton_Click = u"in Dorvexa2021/08/31.Form1.DeckButton_Click ";
inline constexpr QStringView GetSubDirectories2016 =
  u"in Quorrin2021/08/31.AddFolder.GetSubDirectories2016 ";
} // namespace ProcedurePath

// Where users send the screenshot of an error report.
inline constexpr QStringView SupportAddress = u"support@varnello.example";

// The report's text: description, CR LF, procedure path, "at line " and the
// step, two bare CRs, then the request to send a screenshot.
QString ErrorReportText(const QString& description, QStringView procedurePath, int step);

// Shows the "Application Error" box (warning icon, OK) and returns when the
// user has closed it.
void ShowErrorReport(Dialogs& dialogs,
                     const QString& description,
                     QStringView procedurePath,
                     int step);
