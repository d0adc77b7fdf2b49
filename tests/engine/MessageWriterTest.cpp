/*
 * Pins the byte layout MessageWriter produces and checks that MessageReader turns those bytes back
 * into the same values. The bytes carry no names or types, so reads must follow the order of the
 * writes. Some tests feed hand-made bytes to the reader alone, for forms the writer cases do not
 * produce and for input that ends too early. Size limits show through the writer's ok() and
 * error().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/net/MessageReader.h"
#include "engine/net/MessageWriter.h"

namespace bg {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes BytesOf(const MessageWriter& w) {
    return {w.bytes().begin(), w.bytes().end()};
}

struct PackedCase {
    uint32_t value;
    Bytes bytes;
};

TEST(MessageWriterTest, PackedValuesTakeTheBytesOfTheirRange) {
    // Neighbouring values sit on both sides of a change of form. 2287 is 240 + 256 * 7 + 255, so
    // F8 (F1 + 7) and FF; 67823 is 2288 + 65535, so F9 and two full bytes. From 67824 on, the
    // first byte announces three or four plain bytes, low byte first.
    const std::vector<PackedCase> cases = {
        {0, {0x00}},
        {240, {0xF0}},
        {241, {0xF1, 0x01}},
        {2287, {0xF8, 0xFF}},
        {2288, {0xF9, 0x00, 0x00}},
        {67823, {0xF9, 0xFF, 0xFF}},
        {67824, {0xFA, 0xF0, 0x08, 0x01}},
        {16777215, {0xFA, 0xFF, 0xFF, 0xFF}},
        {16777216, {0xFB, 0x00, 0x00, 0x00, 0x01}},
        {0xFFFFFFFFu, {0xFB, 0xFF, 0xFF, 0xFF, 0xFF}},  // -1 in a signed field
    };
    for (const auto& c : cases) {
        MessageWriter w;
        w.WritePacked(c.value);
        EXPECT_EQ(BytesOf(w), c.bytes) << c.value;
        MessageReader r(w.bytes());
        EXPECT_EQ(r.ReadPacked(), c.value) << c.value;
        EXPECT_EQ(r.remaining(), 0u) << c.value;
    }
    // A negative number travels as its 32-bit pattern; the cast after reading restores the sign.
    MessageWriter w;
    w.WritePacked(static_cast<uint32_t>(-1));
    MessageReader r(w.bytes());
    EXPECT_EQ(static_cast<int32_t>(r.ReadPacked()), -1);
}

TEST(MessageWriterTest, ReaderAcceptsEveryFirstByteOfThePackedForm) {
    // 241..248 share one form; 251..255 all introduce four bytes.
    const std::vector<PackedCase> cases = {
        {240 + 256 * 7 + 0x10, {0xF8, 0x10}},
        {2288 + 256 * 1 + 2, {0xF9, 0x01, 0x02}},
        {0x030201, {0xFA, 0x01, 0x02, 0x03}},
        {0x04030201, {0xFF, 0x01, 0x02, 0x03, 0x04}},
    };
    // The byte order differs by form: F9 01 02 has its high byte first, FA 01 02 03 its low byte
    // first.
    for (const auto& c : cases) {
        MessageReader r(c.bytes);
        EXPECT_EQ(r.ReadPacked(), c.value);
    }
}

TEST(MessageWriterTest, FixedWidthFieldsAreLittleEndian) {
    MessageWriter w;
    w.WriteInt32(-2);
    w.WriteUInt16(0x1234);
    w.WriteFloat(1.0f);
    w.WriteBool(true);
    w.WriteBool(false);
    w.WriteVector2({1.0f, -2.0f});
    w.WriteVector3({0.0f, 0.5f, 3.0f});
    // 32 bytes in the order of the writes: 4 + 2 + 4 + 1 + 1, then 8 and 12 for the vectors. 1.0f
    // is 0x3F800000, hence 00 00 80 3F.
    const Bytes expected = {0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 0x00, 0x00, 0x80, 0x3F, 0x01,
                            0x00, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x40, 0x40};
    EXPECT_EQ(BytesOf(w), expected);

    MessageReader r(w.bytes());
    EXPECT_EQ(r.ReadInt32(), -2);
    EXPECT_EQ(r.ReadUInt16(), 0x1234);
    EXPECT_EQ(r.ReadFloat(), 1.0f);
    EXPECT_TRUE(r.ReadBool());
    EXPECT_FALSE(r.ReadBool());
    EXPECT_EQ(r.ReadVector2(), Vector2(1.0f, -2.0f));
    EXPECT_EQ(r.ReadVector3(), Vector3(0.0f, 0.5f, 3.0f));
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(MessageWriterTest, FloatsKeepTheirBitsNaNIncluded) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    MessageWriter w;
    w.WriteFloat(nan);
    w.WriteFloat(-0.0f);
    MessageReader r(w.bytes());
    // NaN is unequal to itself and -0.0f equals 0.0f, so a plain comparison would fail on the
    // first and miss a lost sign on the second.
    EXPECT_TRUE(std::isnan(r.ReadFloat()));
    EXPECT_TRUE(std::signbit(r.ReadFloat()));
}

TEST(MessageWriterTest, OnlyOneReadsAsTrue) {
    const Bytes bytes = {0x00, 0x01, 0x02, 0xFF};
    MessageReader r(bytes);
    EXPECT_FALSE(r.ReadBool());
    EXPECT_TRUE(r.ReadBool());
    EXPECT_FALSE(r.ReadBool());
    EXPECT_FALSE(r.ReadBool());
}

TEST(MessageWriterTest, TextsCarryTheirByteCount) {
    MessageWriter w;
    w.WriteString("");
    w.WriteString("h\xC3\xA9");  // UTF-8: the count is in bytes
    // The count takes two bytes, low byte first, and is written for the empty text too.
    EXPECT_EQ(BytesOf(w), (Bytes{0x00, 0x00, 0x03, 0x00, 'h', 0xC3, 0xA9}));
    MessageReader r(w.bytes());
    EXPECT_EQ(r.ReadString(), "");
    EXPECT_EQ(r.ReadString(), "h\xC3\xA9");
}

TEST(MessageWriterTest, TextLimitIsJustBelow32768Bytes) {
    MessageWriter fits;
    fits.WriteString(std::string(32767, 'a'));
    EXPECT_TRUE(fits.ok());
    EXPECT_EQ(fits.bytes().size(), 2u + 32767u);

    MessageWriter tooLong;
    tooLong.WriteString("first");
    tooLong.WriteString(std::string(32768, 'a'));
    tooLong.WriteInt32(7);  // later writes do not clear the failure
    EXPECT_FALSE(tooLong.ok());
    // The error must name the refused length, not just report a failure.
    EXPECT_NE(tooLong.error().find("32768"), std::string::npos);
}

TEST(MessageWriterTest, ArrayCountsStopAt65535) {
    MessageWriter w;
    w.WriteCount(65535);
    EXPECT_TRUE(w.ok());
    w.WriteCount(65536);
    EXPECT_FALSE(w.ok());
}

TEST(MessageWriterTest, ReadingPastTheEndYieldsZeros) {
    const Bytes empty;
    // One reader serves all these reads: running out is no error that stops later ones.
    MessageReader r(empty);
    EXPECT_EQ(r.ReadInt32(), 0);
    EXPECT_EQ(r.ReadPacked(), 0u);
    EXPECT_EQ(r.ReadFloat(), 0.0f);
    EXPECT_FALSE(r.ReadBool());
    EXPECT_EQ(r.ReadString(), "");
    EXPECT_EQ(r.ReadCount(), 0);
    EXPECT_EQ(r.ReadVector3(), Vector3::zero);

    // Cut inside a value: the missing bytes count as zero.
    const Bytes cutInt = {0x01, 0x02};
    MessageReader r2(cutInt);
    EXPECT_EQ(r2.ReadInt32(), 0x0201);
    const Bytes cutPacked = {0xFB, 0x01};
    MessageReader r3(cutPacked);
    // FB announces four bytes but one arrived, so the value is 01 00 00 00, or 1.
    EXPECT_EQ(r3.ReadPacked(), 1u);
}

TEST(MessageWriterTest, CutTextKeepsOnlyTheBytesThatArrived) {
    const Bytes bytes = {0xFF, 0xFF, 'a', 'b', 'c'};  // claims 65535 bytes
    MessageReader r(bytes);
    // The count is cut to the three bytes left, and they are consumed.
    EXPECT_EQ(r.ReadString(), "abc");
    EXPECT_EQ(r.remaining(), 0u);
}

}  // namespace
}  // namespace bg
