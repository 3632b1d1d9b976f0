#pragma once

namespace tessivo {

// Qt's own texts (the file dialog's buttons and labels) in Italian, as the rest of the program
// is, whatever the user's language: Qt's Italian translation, from the folder Qt keeps its
// translations in. Returns whether it was found. Needs the application object; call it once.
bool useItalianQtTexts();

}  // namespace tessivo
