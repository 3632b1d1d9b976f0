#pragma once

#include <QByteArray>
#include <QString>
#include <QTimeZone>
#include <vector>

#include "results/playedgame.h"

namespace tessivo {

// The words asked in `games` as a table that Italian spreadsheets open as it is: UTF-8 with a
// byte-order mark, ';' between fields, CR LF after each row, a heading row, then one row per word
// asked. A field holding ';', '"', CR or LF is quoted ('"' doubled); a text field starting with
// = + - @, a tab or a CR is prefixed with an apostrophe, so that no word of a list is taken for a
// formula. Times are written in `zone`, seconds with a decimal comma.
QByteArray resultsTable(const std::vector<PlayedGame>& games,
                        const QTimeZone& zone = QTimeZone::systemTimeZone());

// `text` as a field of resultsTable (without its separator).
QString tableField(const QString& text);

}  // namespace tessivo
