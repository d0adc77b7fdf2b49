// Every record against its wire layout, from one table; hostile bodies for every record kind; the
// inputs the fuzzer found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "../../fuzz/WireRoundTrip.h"
#include "TestWorld.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "net/WireJson.h"

namespace bg {
namespace {

using Bytes = std::vector<uint8_t>;
using wirejson::Json;

// Spaces are dropped before the digits are paired, so "02 00" and "0200" give the same two bytes
// and a row may be split over several string literals. A single digit left at the end is ignored,
// and text that does not start as a hexadecimal number makes stoi throw.
Bytes Hex(const std::string& text) {
    Bytes bytes;
    std::string digits;
    for (const char c : text)
        if (c != ' ') digits += c;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

// A writer error is reported but does not stop the test, and the bytes written so far are still
// returned. They are copied because the writer ends with this function.
template <typename T>
Bytes Encode(const T& msg) {
    MessageWriter w;
    msg.Serialize(w);
    EXPECT_TRUE(w.ok()) << w.error();
    return {w.bytes().begin(), w.bytes().end()};
}

// The state of the reader is deliberately not checked here: a body that ends early is a legal
// input, and tests look at what the record then holds.
template <typename T>
T Decode(const Bytes& body) {
    T msg;
    MessageReader r(body);
    msg.Deserialize(r);
    return msg;
}

// One row per record kind: a value in its JSON form and its body as the protocol lays it out.
// Text "ab" is 02 00 61 62; 1.0f 00 00 80 3f, 2.0f 00 00 00 40, 0.5f 00 00 00 3f; packed 300 is f1 3c.
struct WireRow {
    // Must equal the name ForEachMsgRecord gives the kind, since WithRecord finds the type by this
    // text.
    std::string record;
    // Keys follow the field names of the record letter by letter, including spellings such as
    // "dierction". Enumerations are written as numbers.
    std::string json;
    // The expected body, in the form Hex reads. It is written out by hand so that it does not
    // depend on the writer it checks.
    std::string hex;
};

// Built once, on first use. Enumerations take four bytes, low byte first, so role type 60 is 3c 00
// 00 00, while packed integers are as short as their value allows: 35 is 23, 300 is f1 3c, 2288 is
// f9 00 00 and -1 is fb ff ff ff ff. Arrays start with a two-byte count. Rows are found by name,
// so their order is free.
const std::vector<WireRow>& WireTable() {
    static const std::vector<WireRow> rows = {
        {"MsgNone", R"({})", ""},
        {"MsgPlayerInfo", R"({"guid":"ab","userName":"c"})", "02 00 61 62 01 00 63"},
        {"MsgRoleGuid", R"({"guid":"ab"})", "02 00 61 62"},
        {"MsgStartGame", R"({"bStageMap":true,"nStage":35,"customMap":"c","gameMode":2})",
         "01 23 01 00 63 02 00 00 00"},
        {"MsgCreatePlayer", R"({"guid":"ab","posGrid":[1,2],"roleType":60,"items":[20,29]})",
         "02 00 61 62 00 00 80 3f 00 00 00 40 3c 00 00 00 02 00 14 00 00 00 1d 00 00 00"},
        {"MsgCreateEnemy", R"({"guid":"ab","roleType":50,"posGrid":[1,2]})",
         "02 00 61 62 32 00 00 00 00 00 80 3f 00 00 00 40"},
        {"MsgRoleData", R"({"guidRole":"ab","nData1":1,"nData2":2,"nData3":0.5})",
         "02 00 61 62 00 00 80 3f 00 00 00 40 00 00 00 3f"},
        {"MsgCustomMapSize", R"({"size":[1,2],"groundType":4})", "00 00 80 3f 00 00 00 40 04 00 00 00"},
        {"MsgCustomMapItem", R"({"posGrid":[1,2],"itemType":10})", "00 00 80 3f 00 00 00 40 0a 00 00 00"},
        {"MsgTeamInfo", R"({"guid":"ab","team":2,"roleType":50,"color":4})",
         "02 00 61 62 02 00 00 00 32 00 00 00 04 00 00 00"},
        {"MsgAddComputerBomber", R"({"team":3,"level":2})", "03 00 00 00 02"},
        {"MsgMatchSecret", R"({"guid":"ab","secret":"c"})", "02 00 61 62 01 00 63"},
        {"MsgReconnectAnswer", R"({"guid":"ab","accepted":true})", "02 00 61 62 01"},
        {"MsgMatchMap", R"({"size":[1,2],"groundType":4,"cells":[[1,2]],"items":[10]})",
         "00 00 80 3f 00 00 00 40 04 00 00 00 01 00 00 00 80 3f 00 00 00 40 01 00 0a 00 00 00"},
        {"MsgMatchRoles",
         R"({"roles":[{"guid":"ab","roleType":50,"posGrid":[1,2]}],"data":[{"guidRole":"ab","nData1":1,"nData2":2,"nData3":0.5}]})",
         "01 00 02 00 61 62 32 00 00 00 00 00 80 3f 00 00 00 40 01 00 02 00 61 62 00 00 80 3f 00 00 00 40 00 "
         "00 00 3f"},
        {"MsgGameInfo", R"({"gameMode":1})", "01 00 00 00"},
        {"MsgMapExtraInfo", R"({"mapTime":2})", "00 00 00 40"},
        {"MsgChangeRole", R"({"guidRole":"ab","roleType":60})", "02 00 61 62 3c 00 00 00"},
        {"MsgCtrlDialog", R"({"dialogName":"c","isOpen":true})", "01 00 63 01"},
        {"MsgRoleMove", R"({"guid":"ab","posWorld":[1,0,2],"dierction":3})",
         "02 00 61 62 00 00 80 3f 00 00 00 00 00 00 00 40 03 00 00 00"},
        {"MsgPlayerMove", R"({"guid":"ab","posWorld":[1,0,2],"dierction":[0.5,-1]})",
         "02 00 61 62 00 00 80 3f 00 00 00 00 00 00 00 40 00 00 00 3f 00 00 80 bf"},
        {"MsgSetBomb", R"({"guidOwner":"ab","posGrid":[1,2],"guidBomb":"c"})",
         "02 00 61 62 00 00 80 3f 00 00 00 40 01 00 63"},
        {"MsgGainMapItem", R"({"guidRole":"ab","posGrid":[1,2],"itemType":22})",
         "02 00 61 62 00 00 80 3f 00 00 00 40 16 00 00 00"},
        {"MsgMapItemInfo", R"({"posGrid":[1,2],"itemType":11})", "00 00 80 3f 00 00 00 40 0b 00 00 00"},
        {"MsgSpeedChange", R"({"guidRole":"ab","speed":3})", "02 00 61 62 00 00 40 40"},
        {"MsgFaceToPos", R"({"guidRole":"ab","posGrid":[1,2]})", "02 00 61 62 00 00 80 3f 00 00 00 40"},
        {"MsgThrow3Bomb", R"({"guidRole":"ab","guidBombs":["c","d"],"posGrids":[[1,2],[0.5,3]]})",
         "02 00 61 62 02 00 01 00 63 01 00 64 02 00 00 00 80 3f 00 00 00 40 00 00 00 3f 00 00 40 40"},
        {"MsgRotate", R"({"guidRole":"ab","direction":4})", "02 00 61 62 04 00 00 00"},
        {"MsgUpdateScore", R"({"guidRole":"ab","nScore":300,"nKillAmount":-1})",
         "02 00 61 62 f1 3c fb ff ff ff ff"},
        {"MsgUpdateLife", R"({"guidRole":"ab","nLife":3})", "02 00 61 62 03"},
        {"MsgGameOver", R"({"overType":1,"guids":["c"],"scores":[5,300],"kills":[2288]})",
         "01 00 00 00 01 00 01 00 63 02 00 05 f1 3c 01 00 f9 00 00"},
        {"MsgFindPath", R"({"guidRole":"ab","listNode":[{"X":1,"Y":241},{"X":-1,"Y":0}]})",
         "02 00 61 62 02 00 01 f1 01 fb ff ff ff ff 00"},
        {"MsgPause", R"({"pauseType":2,"bShowInterstitial":true})", "02 00 00 00 01"},
        {"MsgContineGame", R"({"playTime":60})", "3c"},
        {"MsgGainRewardItem", R"({"guidRole":"ab","items":[29]})", "02 00 61 62 01 00 1d 00 00 00"},
        {"MsgUpdateLeftTime", R"({"leftTime":0.5})", "00 00 00 3f"},
        {"MsgMachineExtendExplode", R"({"guid":"ab","team":5,"dir":2,"explodeLen":300,"guidAttacker":"c"})",
         "02 00 61 62 05 00 00 00 02 f1 3c 01 00 63"},
    };
    return rows;
}

// Runs fn.template operator()<T>() for the record kind named `record`.
template <typename Fn>
bool WithRecord(const std::string& record, Fn&& fn) {
    // The walk goes over all kinds and does not stop at a match. fn receives a tag object and
    // takes the record type from decltype(kind)::type. A name that matches no kind returns false,
    // which lets the caller tell a misspelled row from a passing one.
    bool found = false;
    ForEachMsgRecord([&](auto kind, std::string_view name) {
        if (name == record) {
            found = true;
            fn(kind);
        }
    });
    return found;
}

// Comparing the two sets catches a kind without a row as well as a row without a kind.
TEST(MsgRecordsTest, EveryRecordKindHasARowOfTheWireTable) {
    std::set<std::string> kinds, rows;
    ForEachMsgRecord([&](auto, std::string_view name) { kinds.insert(std::string(name)); });
    for (const auto& row : WireTable())
        rows.insert(row.record);
    EXPECT_EQ(rows, kinds);
    // The fixed number guards the list itself: if a record and its row disappeared together, the
    // sets would still be equal.
    EXPECT_EQ(kinds.size(), 37u);
}

// The table is the judge of both directions: JSON to record to bytes, and bytes to record to JSON.
TEST(MsgRecordsTest, EveryRecordWritesItsLayoutAndReadsBack) {
    for (const auto& row : WireTable()) {
        SCOPED_TRACE(row.record);
        // A row whose name matches no kind fails here, where otherwise its checks would be skipped
        // without notice.
        ASSERT_TRUE(WithRecord(row.record, [&](auto kind) {
            using T = typename decltype(kind)::type;
            T msg;
            std::string error;
            // This assertion leaves just the lambda, so a row that cannot be read from JSON does
            // not keep the later rows from being tested.
            ASSERT_TRUE(wirejson::FromJson(Json::parse(row.json), msg, row.record, error)) << error;
            EXPECT_EQ(Encode(msg), Hex(row.hex));
            // Reads the bytes of the table and not those just encoded; otherwise the same mistake
            // in writing and reading would cancel out.
            const T back = Decode<T>(Hex(row.hex));
            // Comparing as JSON covers the fields without needing a comparison operator on the
            // records.
            EXPECT_EQ(wirejson::ToJson(back), Json::parse(row.json));
        }));
    }
}

// Cut anywhere, filled with ones, or claiming 65535 elements: every record still reads, and what
// it read writes and reads back the same.
TEST(MsgRecordsTest, HostileBodiesReadWithoutHarmAsEveryRecordKind) {
    // The fixed bodies are an empty one, 64 bytes of ones, a bare count of 65535 with nothing
    // behind it, and seven zeros, a length that ends inside a four-byte field.
    std::vector<Bytes> bodies = {{}, Bytes(64, 0xFF), {0xFF, 0xFF}, Bytes(7, 0x00)};
    for (const auto& row : WireTable()) {
        const Bytes full = Hex(row.hex);
        // Takes each true beginning of the body, from no bytes up to one byte short. A body of 4
        // bytes adds the lengths 0, 1, 2 and 3.
        for (size_t n = 0; n < full.size(); ++n)
            bodies.emplace_back(full.begin(), full.begin() + static_cast<long>(n));
    }
    // A body cut from one record is tried on the other kinds too, where its bytes fall on fields
    // of different types.
    for (const auto& body : bodies)
        EXPECT_EQ(FirstWireRoundTripFailure(body), "") << body.size() << " bytes";
}

// Hostile bodies framed as packets of every identifier, each read as the records the catalogue names
// for it, as the host and the clients would.
TEST(MsgRecordsTest, HostilePacketsOfEveryIdentifierReadWithoutHarm) {
    // Counted so that the test cannot pass by visiting too few identifiers; the total is compared
    // with the table of entries at the end.
    size_t ids = 0;
    ForEachMsgId([&](auto id, std::string_view name) {
        ++ids;
        for (const Bytes& body :
             {Bytes{}, Bytes(64, 0xFF), Bytes{0xFF, 0xFF}, Bytes{0x09, 0x00, 0x00, 0x00}}) {
            // The identifier comes first, low byte before high byte, so 150 becomes 96 00 and the
            // body follows directly.
            Bytes packet = {static_cast<uint8_t>(id.value & 0xFF), static_cast<uint8_t>(id.value >> 8)};
            packet.insert(packet.end(), body.begin(), body.end());
            EXPECT_EQ(FirstWireRoundTripFailure(packet), "") << name << ", " << body.size() << " bytes";
        }
    });
    EXPECT_EQ(ids, MsgDefine::kEntries.size());
}

// Reading past the end is not an error for the receiver: fields that were reached keep their
// values and the others stay empty.
TEST(MsgRecordsTest, ShortBodiesLeaveTheMissingFieldsEmpty) {
    // The host sends StartRoleBehaviour with an empty body; read as MsgRoleGuid it names no role.
    EXPECT_EQ(Decode<MsgRoleGuid>({}).guid, "");

    // GameOver cut inside its scores: the scores present so far, the rest empty.
    const auto over = Decode<MsgGameOver>(Hex("01 00 00 00 01 00 01 00 63 02 00 05"));
    EXPECT_EQ(over.overType, MsgGameOver::OVER_TYPE::LOSE);
    EXPECT_EQ(over.guids, std::vector<std::string>{"c"});
    // The count promises two scores but just one byte, 05, follows, so the array ends up with one
    // element and no invented second one.
    EXPECT_EQ(over.scores, std::vector<int32_t>{5});
    EXPECT_TRUE(over.kills.empty());

    // A count far beyond the body makes only the elements the body can hold.
    const auto path = Decode<MsgFindPath>(Hex("00 00 ff ff 01 02 03 04"));
    // The count says 65535, but four bytes remain and a point here takes two packed bytes, so 01
    // 02 and 03 04 make two points. The claimed count must not decide how much is created.
    EXPECT_EQ(path.listNode.size(), 2u);
    EXPECT_EQ(path.listNode[0], (Point{1, 2}));
}

// A number that is no member of its enumeration reads as the enumeration's zero value, in a field and
// in an array, and is written back as that; each enumeration logs only its first such number.
TEST(MsgRecordsTest, UnknownEnumerationValuesReadAsZeroAndAreLoggedOncePerEnumeration) {
    // These flags last for the whole process, and the hostile bodies of earlier tests may have set
    // them already. Without the reset the number of warnings would depend on which tests ran
    // before.
    wire::unknownEnumReported<TEAM> = false;
    wire::unknownEnumReported<COLOR_TYPE> = false;
    wire::unknownEnumReported<MAP_ITEM> = false;
    wire::unknownEnumReported<GAME_MODE> = false;
    test::LogCapture log;

    const Bytes teamBody = Hex("02 00 61 62 09 00 00 00 32 00 00 00 07 00 00 00");  // team 9, color 7
    // The same body is read three times to show that repeats add no further warning.
    for (int i = 0; i < 3; ++i) {
        const auto team = Decode<MsgTeamInfo>(teamBody);
        EXPECT_EQ(team.team, TEAM::NONE);
        // 32 is the number 50, a known role type, so it passes unchanged between two fields that
        // are reset.
        EXPECT_EQ(team.roleType, ROLE_TYPE::Balloon);
        EXPECT_EQ(team.color, COLOR_TYPE::COLOR_1);
        // The unknown numbers are gone after reading: 09 and 07 are written back as 00, so a
        // relayed record does not carry them on.
        EXPECT_EQ(Encode(team), Hex("02 00 61 62 00 00 00 00 32 00 00 00 00 00 00 00"));
    }
    // Three items follow the count: 1d is 29, a known item, then come -1 and 1f, which is 31. The
    // last two both read as STONE, and the array keeps its length and order.
    const auto gained = Decode<MsgGainRewardItem>(Hex("00 00 03 00 1d 00 00 00 ff ff ff ff 1f 00 00 00"));
    EXPECT_EQ(gained.items,
              (std::vector<MAP_ITEM>{MAP_ITEM::ITEM_ADD_TIME, MAP_ITEM::STONE, MAP_ITEM::STONE}));
    // The body is a false flag, stage 0, an empty map name and then mode 3, which is unknown and
    // becomes STAGE.
    EXPECT_EQ(Decode<MsgStartGame>(Hex("00 00 00 00 03 00 00 00")).gameMode, GAME_MODE::STAGE);
    // 4 is a real member of this enumeration, so it is kept and adds no warning to the count
    // below.
    EXPECT_EQ(Decode<MsgPause>(Hex("04 00 00 00 01")).pauseType, PAUSE_TYPE::WATCH_AD);

    // One warning each for team, color, items and gameMode. 31 was the second unknown item, after
    // -1, so it is not logged.
    EXPECT_EQ(log.Count(LogType::Warning), 4u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "9 in team"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "7 in color"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "-1 in items"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "3 in gameMode"));
    EXPECT_FALSE(log.Contains(LogType::Warning, "31 in items"));
}

TEST(MsgRecordsTest, ProtocolExamples) {
    MsgCreatePlayer player;  // no starting items
    player.guid = "p";
    const Bytes playerBytes = Encode(player);
    // An empty array is still written, as a count of zero in the last two bytes.
    EXPECT_EQ(Bytes(playerBytes.end() - 2, playerBytes.end()), (Bytes{0x00, 0x00}));
    EXPECT_TRUE(Decode<MsgCreatePlayer>(playerBytes).items.empty());

    EXPECT_EQ(Encode(MsgRoleGuid{}), (Bytes{0x00, 0x00}));

    MsgGameOver over;
    over.scores = {5, 300};
    // After the four bytes of overType comes a zero count for guids, then the count 2 with 05 and
    // f1 3c for the scores, and a zero count for kills.
    EXPECT_EQ(Encode(over), Hex("00 00 00 00 00 00 02 00 05 f1 3c 00 00"));

    MsgUpdateLife life;
    // A negative number has to survive packing, which takes five bytes for it where small positive
    // values take one.
    life.nLife = -1;
    EXPECT_EQ(Decode<MsgUpdateLife>(Encode(life)).nLife, -1);
}

TEST(MsgRecordsTest, TextTooLongFailsTheWholeRecord) {
    MsgCtrlDialog msg;
    // 32768 would still fit an unsigned two-byte length, so the writer refuses the text at a lower
    // limit than the field could express.
    msg.dialogName = std::string(32768, 'x');
    MessageWriter w;
    msg.Serialize(w);
    // The failure is a state of the writer and not an exception, so a sender has to ask ok()
    // before using the bytes.
    EXPECT_FALSE(w.ok());
}

TEST(MsgRecordsTest, IdentifiersAreTheProtocolsOwn) {
    // The ranges 100 to 124 and 150 to 177 hold 25 + 28 = 53 numbers. With 53 different values
    // inside them, no number of either range is left unused.
    EXPECT_EQ(MsgDefine::kEntries.size(), 53u);
    std::set<int16_t> values;
    for (const auto& e : MsgDefine::kEntries) {
        values.insert(e.value);
        EXPECT_TRUE((e.value >= 100 && e.value <= 124) || (e.value >= 150 && e.value <= 177)) << e.name;
    }
    // A set drops duplicates, so equal sizes prove that no two entries share a value.
    EXPECT_EQ(values.size(), MsgDefine::kEntries.size());
    EXPECT_EQ(MsgDefine::PlayerInfo, 100);
    EXPECT_EQ(MsgDefine::CtrlDialog, 117);
    EXPECT_EQ(MsgDefine::LoadMapFailed, 118);
    EXPECT_EQ(MsgDefine::RemoveComputerBomber, 120);
    EXPECT_EQ(MsgDefine::RoleMove, 150);
    EXPECT_EQ(MsgDefine::PlayerMove, 177);
    EXPECT_EQ(MsgDefine::Name(MsgDefine::GameOver), "GameOver");
    // 125 lies in the gap between the ranges; an unknown identifier gets an empty name.
    EXPECT_EQ(MsgDefine::Name(125), "");
    EXPECT_EQ(EnumName(COLOR_TYPE::COLOR_5), "COLOR_5");
    // The names count from one and the values from zero, so COLOR_5 is 4 on the wire.
    EXPECT_EQ(static_cast<int32_t>(COLOR_TYPE::COLOR_5), 4);
    EXPECT_EQ(EnumName(MsgGameOver::OVER_TYPE::SHOW_SCORE), "SHOW_SCORE");
}

// Inputs the fuzzer once found, kept so that they keep passing.
TEST(MsgRecordsTest, FuzzerFindingsStayFixed) {
    const std::filesystem::path folder = std::filesystem::path(BLASTGRID_TEST_DATA) / "net" / "fuzz";
    // Guards against an empty folder, over which the loop would pass without checking a single
    // input.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Binary mode keeps the bytes as stored; text mode may translate line ends on some
        // platforms and change the input.
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(FirstWireRoundTripFailure(bytes), "") << entry.path();
        ++files;
    }
    EXPECT_GT(files, 0u);
}

}  // namespace
}  // namespace bg
