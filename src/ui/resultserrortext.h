#pragma once

#include <QString>

#include "results/resultserror.h"

namespace tessivo {

// What the player and the teacher read when a pupil's results cannot be kept: one Italian
// sentence that names the pupil and says why, naming the folder or file concerned, without a
// final full stop (the box adds it).
QString resultsErrorText(const ResultsError& error);

// What the teacher reads when the class's pupils file cannot be read.
QString pupilsFileErrorText(const ResultsError& error);

}  // namespace tessivo
