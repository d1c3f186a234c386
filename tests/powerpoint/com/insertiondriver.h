#pragma once

#include "powerpoint/com/comserver.h"

#include <string>
#include <vector>

enum class Placement
{
    AllInFirstSlide,
    OnePerSlide,
    XPerSlide
};

// Drives the COM core with the insertion engine's sequence of calls: create,
// Presentations.add, Visible, then per placement Slides.Add / Slide.Select /
// AddPicture / Shape.Select, cascading 20 points right and 10 down on shared
// slides. Each failed step is reported and the run goes on, as the engine's
// step guard does; a lost server ends the run. Gives the reports, "; "
// between them, as "step: description", with " (lost)" for a lost server.
std::wstring insertPictures(const ComServer& server,
                            Placement placement,
                            const std::vector<std::wstring>& files,
                            int groupSize = 1);
