/*
 * Runs the wire tool inside the test process and compares its exit code, standard output and error
 * text with fixed expectations. The first test is a table: each row's arguments go through
 * RunWireTool with two string streams, and the loop below the table checks the three results. Rows
 * that should work expect code 0, and the rejected ones expect code 2 with nothing on standard
 * output. The second test pins the listing of message names and numbers by its start, one inner
 * stretch, its end and its line count. Rows share no state, so they can be added in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "net/WireTool.h"

namespace bg {
namespace {

// One run of the tool. The error text is matched as a fragment, so a row names only the telling
// part of a message. An empty fragment is found in any text, which leaves the code and the output
// to decide such a row.
struct ToolCase {
    std::vector<std::string> args;
    int exitCode;
    std::string out;  // exactly
    std::string err;  // contained
};

TEST(WireToolTest, EncodeDecodeAndErrors) {
    // The byte strings pin the wire layout. In the first row four zero bytes are overType, 00 00
    // is the empty guids list, 02 00 counts two scores, 05 is the first, f1 3c is 300 (240 + 0x3c)
    // and the last 00 00 is the empty kills list. Decoding accepts hex grouped freely or split
    // over arguments, and input that ends early leaves the remaining fields at zero or empty. A
    // NaN float prints as null, and each invalid UTF-8 byte becomes a replacement character.
    const std::vector<ToolCase> cases = {
        {{"encode", "MsgGameOver", R"({"scores":[5,300]})"},
         0,
         "00 00 00 00 00 00 02 00 05 f1 3c 00 00\n",
         ""},
        {{"encode", "MsgNone", "{}"}, 0, "", ""},
        {{"encode", "MsgFindPath", R"({"listNode":[{"X":-1,"Y":2}]})"},
         0,
         "00 00 01 00 fb ff ff ff ff 02\n",
         ""},
        {{"decode", "MsgGameOver", "00000000 0000 0200 05f13c 0000"},
         0,
         R"({"overType":0,"guids":[],"scores":[5,300],"kills":[]})"
         "\n",
         ""},
        {{"decode", "MsgRoleMove", "01", "00", "41"},
         0,
         R"({"guid":"A","posWorld":[0.0,0.0,0.0],"dierction":0})"
         "\n",
         ""},
        {{"decode", "MsgRoleData", "00 00 cd cc cc 3d 00 00 c0 7f"},
         0,
         R"({"guidRole":"","nData1":0.1,"nData2":null,"nData3":0.0})"
         "\n",
         ""},
        {{"decode", "MsgRoleGuid", "02 00 ff fe"}, 0, "{\"guid\":\"\xEF\xBF\xBD\xEF\xBF\xBD\"}\n", ""},
        {{"decode", "MsgRoleGuid", ""}, 0, "{\"guid\":\"\"}\n", ""},
        {{"encode", "UpdateTeamInfo", R"({"team":2})"}, 0, "00 00 02 00 00 00 00 00 00 00 00 00 00 00\n", ""},
        {{"decode", "StartRoleBehaviour", ""}, 0, "{\"guid\":\"\"}\n", ""},
        {{"encode", "GameInfo", "{}"},
         2,
         "",
         "GameInfo carries MsgNone to the host and MsgGameInfo to clients"},
        {{}, 2, "", "missing sub-command"},
        {{"frobnicate"}, 2, "", "unknown sub-command"},
        {{"encode"}, 2, "", "needs a RECORD"},
        {{"encode", "MsgNothing", "{}"}, 2, "", "no record named \"MsgNothing\""},
        {{"encode", "MsgRoleGuid"}, 2, "", "one JSON argument"},
        {{"encode", "MsgRoleGuid", "{"}, 2, "", "not valid JSON"},
        {{"encode", "MsgRoleGuid", "[]"}, 2, "", "MsgRoleGuid: expected an object"},
        {{"encode", "MsgRoleGuid", R"({"guid":"a","extra":1})"}, 2, "", "no field \"extra\""},
        {{"encode", "MsgRoleGuid", R"({"guid":5})"}, 2, "", "MsgRoleGuid.guid: expected a text"},
        {{"encode", "MsgUpdateLife", R"({"nLife":2147483648})"}, 2, "", "32-bit range"},
        {{"encode", "MsgUpdateLife", R"({"nLife":1.5})"}, 2, "", "whole number"},
        {{"encode", "MsgSpeedChange", R"({"speed":1e300})"}, 2, "", "single-precision"},
        {{"encode", "MsgFaceToPos", R"({"posGrid":[1]})"}, 2, "", "array of 2 numbers"},
        {{"encode", "MsgGameOver", R"({"scores":[1,"x"]})"}, 2, "", "MsgGameOver.scores[1]"},
        {{"encode", "MsgFindPath", R"({"listNode":[{"Z":1}]})"}, 2, "", "listNode[0]: no field \"Z\""},
        {{"encode", "MsgRoleGuid", R"({"guid":")" + std::string(32768, 'x') + R"("})"}, 2, "", "32768"},
        {{"decode", "MsgRoleGuid", "0"}, 2, "", "pairs of hexadecimal digits"},
        {{"decode", "MsgRoleGuid", "zz"}, 2, "", "pairs of hexadecimal digits"},
        {{"ids", "extra"}, 2, "", "takes no arguments"},
    };
    for (const auto& c : cases) {
        // New streams for each row keep one run's output out of the next comparison.
        std::ostringstream out, err;
        const int code = RunWireTool(c.args, out, err);
        // Labels a failure with the sub-command and record name; the size checks matter because
        // some rows have no arguments or just one.
        const std::string what =
            c.args.empty() ? "(none)" : c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : "");
        EXPECT_EQ(code, c.exitCode) << what;
        EXPECT_EQ(out.str(), c.out) << what;
        EXPECT_NE(err.str().find(c.err), std::string::npos) << what << ": " << err.str();
    }
}

TEST(WireToolTest, IdsListEveryNameAndValue) {
    std::ostringstream out, err;
    EXPECT_EQ(RunWireTool({"ids"}, out, err), 0);
    const std::string text = out.str();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(text.rfind("PlayerInfo 100\n", 0), 0u);
    // The leading newline ties the match to the start of a line, and the unbroken run also fixes
    // the order, including the jump from 124 to 150.
    EXPECT_NE(text.find("\nCtrlDialog 117\nLoadMapFailed 118\nAddComputerBomber 119\nRemoveComputerBomber "
                        "120\nMatchSecret 121\nReconnect 122\nMatchMap 123\nMatchRoles 124\nRoleMove 150\n"),
              std::string::npos);
    // 15 is the length of the expected last line with its newline.
    EXPECT_EQ(text.substr(text.size() - 15), "PlayerMove 177\n");
    // One newline per entry, so a message added to the listing has to raise this number.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 53);
}

}  // namespace
}  // namespace bg
