#pragma once

#include <QStringList>

#include <functional>

class FileSystem;

namespace Automation {
class Server;
}

// The insertion engine's whole run on `photos`, one per slide with the fit
// on (and "Reduce photos to 220 ppi" with `reduce`), against an office that
// runs already: ms per picture. `justBefore` runs right before the clock
// starts. A run that reports more than "Done." says so on stderr.
double RunEngineOnePerSlide(Automation::Server& server,
                            FileSystem& fileSystem,
                            const QStringList& photos,
                            bool reduce = false,
                            const std::function<void()>& justBefore = {});
