// The barcode-folder poller against real temporary folders.
#include "TempDir.h"
#include "link/cBarcodeFolder.h"
#include "link/tPolling.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

using Outcome = cBarcodeFolder::Outcome;

// Gives every test its own pair of fresh folders, one the poller empties and one it copies into.
// Most tests call Scan() themselves on the test thread, so the number of scans is exact; the
// others start the poller's thread and wait for what it does.
class PollingTest : public ::testing::Test {
protected:
    TempDir source;
    TempDir archive;

    // Positions count from 1. The string is filled beforehand so that three results can be told
    // apart: a code, an empty text for a free position, and "unchanged" when the poller refused
    // the position and left the argument alone.
    QString CodeP(tPolling& p, qint32 i)
    {
        QString code = QStringLiteral("unchanged");
        p.GetCodeP(i, code);
        return code;
    }
    // The same preset for the ".c" queue, so a position left untouched shows as "unchanged" here
    // too.
    QString CodeC(tPolling& p, qint32 i)
    {
        QString code = QStringLiteral("unchanged");
        p.GetCodeC(i, code);
        return code;
    }
};

// Polls until the condition holds or the time runs out.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    // The steady clock keeps the limit right when the system time is changed during a test.
    const auto until = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the time, so one that holds at entry succeeds whatever the
    // limit. It runs on the calling thread, and the pause is 5 ms, so a state that lasts less than
    // that can be missed.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

TEST_F(PollingTest, TwoGroupsOfDigitsAreJoinedCopiedAndDeleted)
{
    // Eleven bytes, all within the part that makes the code: the blank, CR and LF drop out and
    // 12345678 remains.
    const QByteArray content = "1234 5678\r\n";
    ASSERT_TRUE(source.Write("lotto.p", content));
    tPolling poller(source.Path(), archive.Path());
    poller.Scan();  // sees the file; the next scan finds it unchanged and takes it
    EXPECT_EQ(poller.CountP(), 0);
    EXPECT_TRUE(source.Exists("lotto.p"));
    poller.Scan();
    ASSERT_EQ(poller.CountP(), 1);
    EXPECT_EQ(CodeP(poller, 1), QStringLiteral("12345678"));
    EXPECT_EQ(poller.CountC(), 0);
    // The filtering applies to the code alone; the archive holds the bytes as they were written,
    // blank and line end included.
    EXPECT_EQ(archive.Read("lotto.p"), content);
    EXPECT_FALSE(source.Exists("lotto.p"));
}

