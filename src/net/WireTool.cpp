/*
 * Turns command-line arguments into message bodies and back. RunWireTool checks the sub-command
 * and its arguments, FindCodec binds the record name to a pair of functions for that record's
 * type, and Encode or Decode runs one of them between text and bytes. Failures come back as an
 * empty optional, some with an error text, and end in UsageError. A result is written to `out`
 * only once the whole conversion has succeeded, so a failed call leaves no partial output there.
 */
#include "net/WireTool.h"

#include <cctype>
#include <cstdint>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "net/MsgDefine.h"
#include "net/WireJson.h"

namespace bg {
namespace {

constexpr const char* kUsage =
    "usage: blastgrid-tool wire encode RECORD JSON\n"
    "       blastgrid-tool wire decode RECORD HEX\n"
    "       blastgrid-tool wire ids\n"
    "RECORD is a record's class name (MsgGameOver) or a message identifier (GameOver) that carries one\n"
    "record both ways. JSON members are its field names; members left out keep their defaults. HEX is\n"
    "the body's bytes, spaces optional.\n";

// What the tool does with one record kind, bound to that kind.
struct RecordCodec {
    // The record's class name, even when the user gave a message identifier; error texts begin
    // with it.
    std::string name;
    // The body of the record that `json` describes; none with `error` set.
    std::optional<std::vector<uint8_t>> (*encode)(const wirejson::Json& json, const std::string& name,
                                                  std::string& error);
    wirejson::Json (*decode)(std::span<const uint8_t> body);
};

// The record type lives only in this instantiation. Both lambdas capture nothing, so they convert
// to the plain function pointers of RecordCodec; that is why encode gets the name passed in again.
template <typename T>
RecordCodec CodecOf(std::string_view name) {
    return {
        std::string(name),
        [](const wirejson::Json& json, const std::string& recordName,
           std::string& error) -> std::optional<std::vector<uint8_t>> {
            T record;
            // The record name is the root of the error path: the JSON `[1]` for MsgGameOver fails
            // with "MsgGameOver: expected an object".
            if (!wirejson::FromJson(json, record, recordName, error)) return std::nullopt;
            MessageWriter writer;
            record.Serialize(writer);
            // The writer keeps its error state while Serialize runs, so one check afterwards
            // covers all the fields.
            if (!writer.ok()) {
                error = recordName + ": " + writer.error();
                return std::nullopt;
            }
            return writer.TakeBytes();
        },
        [](std::span<const uint8_t> body) {
            T record;
            MessageReader reader(body);
            record.Deserialize(reader);
            return wirejson::ToJson(record);
        },
    };
}

// The codec of a record named by its class or by a message identifier of the catalogue; none with
// `error` set.
std::optional<RecordCodec> FindCodec(std::string_view name, std::string& error) {
    for (const auto& entry : MsgDefine::kEntries) {
        if (entry.name != name) continue;
        // Identifiers are tried before class names. GameOver leads to a second search for its
        // record's name, which must not be an identifier itself, or the search could call itself
        // again without end.
        if (entry.toHost == entry.toClient) return FindCodec(entry.toHost, error);
        error = fmt::format("{0} carries {1} to the host and {2} to clients: name the record", name,
                            entry.toHost, entry.toClient);
        return std::nullopt;
    }
    std::optional<RecordCodec> found;
    // The visitor runs for record types, not values: `kind` only carries the type for CodecOf. It
    // returns nothing and so cannot stop the walk; `!found` keeps the first match.
    ForEachMsgRecord([&](auto kind, std::string_view kindName) {
        if (!found && kindName == name) found = CodecOf<typename decltype(kind)::type>(kindName);
    });
    if (!found) error = fmt::format("no record named \"{0}\"", name);
    return found;
}

// Spaces are dropped before the digits are paired, so "0a ff", "0aff" and "0 aff" all give the
// bytes 10 and 255. Empty text is a valid, empty body and not a failure.
std::optional<std::vector<uint8_t>> ParseHex(const std::string& text) {
    std::string digits;
    for (const char c : text) {
        // The casts matter: the character functions are undefined for a negative char.
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        digits += c;
    }
    if (digits.size() % 2 != 0) return std::nullopt;
    std::vector<uint8_t> bytes;
    // stoi cannot throw here, as each pair is known to be two hexadecimal digits.
    for (size_t i = 0; i < digits.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Returns the exit code itself, so that callers can report and leave in one statement.
int UsageError(std::ostream& err, const std::string& what) {
    err << "blastgrid-tool wire: " << what << "\n" << kUsage;
    return 2;
}

int ListIds(std::ostream& out) {
    for (const auto& entry : MsgDefine::kEntries)
        out << entry.name << ' ' << entry.value << '\n';
    return 0;
}

int Encode(const RecordCodec& codec, const std::string& jsonText, std::ostream& out, std::ostream& err) {
    // With exceptions switched off, a syntax error gives a discarded value instead of a throw.
    const auto json = wirejson::Json::parse(jsonText, nullptr, false);
    if (json.is_discarded()) return UsageError(err, "the JSON argument is not valid JSON");
    std::string error;
    const auto body = codec.encode(json, codec.name, error);
    if (!body) return UsageError(err, error);
    std::string hex;
    for (const uint8_t b : *body) {
        if (!hex.empty()) hex += ' ';
        hex += fmt::format("{:02x}", b);
    }
    if (!hex.empty()) out << hex << '\n';
    return 0;
}

int Decode(const RecordCodec& codec, const std::string& hexText, std::ostream& out, std::ostream& err) {
    const auto body = ParseHex(hexText);
    if (!body) return UsageError(err, "HEX must be pairs of hexadecimal digits");
    // Text fields may hold bytes that are not UTF-8. The replace handler puts a substitute
    // character there, where the default handler would throw. The indent of -1 keeps the object on
    // one line.
    out << codec.decode(*body).dump(-1, ' ', false, wirejson::Json::error_handler_t::replace) << '\n';
    return 0;
}

}  // namespace

int RunWireTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return UsageError(err, "missing sub-command");
    const std::string& command = args[0];
    if (command == "ids") return args.size() == 1 ? ListIds(out) : UsageError(err, "ids takes no arguments");
    if (command != "encode" && command != "decode")
        return UsageError(err, "unknown sub-command \"" + command + "\"");
    if (args.size() < 2) return UsageError(err, command + " needs a RECORD");
    std::string error;
    // Looked up before the remaining arguments are counted, so an unknown record is reported
    // first.
    const auto codec = FindCodec(args[1], error);
    if (!codec) return UsageError(err, error);
    if (command == "encode") {
        if (args.size() != 3) return UsageError(err, "encode takes RECORD and one JSON argument");
        return Encode(*codec, args[2], out, err);
    }
    std::string hex;
    // HEX may be spread over several arguments; ParseHex drops the added spaces. With no HEX at
    // all the text stays empty and an empty body is decoded.
    for (size_t i = 2; i < args.size(); ++i)
        hex += args[i] + ' ';
    return Decode(*codec, hex, out, err);
}

int RunWireCommand(const std::vector<std::string>& args) {
    return RunWireTool(args, std::cout, std::cerr);
}

}  // namespace bg
