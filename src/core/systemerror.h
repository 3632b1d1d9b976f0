#pragma once

#include <string>

namespace tessivo {

// Why a system call failed, as a teacher reads it in a message: a short Italian phrase for
// `err` (an errno value), e.g. "manca il permesso di lettura". Errors without a phrase of their
// own say their code: "errore di sistema 121".
std::string systemErrorText(int err);

}  // namespace tessivo
