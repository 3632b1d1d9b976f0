#pragma once

#include <QString>
#include <vector>

#include "results/resultserror.h"

namespace tessivo {

// What the player and the teacher read when a pupil's results cannot be kept: one Italian
// sentence that names the pupil and says why, naming the folder or file concerned, without a
// final full stop (the box adds it).
QString resultsNotKeptText(const ResultsError& error);

// What the teacher reads when the class's pupils file cannot be read.
QString pupilsFileErrorText(const ResultsError& error);

// What a teacher reads when the pupils' results cannot be read, exported or deleted: one Italian
// sentence that names the file (and the pupil, where one is meant) and says what is wrong,
// without a final full stop (the error box adds it).
QString resultsErrorText(const ResultsError& error);

// The one sentence, with its full stop, that names the result files of the folder that could
// not be read and why; empty when there are none.
QString unreadableFilesText(const std::vector<ResultsError>& unreadable);

}  // namespace tessivo
