/*
 * Declares an Automation::Application for a user's office that was found by its process but
 * accepts no connection. It keeps only the product name given at construction and answers with it,
 * while every other call of the interface fails through one shared static thrower.
 */
#pragma once

#include "powerpoint/automation.h"

// An office of the user that was found by its process but offers no
// connection to us: it can tell its name and nothing else.
class RunningOfficeApplication : public Automation::Application
{
public:
    explicit RunningOfficeApplication(QString productName);

    QString Name() override;
    void PresentationsAdd() override;
    void SetVisible(int value) override;
    std::unique_ptr<Automation::Slide> SlidesAdd(int index, int layout) override;
    float SlideWidth() override;
    float SlideHeight() override;
    void SetSlideSize(float width, float height) override;
    void SetLoopUntilStopped(int value) override;
    int SlidesCount() override;
    std::unique_ptr<Automation::Shape> AddPicture(const QString& fileName,
                                                  int linkToFile,
                                                  int saveWithDocument,
                                                  float left,
                                                  float top,
                                                  float width,
                                                  float height) override;
    std::unique_ptr<Automation::Shape> AddTextbox(const QString& text,
                                                  float left,
                                                  float top,
                                                  float width,
                                                  float height,
                                                  float fontSize) override;

private:
    // Static and [[noreturn]]: it uses no state of the object, and it lets the overrides that
    // return a value end in it without a return statement.
    [[noreturn]] static void unreachable();

    // Set once in the constructor and never changed; Name() returns it as given, even when it is
    // empty.
    QString m_productName;
};
