/*
 * Runs the shared InsertionContract test object over a fresh FakeServer, probing the presentations
 * through a FakeProbe that reads that same fake.
 */
#include <QGuiApplication>
#include <QTest>

#include "fakeprobe.h"
#include "fakeserver.h"
#include "insertioncontract.h"

// The insertion contract against the recording fake.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    InsertionContract contract(
      [] { return std::make_unique<FakeServer>(); },
      [](Automation::Server& server) -> std::unique_ptr<PresentationProbe> {
          return std::make_unique<FakeProbe>(static_cast<FakeServer&>(server));
      });
    return QTest::qExec(&contract, argc, argv);
}
