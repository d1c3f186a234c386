/*
 * Answers for an office that was found by its process but accepts no connection. The constructor
 * keeps the product name it is given, and Name() returns it. Every other method of
 * Automation::Application throws Automation::Error through unreachable(), so a caller can learn
 * the name, but any attempt to build or change a presentation fails with the same message.
 */
#include "runningofficeapplication.h"

RunningOfficeApplication::RunningOfficeApplication(QString productName)
  : m_productName(std::move(productName))
{
}

QString RunningOfficeApplication::Name()
{
    return m_productName;
}

void RunningOfficeApplication::PresentationsAdd()
{
    unreachable();
}

void RunningOfficeApplication::SetVisible(int)
{
    unreachable();
}

std::unique_ptr<Automation::Slide> RunningOfficeApplication::SlidesAdd(int, int)
{
    unreachable();
}

float RunningOfficeApplication::SlideWidth()
{
    unreachable();
}

float RunningOfficeApplication::SlideHeight()
{
    unreachable();
}

void RunningOfficeApplication::SetSlideSize(float, float)
{
    unreachable();
}

void RunningOfficeApplication::SetLoopUntilStopped(int)
{
    unreachable();
}

int RunningOfficeApplication::SlidesCount()
{
    unreachable();
}

std::unique_ptr<Automation::Shape>
RunningOfficeApplication::AddPicture(const QString&, int, int, float, float, float, float)
{
    unreachable();
}

std::unique_ptr<Automation::Shape> RunningOfficeApplication::AddTextbox(const QString&,
                                                                        float,
                                                                        float,
                                                                        float,
                                                                        float,
                                                                        float)
{
    unreachable();
}

// Declared [[noreturn]], so the overrides above that return a value, such as SlidesCount() or
// AddPicture(), compile without a return statement; each of them throws this one message.
void RunningOfficeApplication::unreachable()
{
    throw Automation::Error(
      QStringLiteral("The running LibreOffice was not started for this program and accepts no "
                     "connection from it."));
}
