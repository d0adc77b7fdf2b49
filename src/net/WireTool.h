#pragma once
// The "wire" sub-commands of blastgrid-tool: a record's body from its JSON form and back, and the
// list of message identifiers.
#include <iosfwd>
#include <string>
#include <vector>

namespace bg {

// `wire encode RECORD JSON` prints the body as lowercase hexadecimal bytes separated by single spaces
// (nothing for an empty body); `wire decode RECORD HEX` prints the record as one JSON object;
// `wire ids` lists the message identifiers. 0 on success, 2 for invalid arguments.
int RunWireTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The same on stdout and stderr.
int RunWireCommand(const std::vector<std::string>& args);

}  // namespace bg
