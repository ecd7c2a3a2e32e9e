#pragma once
// kandilor-cli's name on its error lines (base/ProgramMessage.h prints them).

#include <iosfwd>
#include <string_view>

#include "base/ProgramMessage.h"

namespace kandilor {

inline constexpr std::string_view kCliProgram = "kandilor-cli";

// "kandilor-cli: <Message>" on one line.
void WriteCliError(std::ostream& Err, std::string_view Message);

} // namespace kandilor
