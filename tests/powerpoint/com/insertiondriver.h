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

// Drives the calls that make a deck ready to show, each a step as above:
// Slides.Count ("count"), the slide size ("size") and the loop ("loop")
// before the first slide, then per file a slide ("slide", "select") that
// advances after `seconds` ("advance") with a solid background of its own
// in `background` ("background"), the picture ("picture") with the file's
// name without folder as its alternative text ("alt"), and that name as a
// caption ("caption") in `textColor` ("color"); Slides.Count again at the
// end. Colours as PowerPoint's RGB. Gives the reports, then " | counted "
// and the counts read, space-separated.
std::wstring buildDeck(const ComServer& server,
                       const std::vector<std::wstring>& files,
                       float width,
                       float height,
                       float seconds,
                       int background,
                       int textColor);
