#pragma once

#include <stdexcept>
#include <string>

namespace tessivo {

// An error that ends the operation under way and is shown to the player in the error box.
// The message is UTF-8 text without a final full stop; the error box adds it.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tessivo
