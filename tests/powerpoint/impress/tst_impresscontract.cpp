#include "impressprobe.h"
#include "insertioncontract.h"
#include "officefixture.h"

#include <QGuiApplication>
#include <QTest>

// The insertion cases of every backend, run by the engine against one headless
// office for the whole program.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    OfficeFixture office;
    QString why;
    if (!office.start(&why)) {
        qCritical("The office did not start: %s", qPrintable(why));
        return 1;
    }
    InsertionContract contract(
      [&office] { return std::make_unique<ImpressServer>(office.options()); },
      [](Automation::Server& server) -> std::unique_ptr<PresentationProbe> {
          return std::make_unique<ImpressProbe>(static_cast<ImpressServer&>(server));
      });
    const int result = QTest::qExec(&contract, argc, argv);
    office.end();
    return result;
}
