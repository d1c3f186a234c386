#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "powerpoint/insertionhost.h"
#include "presentationprobe.h"

namespace Automation {
class Server;
}

// The insertion cases every backend must pass: the engine runs against a
// server from the factory, and the probe reads the presentation back. The
// fake runs it in tests/powerpoint; the office backends run it against the
// real application. Each case takes a new server and ends with it; the
// pictures are measured with QImageReader, so a QGuiApplication must exist.
//
//     QGuiApplication app(argc, argv);
//     InsertionContract contract(makeServer, makeProbe);
//     return QTest::qExec(&contract, argc, argv);
class InsertionContract : public QObject
{
    Q_OBJECT

public:
    using ServerFactory = std::function<std::unique_ptr<Automation::Server>()>;
    // The probe of the presentation the last run on that server made.
    using ProbeFactory = std::function<std::unique_ptr<PresentationProbe>(Automation::Server&)>;

    // Positions and sizes may differ this much (1/100 mm) from the computed
    // ones: applications round to whole units, some through units of their own.
    static constexpr int Tolerance = 2;

    // One run of the engine and what it must leave behind.
    struct Case;

    InsertionContract(ServerFactory makeServer, ProbeFactory makeProbe, QObject* parent = nullptr);

private Q_SLOTS:
    void initTestCase();
    void placements_data();
    void placements();
    void slidesInListOrder_data();
    void slidesInListOrder();
    void unreadablePictures_data();
    void unreadablePictures();
    void fittedToSlide_data();
    void fittedToSlide();
    void captions_data();
    void captions();
    void deckSettings_data();
    void deckSettings();

private:
    void runAndCheck(const Case& c);
    // Runs the engine over the pictures (file names in the fixture folder),
    // then checks that every picture, and its caption, lies where the rules
    // place it.
    void runAndCheckPlaced(const QStringList& pictures,
                           PlacementMode mode,
                           const QString& xAnswer,
                           bool fit,
                           bool captions);
    QString picturePath(const QString& token) const;

    ServerFactory m_makeServer;
    ProbeFactory m_makeProbe;
    QTemporaryDir m_folder;
};
