// The S-record image loader against real files, hand-made and made by srec_cat.
#include "SrecImage.h"
#include "TempDir.h"
#include "link/TMotorola.h"

#include <gtest/gtest.h>

namespace {

// S3 addresses in these tests are absolute: a data byte below kBase is dropped, and one at kBase +
// TMotorola::kImageSize or above refuses the file.
constexpr qint32 kBase = 0x200200;

// One record with a good checksum: type "S0", "S1" or "S3".
QByteArray Record(const char* type, quint32 address, const QByteArray& data)
{
    // The count byte covers the address, the data and the checksum, but not itself: an S3 record
    // with 16 data bytes counts 4 + 16 + 1 = 21, written 15 in hex.
    const int addressBytes = type[1] == '3' ? 4 : 2;
    QByteArray body;
    body.append(char(addressBytes + data.size() + 1));
    for (int i = addressBytes - 1; i >= 0; --i)
        body.append(char((address >> (8 * i)) & 0xFF));
    body += data;
    // The checksum is the complement of the low byte of the sum over count, address and data. For
    // S1 at 0x0010 with the bytes 1 and 2 the sum is 05 + 00 + 10 + 01 + 02 = 18 in hex, so the
    // checksum is E7.
    unsigned sum = 0;
    for (char c : body)
        sum += quint8(c);
    body.append(char(~sum & 0xFF));
    return QByteArray(type) + body.toHex().toUpper();
}

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

QByteArray Counting(int count, int from = 0)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out.append(char((from + i) & 0xFF));
    return out;
}

class SrecordTest : public ::testing::Test {
protected:
    // Calls within one test share the loader and the file name, so a second call overwrites the
    // file and shows what is left of the load before it.
    bool Load(const QByteArray& text)
    {
        EXPECT_TRUE(dir.Write(QStringLiteral("qz8.mot"), text));
        loader.BaseAddress = kBase;
        return loader.LoadFile(dir.File(QStringLiteral("qz8.mot")));
    }
    TempDir dir;
    TMotorola loader;
};

TEST_F(SrecordTest, HexDigitReadsUpperCaseOnly)
{
    // A character that is no upper-case hex digit gives 0, just as '0' does, so the result alone
    // cannot tell a bad digit.
    const struct {
        char c;
        int value;
    } cases[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'F', 15}, {'a', 0}, {'f', 0}, {'G', 0}, {' ', 0}, {'\r', 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TMotorola::HexDigit(c.c), c.value) << c.c;
}

TEST_F(SrecordTest, LineEndsLoadAlike)
{
    // Two blocks with a gap: the first ends at 0x20032B, the second runs from 0x200400 to
    // 0x20044C. Addresses 0x20032C to 0x2003FF are in no record and must read 0xFF.
    const SrecImage image({{0x200200, 300, 4}, {0x200400, 77, 4}});
    QByteArray first;
    for (const char* end : {"crlf", "cr", "nl"}) {
        ASSERT_TRUE(image.Write(dir, QStringLiteral("qz8.mot"), QString::fromLatin1(end)));
        TMotorola l;
        l.BaseAddress = kBase;
        ASSERT_TRUE(l.LoadFile(dir.File(QStringLiteral("qz8.mot")))) << end;
        EXPECT_EQ(l.MaxAddress(), 0x200400 + 76) << end;
        if (first.isEmpty())
            first = l.Image();
        EXPECT_EQ(l.Image(), first) << end;
    }
    TMotorola l;
    l.BaseAddress = kBase;
    ASSERT_TRUE(l.LoadFile(dir.File(QStringLiteral("qz8.mot"))));
    for (const auto& [address, value] : image.Bytes())
        ASSERT_EQ(int(l.ReadByte(qint32(address))), int(value)) << std::hex << address;
    EXPECT_EQ(int(l.ReadByte(0x200200 + 300)), 0xFF) << "a byte no record sets";
    EXPECT_EQ(int(l.ReadByte(0x2003FF)), 0xFF);
}

