#pragma once

#include "platform/filesystem.h"
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>

class InsertionHost;
struct CaptionedPlace;
struct PictureHeader;
class StepGuard;

namespace Automation {
class Application;
class Server;
class Slide;
} // namespace Automation

// What the progress bar shows beside "Processing: …" while picture `index`
// of `count` goes in, `elapsedMs` after the first began: the count, and from
// the third picture on an estimate of the time left at the pace so far.
QString ProgressDetail(int index, int count, qint64 elapsedMs);

// "Start Inserting Images": puts every picture of the Picture list, in list
// order and at its own size, onto new blank slides of a new presentation, in
// the placement the host's option buttons choose. Lives as long as the main
// window, which owns the InsertRunning flag through it.
//
// Every step is guarded: a failure is reported with its step number and the
// run goes on. Two things end a run early instead: Cancel in the X prompt, and
// losing the application (it cannot be started, it died, froze or closed the
// presentation); the latter is reported once and no "Done." follows.
class InsertionEngine
{
public:
    static constexpr float CascadeRight = 20.0f; // points
    static constexpr float CascadeDown = 10.0f;  // points

    // The file system answers whether the user may read each picture before
    // the application is asked to insert it.
    InsertionEngine(Automation::Server& server, InsertionHost& host, FileSystem& fileSystem);
    ~InsertionEngine();

    InsertionEngine(const InsertionEngine&) = delete;
    InsertionEngine& operator=(const InsertionEngine&) = delete;

    // The click handler. Returns at once when a run is already under way.
    void PushButton2_Click();

    bool InsertRunning() const { return m_insertRunning; }

    // The program is ending: a run under way releases the application now,
    // so the presentation's views follow again and the connection closes,
    // and stops at its next step without further reports or "Done.".
    void endRun();

private:
    struct Run;

    void insertAll(Run& run);
    // The "Slide show and captions" options that apply to the whole
    // presentation, before its first picture: slide size, loop, pairs.
    void prepareDeck(Run& run);
    // With pairs, where the picture at list position listIndex (0-based)
    // goes: 0 or 1 in its pair, -1 alone.
    int pairSlot(const Run& run, int listIndex) const;
    void allInFirstSlide(Run& run);
    void onePerSlide(Run& run);
    void xPerSlide(Run& run);
    // One picture's common steps: busy pointer, path (into the run), progress,
    // event pump.
    void preparePicture(Run& run, int index, int firstStep);
    void addSlide(Run& run, int step);
    void selectSlide(Run& run, int step);
    void insertPicture(Run& run, int step, const QString& path);
    void restoreIdle(Run& run);
    // Where a picture goes with the fit: centred on its slide, or in its cell
    // (its place in its group) of the run's grid, or one per slide with
    // pairs, in its half (inGroup is then its list position, 0-based); with
    // captions, above its caption there (without, the caption is empty).
    CaptionedPlace fittedPlace(Run& run, const PictureHeader& header, int inGroup);
    // Starts reducing the photos that come next.
    void prepareNextPhotos(Run& run);
    // The presentation's slide size, read once per run.
    QSizeF slideSize(Run& run);
    // The own sizes of the run's first group of pictures (unknown: empty).
    QList<QSizeF> groupSizes(Run& run);

    Automation::Server& m_server;
    InsertionHost& m_host;
    FileSystem& m_fileSystem;
    bool m_insertRunning = false;
    Run* m_run = nullptr; // the run under way
};
