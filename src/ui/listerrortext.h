#pragma once

#include <QString>

#include "lists/listerror.h"

namespace tessivo {

// What a teacher reads when a list or the list folders cannot be had: one Italian sentence
// that names the list and its file (or the folders) and says what is wrong, without a final
// full stop (the error box adds it).
QString listErrorText(const ListError& error);

}  // namespace tessivo
