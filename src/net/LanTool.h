#pragma once
// `blastgrid-tool lan`: list the rooms announced on the local network, or announce one without a
// host behind it, as scripts and other listeners need.
#include <string>
#include <vector>

namespace bg {

// `list [--seconds S]` or `announce --name N --port P [--seconds S]`, both with [--lan-broadcast ADDR];
// 0 when done, 1 when the network cannot be used, 2 on invalid arguments.
int RunLanCommand(const std::vector<std::string>& args);

}  // namespace bg
