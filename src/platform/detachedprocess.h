#pragma once

#include <QByteArray>
#include <QList>
#include <functional>

namespace tessivo {

// Starts `program` (looked for on the PATH) with `arguments`, its input from /dev/null, and
// returns at once. The program is nobody's to end: it runs on when this one quits. While this
// program runs, `finished` is called on this thread, later, with whether the program started
// and exited with status 0.
void startDetached(const QByteArray& program, const QList<QByteArray>& arguments,
                   std::function<void(bool succeeded)> finished);

}  // namespace tessivo
