#pragma once
// The window program: one copy per user, the frame with its menu, the printer probe, the file
// named on the command line (or an empty drawing), and the event loop.

#include <optional>
#include <string>

namespace quillet::shell {

// Returns the program's exit code. A second copy started while one runs hands its file, if any,
// to the first (waiting a few seconds for a first copy that is still starting) and exits: 0 when
// the file was taken or there was none, 1 when no copy confirmed taking it.
int RunApplication(int& argc, char** argv, const std::optional<std::string>& file);

} // namespace quillet::shell