TEST_F(SrecordTest, RecordsBelowTheBaseAndS1AtTheirOffset)
{
    // The S3 record starts 16 bytes below the base, so its bytes 0 to 15 are dropped and byte 16
    // lands on kBase. The S1 address 0x110 is an offset into the image, without subtracting the
    // base, and lies beyond the 16 bytes that the S3 record fills.
    ASSERT_TRUE(Load(Record("S3", kBase - 16, Counting(32)) + "\r\n" +
                     Record("S1", 0x0010 + 0x100, Bytes({0xAA, 0xBB})) + "\r\n"));
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(int(loader.ReadByte(kBase + k)), 16 + k);
    EXPECT_EQ(int(loader.ReadByte(kBase + 16)), 0xFF);
    EXPECT_EQ(loader.MaxAddress(), kBase + 15);
    EXPECT_EQ(int(quint8(loader.Image().at(0x110))), 0xAA);
    EXPECT_EQ(int(quint8(loader.Image().at(0x111))), 0xBB);

    ASSERT_TRUE(Load(Record("S1", 0x0010, Bytes({1, 2})) + "\r\n"));
    EXPECT_EQ(int(quint8(loader.Image().at(0x10))), 1);
    EXPECT_EQ(int(quint8(loader.Image().at(0x11))), 2);
    EXPECT_GE(loader.MaxAddress(), 0x11);
}

TEST_F(SrecordTest, OtherRecordsAreSkippedUnchecked)
{
    // The S2, S7 and S9 lines carry wrong checksums: S9030000FF sums to 03 and would need FC. The
    // load must succeed all the same.
    ASSERT_TRUE(Load("S5030001FB\r\nS2080000001122334400\r\nS70500000000FF\r\nS9030000FF\r\nhello\r\n\r\n" +
                     Record("S3", kBase, Bytes({7})) + "\r\n"));
    EXPECT_EQ(loader.MaxAddress(), kBase);
    EXPECT_EQ(int(loader.ReadByte(kBase)), 7);
}

TEST_F(SrecordTest, TheHeaderHoldsTheLastS0)
{
    ASSERT_TRUE(Load(Record("S0", 0, "first") + "\r\n" + Record("S0", 0, "qz8 v2") + "\r\n"));
    EXPECT_EQ(loader.Header(), QStringLiteral("qz8 v2"));
}

TEST_F(SrecordTest, AMissingFileLoadsNothing)
{
    loader.BaseAddress = kBase;
    EXPECT_FALSE(loader.LoadFile(dir.File(QStringLiteral("qz8.mot"))));
    EXPECT_EQ(loader.Error(), TMotorola::LoadError::Missing);
    EXPECT_EQ(loader.MaxAddress(), 0);
}

