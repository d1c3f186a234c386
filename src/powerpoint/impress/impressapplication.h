#pragma once

#include "powerpoint/automation.h"

#include <QString>

#include <chrono>
#include <memory>

class ImpressDocument;
class RevealGuard;
class UnoSession;

// What an ImpressServer shares with the applications it hands out, which may
// outlive it.
struct ImpressServerRecord
{
    // An office told to end because nobody used it; a new connection waits
    // until it is gone.
    qint64 endingOffice = 0;
    // How long a call may wait for the office.
    std::chrono::milliseconds callLimit{ 60000 };
    // How long releasing an application may wait for the office.
    std::chrono::milliseconds releaseLimit{ 2000 };
    // The guard of presentations built hidden; see RevealGuard.
    QString revealProgram;
};

// An office on our pipe, seen as the presentation application.
class ImpressApplication : public Automation::Application
{
public:
    // `pipeName`: where the office listens. `ownOffice`: the office process
    // that the Create call for this application started, or 0; it is ended
    // when it is released unused.
    ImpressApplication(std::shared_ptr<UnoSession> session,
                       std::shared_ptr<ImpressServerRecord> record,
                       QString pipeName,
                       qint64 ownOffice);
    ~ImpressApplication() override;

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
    void ShowResult() override;
    // The office's import ignores the tag; the document turns the picture's
    // shape instead, which cannot mirror it.
    bool TurnsTaggedPicture(int orientation) override;
    void UsePictureHeaders(PictureHeaderCache& headers) override { m_headers = &headers; }

private:
    std::shared_ptr<ImpressDocument> activePresentation();
    // The presentation's end state, once: waiting at most `limit` for the
    // office; the guard learns when nothing is left hidden.
    void finishPresentation(std::chrono::milliseconds limit);
    void endUnusedOffice();

    std::shared_ptr<UnoSession> m_session;
    std::shared_ptr<ImpressServerRecord> m_record;
    QString m_pipeName;
    qint64 m_ownOffice;
    bool m_presentationAdded = false;
    bool m_presentationFinished = false;
    // The run's picture headers, when it shares them.
    PictureHeaderCache* m_headers = nullptr;
    std::shared_ptr<ImpressDocument> m_presentation;
    // Declared last: it learns whether the presentation was shown.
    std::unique_ptr<RevealGuard> m_guard;
};