TEST_F(PollingTest, OnlyTheFirst24BytesMakeTheCodeButTheCopyIsWhole)
{
    const QByteArray content = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";  // 30 bytes
    ASSERT_TRUE(source.Write("a.c", content));
    tPolling poller(source.Path(), archive.Path());
    poller.Scan();
    poller.Scan();
    ASSERT_EQ(poller.CountC(), 1);
    // X is the 24th letter. Y, Z and the four digits are cut from the code, yet the archive
    // comparison below still expects all 30 bytes.
    EXPECT_EQ(CodeC(poller, 1), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWX"));
    EXPECT_EQ(archive.Read("a.c"), content);
    EXPECT_FALSE(source.Exists("a.c"));
}

TEST_F(PollingTest, ControlCharactersAndBlanksAreDroppedAndBytesAreWindows1252)
{
    // The literal is split because a hex escape takes every hex digit that follows: "\x01B" would
    // be the single byte 1B. Joined, it is ten bytes: tab, 80, blank, A, 01, B, C8, 7F, CR, LF.
    ASSERT_TRUE(source.Write("x.p", QByteArray("\t\x80 A\x01"
                                               "B\xC8\x7F\r\n",
                                               10)));
    tPolling poller(source.Path(), archive.Path());
    poller.Scan();
    poller.Scan();
    ASSERT_EQ(poller.CountP(), 1);
    // Byte 80 becomes the euro sign and C8 becomes È, as in Windows-1252. Tab, blank, 01, CR and
    // LF are gone, while 7F stays although it is a control character too. The split again keeps A
    // and B out of the escape before them.
    EXPECT_EQ(CodeP(poller, 1), QString::fromUtf8("\xE2\x82\xAC"
                                                  "AB\xC3\x88\x7F"));  // €ABÈ DEL
}

TEST_F(PollingTest, AnEmptyFileIsCopiedAtEveryScanAndStays)
{
    ASSERT_TRUE(source.Write("vuoto.c", QByteArray()));
    // Three bytes, but none that counts for a code, so this file must be treated like the one of
    // no bytes: copied, not queued, not deleted.
    ASSERT_TRUE(source.Write("blank.p", " \r\n"));
    tPolling poller(source.Path(), archive.Path());
    poller.Scan();
    poller.Scan();
    EXPECT_EQ(poller.CountC(), 0);
    EXPECT_EQ(poller.CountP(), 0);
    EXPECT_TRUE(source.Exists("vuoto.c"));
    EXPECT_TRUE(source.Exists("blank.p"));
    EXPECT_TRUE(archive.Exists("vuoto.c"));
    EXPECT_EQ(archive.Read("blank.p"), QByteArray(" \r\n"));

    // With the earlier copy out of the way, a copy found after the next scan can only come from
    // that scan.
    ASSERT_TRUE(QFile::remove(archive.File("vuoto.c")));
    poller.Scan();
    EXPECT_TRUE(archive.Exists("vuoto.c"));
    EXPECT_TRUE(source.Exists("vuoto.c"));
    EXPECT_EQ(poller.CountC(), 0);

    // Once the barcode system has written the code and the file has settled, it is taken.
    ASSERT_TRUE(source.Write("vuoto.c", "77\r\n"));
    // The name has been known since the first scan, but its content changed, so the wait for a
    // settled file begins again: this scan gives no code and the next one does.
    poller.Scan();
    EXPECT_EQ(poller.CountC(), 0);
    poller.Scan();
    EXPECT_EQ(CodeC(poller, 1), QStringLiteral("77"));
    EXPECT_FALSE(source.Exists("vuoto.c"));
    EXPECT_EQ(archive.Read("vuoto.c"), QByteArray("77\r\n"));
}

TEST_F(PollingTest, OneFilePerExtensionPerScanInNameOrder)
{
    // Written out of order on purpose, so that the queue order below comes from the names and not
    // from the order of creation.
    ASSERT_TRUE(source.Write("003.p", "C"));
    ASSERT_TRUE(source.Write("001.p", "A"));
    ASSERT_TRUE(source.Write("002.p", "B"));
    ASSERT_TRUE(source.Write("001.c", "X"));
    tPolling poller(source.Path(), archive.Path());
    poller.Scan();
    // The second scan takes 001.p and 001.c together, one for each extension. The third and fourth
    // take 002.p and 003.p, so four scans empty the folder.
    poller.Scan();
    EXPECT_EQ(poller.CountP(), 1);
    EXPECT_EQ(poller.CountC(), 1);
    EXPECT_TRUE(source.Exists("002.p"));
    EXPECT_TRUE(source.Exists("003.p"));
    poller.Scan();
    poller.Scan();
    ASSERT_EQ(poller.CountP(), 3);
    EXPECT_EQ(CodeP(poller, 1), QStringLiteral("A"));
    EXPECT_EQ(CodeP(poller, 2), QStringLiteral("B"));
    EXPECT_EQ(CodeP(poller, 3), QStringLiteral("C"));
    EXPECT_EQ(poller.CountC(), 1);
    // Hidden entries are listed too, so a leftover with a dot name would spoil the count here and
    // in the archive.
    EXPECT_EQ(QDir(source.Path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    EXPECT_EQ(QDir(archive.Path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

// Empty ".c" files count the scans of a running poller: the ".c" half of every scan after the first
// copies the next of them into the archive and leaves it in place, so the archive holds one copy
// per scan but the first (up to kTicks + 1 scans).
constexpr int kTicks = 8;

// Returns void because ASSERT_TRUE needs it. A failed write ends this helper but not the test that
// called it. The names run from tick0.c to tick7.c, one digit each, so name order is number order.
void WriteTicks(const TempDir& source)
{
    for (int k = 0; k < kTicks; ++k)
        ASSERT_TRUE(source.Write(QStringLiteral("tick%1.c").arg(k), QByteArray()));
}

// The count stops growing at kTicks, since later copies replace earlier ones of the same name. A
// test that reads scans from it must finish before that.
int TickCopies(const TempDir& archive)
{
    return int(QDir(archive.Path()).entryList({QStringLiteral("tick*.c")}, QDir::Files).size());
}

TEST_F(PollingTest, ThreeFilesAreTakenAboutTwoSecondsApart)
{
    ASSERT_TRUE(source.Write("1.p", "A"));
    ASSERT_TRUE(source.Write("2.p", "B"));
    ASSERT_TRUE(source.Write("3.p", "C"));
    WriteTicks(source);
    // Read before the poller exists, so a measured time can be longer than the poller's real wait
    // but not shorter. That makes the lower bounds below reliable.
    const auto start = std::chrono::steady_clock::now();
    // No interval is given, so this test runs at the poller's own default cadence and takes about
    // eight seconds.
    tPolling poller(source.Path(), archive.Path());
    poller.start();
    // The first scan, 2 seconds after the start, sees the files; each later one takes one: after the
    // n-th scan, n - 1 codes (at most 3), and the ".p" half of the next scan may have added one more.
    // Scan n cannot start before 2 n seconds.
    std::vector<double> seconds;  // when code n was first seen
    for (;;) {
        const int ticks = TickCopies(archive);
        const qint32 count = poller.CountP();
        // The two numbers come from different places and cannot be read in one step. Reading the
        // copies again after the count shows whether a scan got in between; if so, the pair is
        // dropped and read afresh.
        if (TickCopies(archive) != ticks)
            continue;  // a scan ended between the readings
        const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // With one copy, two scans are complete and have queued one code. The third scan may
        // already have done its ".p" half, so two is right as well, and anything else is not. The
        // cap of 3 is the number of ".p" files.
        ASSERT_TRUE(count == std::min(ticks, 3) || count == std::min(ticks + 1, 3)) << ticks << " " << count;
        // A loop rather than a single push, so that the list stays as long as the count even if
        // two codes turn up between two readings.
        while (qint32(seconds.size()) < count)
            seconds.push_back(now);
        // Three copies mean the fourth scan has finished its ".p" half, so the third code is
        // queued and its time was recorded just above.
        if (ticks >= 3)
            break;
        ASSERT_LT(now, 60.0);  // a bound only a stopped poller reaches
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_EQ(seconds.size(), 3u);
    // Code k arrives with scan k + 1, hence not before 2 (k + 1) seconds: 4, 6 and 8.
    EXPECT_GE(seconds[0], 4.0);
    EXPECT_GE(seconds[1], 6.0);
    EXPECT_GE(seconds[2], 8.0);
    // Not a longer cadence: at 3 seconds the third code would come at 12 seconds at the earliest.
    EXPECT_LT(seconds[2], 12.0);
    EXPECT_EQ(CodeP(poller, 1), QStringLiteral("A"));
    EXPECT_EQ(CodeP(poller, 2), QStringLiteral("B"));
    EXPECT_EQ(CodeP(poller, 3), QStringLiteral("C"));
    poller.RequestEnd();
    EXPECT_TRUE(poller.wait(30000));
}

TEST_F(PollingTest, AnEmptySourceFolderTakesNothing)
{
    // Not the working folder either.
    const QString previous = QDir::currentPath();
    // Qt reads an empty folder path as the working folder. Making the exchange folder the working
    // one puts a.p exactly where such a lookup would find it.
    ASSERT_TRUE(QDir::setCurrent(source.Path()));
    ASSERT_TRUE(source.Write("a.p", "123"));
    {
        tPolling poller(QString(), archive.Path(), 10ms);
        poller.Scan();
        poller.start();
        // Instead of a fixed pause: a poller with a folder, started at the same time and at the same
        // cadence, has made five scans by the time the first is looked at.
        TempDir otherSource;
        TempDir otherArchive;
        WriteTicks(otherSource);
        tPolling other(otherSource.Path(), otherArchive.Path(), 10ms);
        other.start();
        // Four copies stand for five scans, because the first scan only notes the files.
        ASSERT_TRUE(WaitFor([&] { return TickCopies(otherArchive) >= 4; }, 30000ms));
        EXPECT_EQ(poller.CountP(), 0);
        // Both are asked to end before either is waited for, so their endings overlap.
        poller.RequestEnd();
        other.RequestEnd();
        EXPECT_TRUE(poller.wait(30000));
        EXPECT_TRUE(other.wait(30000));
    }
    QDir::setCurrent(previous);
    EXPECT_TRUE(source.Exists("a.p"));
    EXPECT_FALSE(archive.Exists("a.p"));
}

TEST_F(PollingTest, TakingMovesTheRestUp)
{
    ASSERT_TRUE(source.Write("1.p", "A"));
    ASSERT_TRUE(source.Write("2.p", "B"));
    ASSERT_TRUE(source.Write("3.p", "C"));
    tPolling poller(source.Path(), archive.Path());
    // One scan to see the files and three to take them, one a scan.
    for (int k = 0; k < 4; ++k)
        poller.Scan();
    ASSERT_EQ(poller.CountP(), 3);
    QString code;
    poller.TakeNextCodeP(code);
    EXPECT_EQ(code, QStringLiteral("A"));
    EXPECT_EQ(poller.CountP(), 2);
    EXPECT_EQ(CodeP(poller, 1), QStringLiteral("B"));
    EXPECT_EQ(CodeP(poller, 2), QStringLiteral("C"));
    // Position 3 was emptied when the others moved up. Positions 1 to 10 exist and read as empty
    // when free, while 0, 11 and -1 lie outside and leave the caller's text alone.
    EXPECT_EQ(CodeP(poller, 3), QString());
    EXPECT_EQ(CodeP(poller, 10), QString());
    EXPECT_EQ(CodeP(poller, 0), QStringLiteral("unchanged"));
    EXPECT_EQ(CodeP(poller, 11), QStringLiteral("unchanged"));
    EXPECT_EQ(CodeP(poller, -1), QStringLiteral("unchanged"));
}

TEST_F(PollingTest, TakingFromAnEmptyQueueLeavesTheText)
{
    tPolling poller(source.Path(), archive.Path());
    QString code = QStringLiteral("keep");
    // Taking from an empty queue differs from reading a free position, which clears the text, as
    // the last line shows. A caller that reuses its string would see the previous code again, so
    // the count has to be checked first.
    poller.TakeNextCodeP(code);
    EXPECT_EQ(code, QStringLiteral("keep"));
    poller.TakeNextCodeC(code);
    EXPECT_EQ(code, QStringLiteral("keep"));
    EXPECT_EQ(CodeP(poller, 1), QString());
}

TEST_F(PollingTest, AFullQueueLeavesTheFileUncopiedUntilACodeIsTaken)
{
    for (int k = 1; k <= 11; ++k)
        ASSERT_TRUE(source.Write(QStringLiteral("%1.p").arg(k, 2, 10, QLatin1Char('0')), QByteArray::number(k)));
    tPolling poller(source.Path(), archive.Path());
    // Scan 1 sees the files, scans 2 to 11 take ten of them, and scan 12 meets a full queue. The
    // two-digit names keep 10 and 11 behind 02 to 09.
    for (int k = 0; k < 12; ++k)
        poller.Scan();
    ASSERT_EQ(poller.CountP(), 10);
    EXPECT_EQ(CodeP(poller, 10), QStringLiteral("10"));
    EXPECT_EQ(CodeP(poller, 1), QStringLiteral("1"));
    EXPECT_TRUE(source.Exists("11.p"));
    // No copy either: room in the queue is a condition for touching the file at all, not just for
    // deleting it.
    EXPECT_FALSE(archive.Exists("11.p"));

    QString code;
    poller.TakeNextCodeP(code);
    EXPECT_EQ(code, QStringLiteral("1"));
    // One scan is enough, since the file was seen long ago and has not changed while the queue was
    // full.
    poller.Scan();
    ASSERT_EQ(poller.CountP(), 10);
    EXPECT_EQ(CodeP(poller, 10), QStringLiteral("11"));
    EXPECT_FALSE(source.Exists("11.p"));
    EXPECT_TRUE(archive.Exists("11.p"));
}

TEST_F(PollingTest, TheQueuesFillAndEmptyIndependently)
{
    ASSERT_TRUE(source.Write("a.c", "C1"));
    tPolling poller(source.Path(), archive.Path());
    poller.Scan();
    poller.Scan();
    EXPECT_EQ(poller.CountP(), 0);
    ASSERT_EQ(poller.CountC(), 1);
    QString code;
    poller.TakeNextCodeC(code);
    EXPECT_EQ(code, QStringLiteral("C1"));
    EXPECT_EQ(poller.CountC(), 0);

    ASSERT_TRUE(source.Write("a.p", "P1"));
    poller.Scan();
    poller.Scan();
    code = QStringLiteral("keep");
    // The ".p" queue holds P1 at this point, so the unchanged text shows that the ".c" side does
    // not fall back on it.
    poller.TakeNextCodeC(code);
    EXPECT_EQ(code, QStringLiteral("keep"));
    EXPECT_EQ(poller.CountP(), 1);
}

TEST_F(PollingTest, ExtensionsMatchInEitherCaseAndNothingElseMatches)
{
    ASSERT_TRUE(source.Write("UP.P", "U"));
    ASSERT_TRUE(source.Write("UP.C", "V"));
    for (const char* other : {"a.pp", "a.p.bak", "ap", "a.cp", "a.txt", "p", "a.p~"})
        ASSERT_TRUE(source.Write(other, "Z"));
    ASSERT_TRUE(source.Write(".p", "H"));  // hidden on Linux, but "*.p" on Windows
    tPolling poller(source.Path(), archive.Path());
    // Two ".p" files need three scans; the fourth would take one of the other names if any of them
    // matched.
    for (int k = 0; k < 4; ++k)
        poller.Scan();
    ASSERT_EQ(poller.CountP(), 2);
    // The dot sorts before the letter U, so the hidden file comes first.
    EXPECT_EQ(CodeP(poller, 1), QStringLiteral("H"));
    EXPECT_EQ(CodeP(poller, 2), QStringLiteral("U"));
    EXPECT_EQ(CodeC(poller, 1), QStringLiteral("V"));
    EXPECT_EQ(poller.CountC(), 1);
    EXPECT_TRUE(archive.Exists("UP.P"));
    // The seven are the names from the list above; the three matching files have been deleted.
    EXPECT_EQ(QDir(source.Path()).entryList(QDir::Files | QDir::Hidden).size(), 7);
}

TEST_F(PollingTest, LinksFoldersAndFifosAreNeverTaken)
{
    TempDir outside;
    ASSERT_TRUE(outside.Write("secret.txt", "SECRET"));
    ASSERT_TRUE(QFile::link(outside.File("secret.txt"), source.File("link.p")));
    ASSERT_TRUE(QDir(source.Path()).mkdir("folder.p"));
    // Opening a FIFO for reading blocks until something writes to it, so a poller that opened this
    // one would hang in the scan.
    ASSERT_EQ(::mkfifo(QFile::encodeName(source.File("fifo.c")).constData(), 0600), 0);
    // Sorts after folder.p and link.p. Its being taken at the second scan shows that neither of
    // them used up that scan's turn.
    ASSERT_TRUE(source.Write("z.p", "OK"));
    tPolling poller(source.Path(), archive.Path());
    poller.Scan();
    poller.Scan();
    ASSERT_EQ(poller.CountP(), 1);
    EXPECT_EQ(CodeP(poller, 1), QStringLiteral("OK"));
    EXPECT_EQ(poller.CountC(), 0);
    EXPECT_FALSE(archive.Exists("link.p"));
    EXPECT_FALSE(archive.Exists("fifo.c"));
    EXPECT_TRUE(QFileInfo(source.File("link.p")).isSymLink());
    // The link is still in place and its target still has its content, and no copy of it reached
    // the archive.
    EXPECT_EQ(outside.Read("secret.txt"), QByteArray("SECRET"));
}

TEST_F(PollingTest, TheCopyReplacesALinkInTheArchiveInsteadOfWritingThroughIt)
{
    TempDir outside;
    ASSERT_TRUE(outside.Write("target", "KEEP"));
    ASSERT_TRUE(QFile::link(outside.File("target"), archive.File("x.p")));
    // Longer than the new content, so a copy written over the old bytes without cutting the file
    // would leave a tail after "C2".
    ASSERT_TRUE(archive.Write("y.c", "old copy that is longer"));
    ASSERT_TRUE(source.Write("x.p", "NEW"));
    ASSERT_TRUE(source.Write("y.c", "C2"));
    tPolling poller(source.Path(), archive.Path());
    poller.Scan();
    poller.Scan();
    EXPECT_EQ(CodeP(poller, 1), QStringLiteral("NEW"));
    EXPECT_EQ(outside.Read("target"), QByteArray("KEEP"));
    // The link itself gave way to an ordinary file. That is why the target outside keeps its
    // content.
    EXPECT_FALSE(QFileInfo(archive.File("x.p")).isSymLink());
    EXPECT_EQ(archive.Read("x.p"), QByteArray("NEW"));
    EXPECT_EQ(archive.Read("y.c"), QByteArray("C2"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(archive.Path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

TEST_F(PollingTest, WithoutAnArchiveCopyTheFileStaysAndGivesNoCode)
{
    const QString missing = archive.File("not-yet");
    ASSERT_TRUE(source.Write("a.p", "A1"));
    {
        tPolling poller(source.Path(), missing);
        poller.Scan();
        EXPECT_EQ(poller.CountP(), 0);
        EXPECT_TRUE(source.Exists("a.p"));
        ASSERT_TRUE(QDir().mkdir(missing));
        // The scan without an archive folder still counted as the first sight of the file, so a
        // single scan after the folder appears takes it.
        poller.Scan();
        EXPECT_EQ(CodeP(poller, 1), QStringLiteral("A1"));
        EXPECT_EQ(QFile(missing + "/a.p").size(), 2);
    }
    // An empty archive setting is no folder, not the root folder.
    ASSERT_TRUE(source.Write("b.p", "B1"));
    tPolling poller(source.Path(), QString());
    poller.Scan();
    poller.Scan();
    EXPECT_EQ(poller.CountP(), 0);
    EXPECT_TRUE(source.Exists("b.p"));
    // Joining an empty folder with "/" and the name would give this path.
    EXPECT_FALSE(QFile::exists("/b.p"));
}

TEST_F(PollingTest, AnArchiveThatIsTheExchangeFolderTakesNothing)
{
    ASSERT_TRUE(source.Write("a.p", "A1"));
    // The added "/." names the same folder with different text, so comparing the two settings as
    // strings would not notice. Copying the file onto itself and then deleting it would lose the
    // code.
    tPolling poller(source.Path(), source.Path() + "/.");
    poller.Scan();
    poller.Scan();
    EXPECT_EQ(poller.CountP(), 0);
    EXPECT_EQ(source.Read("a.p"), QByteArray("A1"));
}

TEST_F(PollingTest, AFileLeftInPlaceDoesNotHoldUpTheOthers)
{
    ASSERT_TRUE(source.Write("a.p", ""));
    ASSERT_TRUE(source.Write("b.p", "B"));
    ASSERT_TRUE(source.Write("c.p", "C"));
    // Used without a poller here because TakeOne() tells by its result why no code came, which the
    // queue counts cannot show.
    cBarcodeFolder folder(source.Path(), archive.Path(), 'p');
    QString code;
    EXPECT_EQ(folder.TakeOne(code), Outcome::Waiting);
    // a.p comes first by name and uses up this call: it is copied and left. The next call goes on
    // to b.p instead of starting with a.p again.
    EXPECT_EQ(folder.TakeOne(code), Outcome::LeftEmpty);
    EXPECT_EQ(folder.TakeOne(code), Outcome::Taken);
    EXPECT_EQ(code, QStringLiteral("B"));
    EXPECT_EQ(folder.TakeOne(code), Outcome::Taken);
    EXPECT_EQ(code, QStringLiteral("C"));
    // Only the empty one is left: it is tried again at every scan.
    EXPECT_EQ(folder.TakeOne(code), Outcome::LeftEmpty);
    EXPECT_EQ(folder.TakeOne(code), Outcome::LeftEmpty);
    ASSERT_TRUE(source.Write("d.p", "D"));
    EXPECT_EQ(folder.TakeOne(code), Outcome::LeftEmpty);  // d.p not settled yet
    EXPECT_EQ(folder.TakeOne(code), Outcome::Taken);
    EXPECT_EQ(code, QStringLiteral("D"));
    EXPECT_TRUE(source.Exists("a.p"));
    EXPECT_EQ(folder.TakeOne(code), Outcome::LeftEmpty);
    // With the last matching file gone the result is NoFile, distinct from Waiting, which means a
    // file is there but has not settled.
    QDir(source.Path()).remove("a.p");
    EXPECT_EQ(folder.TakeOne(code), Outcome::NoFile);
}

TEST_F(PollingTest, NamesThatAreNotUtf8AreTakenAndKeptByteForByte)
{
    const QByteArray name = "lotto\xE8.p";  // Windows-1252 è
    const QByteArray path = QFile::encodeName(source.Path()) + "/" + name;
    // Plain system calls, because the name holds a byte that is not valid UTF-8 and may not
    // survive the way through a QString. O_EXCL makes the call fail if the file already exists.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "99", 2), 2);
    ::close(fd);
    tPolling poller(source.Path(), archive.Path());
    poller.Scan();
    poller.Scan();
    EXPECT_EQ(CodeP(poller, 1), QStringLiteral("99"));
    struct stat st {};
    EXPECT_NE(::stat(path.constData(), &st), 0);
    const QByteArray copy = QFile::encodeName(archive.Path()) + "/" + name;
    // Found under the same raw bytes, so the name was not converted on its way to the archive.
    ASSERT_EQ(::stat(copy.constData(), &st), 0);
    EXPECT_EQ(st.st_size, 2);
    // QTemporaryDir cannot remove a name it cannot decode.
    EXPECT_EQ(::unlink(copy.constData()), 0);
}

TEST_F(PollingTest, TheCopyKeepsTheFileTime)
{
    ASSERT_TRUE(source.Write("t.c", "T"));
    const QByteArray path = QFile::encodeName(source.File("t.c"));
    // The first entry is the access time, the second the modification time. Both lie well in the
    // past, so a copy stamped with the current time could not pass.
    const timespec times[2] = {{1600000000, 0}, {1600000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
    tPolling poller(source.Path(), archive.Path());
    poller.Scan();
    poller.Scan();
    EXPECT_EQ(QFileInfo(archive.File("t.c")).lastModified().toSecsSinceEpoch(), 1600000000);
}

// Starts a poller that cannot scan for an hour and returns once its body is waiting: the body
// empties the queue a first Scan() filled, and it lets go of the queues' lock only to wait.
std::unique_ptr<tPolling> WaitingPoller(const TempDir& source, const TempDir& archive)
{
    // Checks here are EXPECT, not ASSERT, because ASSERT cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(source.Write("w.p", "W"));
    auto poller = std::make_unique<tPolling>(source.Path(), archive.Path(), std::chrono::milliseconds(1h));
    poller->Scan();
    poller->Scan();
    // The code must be there before the thread starts. With an empty queue the wait below would
    // succeed at once and prove nothing about the body.
    EXPECT_EQ(poller->CountP(), 1);
    poller->start();
    EXPECT_TRUE(WaitFor([&] { return poller->CountP() == 0; }, 30000ms));
    return poller;
}

TEST_F(PollingTest, TheThreadEndsPromptlyAndTheQueuesStayReadable)
{
    ASSERT_TRUE(source.Write("a.p", "A"));
    ASSERT_TRUE(source.Write("a.c", "Z"));
    tPolling poller(source.Path(), archive.Path(), 20ms);
    poller.start();
    ASSERT_TRUE(WaitFor([&] { return poller.CountP() == 1 && poller.CountC() == 1; }, 30000ms));
    ASSERT_TRUE(source.Write("b.p", "B"));
    ASSERT_TRUE(WaitFor([&] { return poller.CountP() == 2; }, 30000ms));
    poller.RequestEnd();
    EXPECT_TRUE(poller.EndRequested());
    EXPECT_TRUE(poller.wait(30000));
    EXPECT_TRUE(poller.isFinished());
    // The thread has finished, but the codes belong to the object and can still be read and taken.
    EXPECT_EQ(CodeP(poller, 2), QStringLiteral("B"));
    QString code;
    poller.TakeNextCodeC(code);
    EXPECT_EQ(code, QStringLiteral("Z"));

    // A waiting poller ends at once, not when its interval is over: it would wait an hour.
    auto slow = WaitingPoller(source, archive);
    // The 30 seconds allowed are far below the hour's interval, so success means the request woke
    // the poller.
    slow->RequestEnd();
    EXPECT_TRUE(slow->wait(30000));
}

TEST_F(PollingTest, DestroyingARunningPollerEndsAndWaitsForIt)
{
    ASSERT_TRUE(source.Write("a.p", "A"));
    auto poller = std::make_unique<tPolling>(source.Path(), archive.Path(), 10ms);
    poller->start();
    ASSERT_TRUE(WaitFor([&] { return poller->CountP() == 1; }, 30000ms));
    // A destructor that left the thread running would abort; one that waited for the next scan of a
    // waiting poller would take an hour.
    auto scanning = std::async(std::launch::async, [&poller] { poller.reset(); });
    EXPECT_EQ(scanning.wait_for(30s), std::future_status::ready);
    auto waiting = WaitingPoller(source, archive);
    auto ended = std::async(std::launch::async, [&waiting] { waiting.reset(); });
    EXPECT_EQ(ended.wait_for(30s), std::future_status::ready);
}

TEST_F(PollingTest, TheBodyStartsWithEmptyQueues)
{
    ASSERT_TRUE(source.Write("a.p", "A"));
    // The interval is long so that no scan comes between the body clearing the queue and the check
    // that it is empty.
    tPolling poller(source.Path(), archive.Path(), 10s);
    poller.Scan();
    poller.Scan();
    ASSERT_EQ(poller.CountP(), 1);
    poller.start();
    ASSERT_TRUE(WaitFor([&] { return poller.CountP() == 0; }, 30000ms));
    poller.RequestEnd();
    EXPECT_TRUE(poller.wait(30000));
}

TEST(PollingFolderTest, CodeAndMatchRules)
{
    EXPECT_EQ(cBarcodeFolder::CodeOf("12 34\r\n"), QStringLiteral("1234"));
    // Thirty digits are cut to the 24 that make a code.
    EXPECT_EQ(cBarcodeFolder::CodeOf(QByteArray(30, '7')), QString(24, '7'));
    EXPECT_EQ(cBarcodeFolder::CodeOf(QByteArray()), QString());
    EXPECT_TRUE(cBarcodeFolder::Matches("a.p", 'p'));
    // The text after the last dot decides, in either case of the letter.
    EXPECT_TRUE(cBarcodeFolder::Matches("a.b.P", 'p'));
    EXPECT_TRUE(cBarcodeFolder::Matches(".c", 'c'));
    EXPECT_FALSE(cBarcodeFolder::Matches("a.c", 'p'));
    // Without a dot there is no extension, even when the whole name is the letter.
    EXPECT_FALSE(cBarcodeFolder::Matches("p", 'p'));
    // The extension is "pc"; ending in the right letter is not enough.
    EXPECT_FALSE(cBarcodeFolder::Matches("a.pc", 'c'));
    EXPECT_FALSE(cBarcodeFolder::Matches("a.pp", 'p'));
}

}  // namespace