TEST_F(SrecordTest, ABadRecordRefusesTheFileAndKeepsWhatCameBefore)
{
    const QByteArray good1 = Record("S3", kBase, Counting(16));
    const QByteArray good2 = Record("S3", kBase + 16, Counting(16, 16));
    const QByteArray third = Record("S3", kBase + 32, Counting(16, 32));
    QByteArray badSum = third;
    // Swaps the last checksum digit for another valid one, so the record fails on its sum and not
    // on its characters.
    badSum[badSum.size() - 1] = badSum.back() == '0' ? '1' : '0';
    // The first 12 characters, type, count and address, stay upper case. The data 0x20 to 0x2F
    // holds letters from 2A on, so lower case really changes it.
    QByteArray lowerCase = third.left(12) + third.mid(12).toLower();
    QByteArray notHex = third;
    notHex[20] = 'G';
    QByteArray blank = third;
    blank[20] = ' ';
    const QByteArray countTooBig = "S3" + QByteArray("16") + third.mid(4);  // one more than it carries
    const QByteArray countTooSmall = "S3" + QByteArray("14") + third.mid(4);
    const QByteArray oddLength = third + "0";
    const QByteArray countOnly = "S3";
    // Its first byte fits at the window's last address and the second falls just outside.
    const QByteArray beyond = Record("S3", kBase + TMotorola::kImageSize - 1, Bytes({1, 2}));
    const struct {
        const char* name;
        QByteArray line;
        TMotorola::LoadError error;
    } cases[] = {
        {"bad checksum", badSum, TMotorola::LoadError::Checksum},
        {"lower-case digits", lowerCase, TMotorola::LoadError::NotHex},
        {"a non-hex character", notHex, TMotorola::LoadError::NotHex},
        {"a blank inside", blank, TMotorola::LoadError::NotHex},
        {"count above its length", countTooBig, TMotorola::LoadError::Length},
        {"count below its length", countTooSmall, TMotorola::LoadError::Length},
        {"odd length", oddLength, TMotorola::LoadError::Length},
        {"no count", countOnly, TMotorola::LoadError::Length},
        {"beyond the window", beyond, TMotorola::LoadError::OutsideWindow},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Load(good1 + "\r\n" + good2 + "\r\n" + c.line + "\r\n" + good1 + "\r\n")) << c.name;
        EXPECT_EQ(loader.Error(), c.error) << c.name;
        EXPECT_EQ(loader.ErrorLine(), 3) << c.name;
        EXPECT_EQ(loader.MaxAddress(), kBase + 31) << c.name;
        EXPECT_EQ(int(loader.ReadByte(kBase + 31)), 31) << c.name;
        EXPECT_EQ(int(loader.ReadByte(kBase + 32)), 0xFF) << c.name;
    }
}

TEST_F(SrecordTest, BlanksAfterAGoodChecksumLoad)
{
    const QByteArray record = Record("S3", kBase, Bytes({7, 8}));
    for (const char* tail : {" ", "   ", "\t", " \t "}) {
        SCOPED_TRACE(testing::PrintToString(tail));
        for (const char* end : {"\r\n", "\r", "\n"}) {
            EXPECT_TRUE(Load(Record("S0", 0, "hdr") + tail + end + record + tail + end))
                << int(loader.Error()) << " line " << loader.ErrorLine();
            EXPECT_EQ(loader.Header(), QStringLiteral("hdr"));
            EXPECT_EQ(loader.MaxAddress(), kBase + 1);
            EXPECT_EQ(int(loader.ReadByte(kBase + 1)), 8);
        }
    }
    // Blanks do not mend a record: a bad checksum before them still refuses the file.
    QByteArray badSum = record;
    badSum[badSum.size() - 1] = badSum.back() == '0' ? '1' : '0';
    EXPECT_FALSE(Load(badSum + "  \r\n"));
    EXPECT_EQ(loader.Error(), TMotorola::LoadError::Checksum);
}

TEST_F(SrecordTest, TheLastByteOfTheWindowLoadsAndLongRecordsToo)
{
    // 250 data bytes: a record far longer than 174 characters.
    ASSERT_TRUE(Load(Record("S3", kBase + TMotorola::kImageSize - 250, Counting(250)) + "\n"));
    // The bytes 0 to 249 fill the end of the window; with 4 address bytes and the checksum their
    // count is 255, the largest one byte can hold.
    EXPECT_EQ(loader.MaxAddress(), kBase + TMotorola::kImageSize - 1);
    EXPECT_EQ(int(loader.ReadByte(kBase + TMotorola::kImageSize - 1)), 249);
}

TEST_F(SrecordTest, ALoadStartsFromAnEmptyImage)
{
    ASSERT_TRUE(Load(Record("S3", kBase + 64, Bytes({5})) + "\r\n"));
    ASSERT_TRUE(Load(Record("S3", kBase, Bytes({6})) + "\r\n"));
    // The byte 5 of the first load must be gone, and MaxAddress falls back from kBase + 64 to
    // kBase.
    EXPECT_EQ(int(loader.ReadByte(kBase + 64)), 0xFF);
    EXPECT_EQ(loader.MaxAddress(), kBase);
}

}  // namespace
