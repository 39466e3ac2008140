#pragma once
// The window program: one copy per user, the frame with its menu, the printer probe, the file
// named on the command line, in order (or an empty drawing), and the event loop.

#include <string>
#include <vector>

namespace quillet::shell {

// Returns the program's exit code. A second copy started while one runs hands its files, if any,
// to the first, which opens them in order (waiting a few seconds for a first copy that is still
// starting) and exits: 0 when the files were taken or there were none, 1 when the first copy did
// not confirm taking them all.
int RunApplication(int& argc, char** argv, const std::vector<std::string>& files);

} // namespace quillet::shell
