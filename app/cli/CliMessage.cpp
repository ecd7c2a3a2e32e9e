/*
 * Puts kandilor-cli's own name before an error message through WriteProgramLine.
 */
#include "app/cli/CliMessage.h"

namespace kandilor {

void WriteCliError(std::ostream& Err, std::string_view Message) {
    WriteProgramLine(Err, kCliProgram, Message);
}

} // namespace kandilor
