#pragma once

#include <QString>
#include <QStringList>

#include "lists/listerror.h"

namespace tessivo {

// What a teacher reads when a list or the list folders cannot be had: one Italian sentence
// that names the list and its file (or the folders) and says what is wrong, without a final
// full stop (the error box adds it).
QString listErrorText(const ListError& error);

// The sentences, with their full stops, about lists to play first that are not there: given
// for this run (`given`), or kept in play, and therefore no longer.
QString goneListsText(const QStringList& paths, bool given);

}  // namespace tessivo
