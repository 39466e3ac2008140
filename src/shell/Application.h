#pragma once
// The window program: one copy per user, the frame with its menu, the printer probe, the file
// named on the command line (or an empty drawing), and the event loop.

#include <optional>
#include <string>

namespace quillet::shell {

// Returns the program's exit code; a second copy started while one runs exits at once with 0.
int RunApplication(int& argc, char** argv, const std::optional<std::string>& file);

} // namespace quillet::shell
