// The traceability records of the console: the files of a small run byte for byte in both folders,
// their times and intervals on a test clock, the automatic records of the main loop by its polls,
// the baselines that a zeroing and an end of lot reset, and the numbering across a restart.
#include "ConsoleFixture.h"
#include "EditSettings.h"
#include "LotRoadFixture.h"
#include "TMainTestAccess.h"
#include "link/tPolling.h"
#include "platform/Clock.h"
#include "setup/TParProg.h"

#include <QDate>
#include <QDir>
#include <mutex>

namespace {

const QByteArray kBlank = QByteArray(25, ' ') + "\r\n";

// The clock at the real rate, or standing at a chosen instant while a record is made.
class TraceClock : public ClockSource {
public:
    TraceClock() : origin_(Clock::MonotonicSeconds()) { Clock::SetSource(this); }
    ~TraceClock() override { Clock::SetSource(nullptr); }
    double Now() override
    {
        std::lock_guard lock(mutex_);
        return frozen_ ? at_ : at_ + (Clock::MonotonicSeconds() - origin_) / Clock::kSecondsPerDay;
    }
    void Freeze(double day)
    {
        std::lock_guard lock(mutex_);
        frozen_ = true;
        at_ = day;
    }
    void Run()
    {
        std::lock_guard lock(mutex_);
        frozen_ = false;
        origin_ = Clock::MonotonicSeconds();
    }

private:
    std::mutex mutex_;
    bool frozen_ = false;
    double at_ = 46000.5;
    double origin_;
};

// The day count of a date and time of day.
double Day(int y, int m, int d, int hh, int mm, int ss)
{
    return double(QDate(1899, 12, 30).daysTo(QDate(y, m, d))) + (hh * 3600 + mm * 60 + ss) / 86400.0;
}

std::string ReadFile(const QString& path)
{
    QFile f(path);
    return (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>")).toStdString();
}

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Lines A to D of one exported exit.
std::string Rows(const char* exit, const char* weight, const char* pieces, const char* name, const char* times,
                 const char* barcode = "ABC", const char* program = "MELE")
{
    return std::string(";;") + exit + ";;" + weight + ";" + pieces + ";" + times + ";0;3;" + barcode + "\r\n" +
           program + ";" + name + ";;;;;;\r\n1;;" + barcode + ";;;" + weight + ";" + pieces + "\r\n" +
           kBlank.toStdString();
}

class Traceability : public ConsoleFixture {
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        first = dir.File(QStringLiteral("tracc"));
        second = dir.File(QStringLiteral("vk"));
        WriteIni();
    }
    void WriteIni()
    {
        ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"), "[custom]\r\ntracciabilitadir=" + first.toUtf8() +
                                                              "\r\ntrdir_vk=" + second.toUtf8() + "\r\n"));
    }
    void StartRun()
    {
        Start();
        TMainTestAccess::State(*main).Machine.ExitCount = 10;
        EditSettings(*main, [&](TMainSettings& s) { s.ProgramParams.AutoUpdateMinutes = 0; });
    }
    // The exits' totals since the last zeroing, as the totals read gives them.
    void Totals(std::initializer_list<std::tuple<int, qint64, qint64, const char*>> exits)
    {
        RunFigures f = main->Figures();
        for (const auto& [e, weight, pieces, name] : exits) {
            f.ExitWeights[size_t(e)] = weight;
            f.ExitPieces[size_t(e)] = pieces;
            f.ExitNames[size_t(e)] = QString::fromLatin1(name);
        }
        f.ShownProgramName = QStringLiteral("MELE");
        TMainTestAccess::SetFigures(*main, f);
    }
    // A code arrives in the barcode folder and the run screen shows it.
    void Barcode(const QByteArray& code)
    {
        if (!source) {
            source = std::make_unique<TempDir>();
            archive = std::make_unique<TempDir>();
            main->BarcodeThread()->RequestEnd();
            main->BarcodeThread()->wait();
            TMainTestAccess::ReplaceBarcodeThread(*main, std::make_unique<tPolling>(source->Path(), archive->Path()));
        }
        const int before = main->BarcodeThread()->CountP();
        ASSERT_TRUE(source->Write(QStringLiteral("%1.p").arg(before), code + "\r\n"));
        for (int scan = 0; scan < 3 && main->BarcodeThread()->CountP() == before; ++scan)
            main->BarcodeThread()->Scan();
        ASSERT_EQ(main->BarcodeThread()->CountP(), before + 1);
        Ticks(1);
    }
    // One record made at the given instant.
    void RecordAt(double day)
    {
        clock.Freeze(day);
        main->Item(QStringLiteral("Tracciabilita1"))->trigger();
        clock.Run();
    }
    QStringList LogFrom(const QString& prefix) const
    {
        QStringList lines = LogTexts().filter(prefix);
        for (QString& l : lines)
            l = l.trimmed();
        return lines;
    }

    TraceClock clock;
    QString first;
    QString second;
    std::unique_ptr<TempDir> source;
    std::unique_ptr<TempDir> archive;
};

TEST_F(Traceability, ARunGivesItsRecordsByteForByteInBothFolders)
{
    StartRun();
    Barcode("ABC");
    const double t0 = Day(2026, 1, 5, 10, 0, 0);

    // Nothing delivered yet: a record that writes nothing, but that starts the next interval.
    RecordAt(t0);
    EXPECT_TRUE(FilesIn(first).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_EQ(LogFrom(QStringLiteral("traccia:")), QStringList{QStringLiteral("traccia: no dati calibri")});

    Totals({{2, 3500, 25, "EXTRA"}, {5, 1200, 9, "PRIMA"}, {3, 0, 0, "SECONDA"}});
    RecordAt(t0 + 300 / 86400.0);
    EXPECT_EQ(FilesIn(first), QStringList{QStringLiteral("20260105000002.dat")});
    EXPECT_EQ(FilesIn(second), QStringList{QStringLiteral("20260105000002.txt")});
    EXPECT_EQ(ReadFile(first + "/20260105000002.dat"),
              Rows("2", "3500", "25", "EXTRA", "10:00:00;10:05:00;00:05:00") +
                  Rows("5", "1200", "9", "PRIMA", "10:00:00;10:05:00;00:05:00"));
    EXPECT_EQ(ReadFile(second + "/20260105000002.txt"), (kBlank + kBlank).toStdString());

    // 90 s later, with another code shown: only what was delivered since, exit 5 idle. The code's
    // separator cannot shift the fields.
    Barcode("LOT;7");
    Totals({{2, 5000, 40, "EXTRA"}, {5, 1200, 9, "PRIMA"}});
    RecordAt(t0 + 390 / 86400.0);
    EXPECT_EQ(ReadFile(first + "/20260105000003.dat"),
              Rows("2", "1500", "15", "EXTRA", "10:05:00;10:06:30;00:01:30", "LOT,7"));
    EXPECT_EQ(ReadFile(second + "/20260105000003.txt"), kBlank.toStdString());

    const QStringList expected = {
        QStringLiteral("tracciabilita: procedura tracc. nr uscite10"),
        QStringLiteral("tracciabilita: totale 1 peso 0: 0 !"),
        QStringLiteral("tracciabilita: totale 2 peso 5000: 1500 ! EXTRA"),
        QStringLiteral("tracciabilita: totale 3 peso 0: 0 ! SECONDA"),
        QStringLiteral("tracciabilita: totale 4 peso 0: 0 !"),
        QStringLiteral("tracciabilita: totale 5 peso 1200: 0 ! PRIMA"),
    };
    const QStringList log = LogFrom(QStringLiteral("tracciabilita:"));
    ASSERT_EQ(log.size(), 33);  // three records of one line and ten exits each
    EXPECT_EQ(log.mid(22, 6), expected);
    EXPECT_EQ(LogFrom(QStringLiteral("traccia:")).last(), QStringLiteral("traccia: dati calibri scritti nr calib.1"));

    // Rows 11 and 12 of ten exits are emptied; the export skips them.
    const TTraceRecord& trace = TMainTestAccess::State(*main).Trace;
    for (size_t r : {11u, 12u}) {
        EXPECT_EQ(trace.TraceExitNumbers[r], QStringLiteral("0"));
        EXPECT_EQ(trace.TraceExitWeights[r], QStringLiteral("0"));
    }
}

TEST_F(Traceability, TheFirstRecordRunsFromStartUpAndALongIntervalWraps)
{
    StartRun();
    const double started = main->Periodic().LastTraceTime;
    Totals({{1, 700, 7, "EXTRA"}});
    // A day, an hour and a second after start-up.
    RecordAt(started + 1 + 3601 / 86400.0);
    const QStringList files = FilesIn(first);
    ASSERT_EQ(files.size(), 1);
    const QList<QByteArray> fields =
        QByteArray::fromStdString(ReadFile(first + QLatin1Char('/') + files[0])).split('\n')[0].split(';');
    ASSERT_EQ(fields.size(), 12);
    EXPECT_EQ(fields[8], "01:00:01");
    EXPECT_EQ(QTime::fromString(QString::fromLatin1(fields[6]), QStringLiteral("hh:mm:ss"))
                  .secsTo(QTime::fromString(QString::fromLatin1(fields[7]), QStringLiteral("hh:mm:ss"))),
              3601);
    EXPECT_EQ(fields[4], "700");
}

TEST_F(Traceability, ARestartOnTheSameDayGoesOnAfterTheRecordsAlreadyWritten)
{
    StartRun();
    Totals({{1, 700, 7, "EXTRA"}});
    RecordAt(Day(2026, 1, 5, 8, 0, 0));
    ASSERT_EQ(FilesIn(first), QStringList{QStringLiteral("20260105000001.dat")});
    const std::string firstRecord = ReadFile(first + "/20260105000001.dat");

    forms.reset();
    main = std::make_unique<TMain>();
    forms = std::make_unique<AppForms>(*main);
    StartRun();
    Totals({{1, 900, 9, "EXTRA"}});
    RecordAt(Day(2026, 1, 5, 9, 0, 0));
    EXPECT_EQ(FilesIn(first),
              (QStringList{QStringLiteral("20260105000001.dat"), QStringLiteral("20260105000002.dat")}));
    EXPECT_EQ(ReadFile(first + "/20260105000001.dat"), firstRecord);
    // Another day numbers on from the run's own counter.
    Totals({{1, 950, 9, "EXTRA"}});
    RecordAt(Day(2026, 1, 6, 9, 0, 0));
    EXPECT_TRUE(QFileInfo::exists(first + "/20260106000003.dat"));
    // After a record with a number of seven digits in a folder, the identifier has fifteen characters.
    ASSERT_TRUE(QFile(second + "/20260107999999.txt").open(QIODevice::WriteOnly));
    Totals({{1, 1000, 10, "EXTRA"}});
    RecordAt(Day(2026, 1, 7, 9, 1, 0));
    EXPECT_TRUE(QFileInfo::exists(first + "/202601071000000.dat"));
    EXPECT_TRUE(QFileInfo::exists(second + "/202601071000000.txt"));
}

TEST_F(Traceability, AFolderThatCannotBeMadeIsToldInABox)
{
    ASSERT_TRUE(dir.Write(QStringLiteral("tracc"), "un file"));
    StartRun();
    Totals({{1, 700, 7, "EXTRA"}});
    RecordAt(Day(2026, 1, 5, 8, 0, 0));
    const auto errors = messages.Texts(MessageKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors.front().contains(first)) << errors.front().toStdString();
    EXPECT_TRUE(FilesIn(second).isEmpty());
}

class TraceabilityLoop : public Traceability {
protected:
    void StartWorking()
    {
        UnitSim::Machine m;
        m.state = 4;
        m.program = 5;
        sim.SetMachine(m);
        StartRun();
        TMainTestAccess::SetCurrentProgramNumber(*main, 5);
        TMainTestAccess::State(*main).Machine.ArchivingEnabled = 0;
    }
    size_t Records() const
    {
        return size_t(LogTexts().count(QStringLiteral("tracciabilita: procedura tracc. nr uscite10")));
    }
};

TEST_F(TraceabilityLoop, TheMainLoopRecordsEveryAutoupdateMinutesOfPolls)
{
    StartWorking();
    EditSettings(*main, [&](TMainSettings& s) { s.ProgramParams.AutoUpdateMinutes = 1; });
    std::vector<int> recordAt;
    size_t records = 0;
    for (int poll = 1; poll <= 91; ++poll) {
        NextPoll();
        if (Records() != records) {
            records = Records();
            recordAt.push_back(poll);
        }
    }
    // The countdown starts at a minute of 44 polls and restarts at 44 times the minutes.
    EXPECT_EQ(recordAt, (std::vector<int>{45, 90}));

    // Off while the setting is 0, and outside the working states the countdown waits.
    EditSettings(*main, [&](TMainSettings& s) { s.ProgramParams.AutoUpdateMinutes = 0; });
    for (int poll = 1; poll <= 46; ++poll)
        NextPoll();
    EXPECT_EQ(Records(), 2u);
    EditSettings(*main, [&](TMainSettings& s) { s.ProgramParams.AutoUpdateMinutes = 1; });
    sim.SetState(1);
    for (int poll = 1; poll <= 3; ++poll)
        NextPoll();
    EXPECT_EQ(main->Periodic().TraceCountdown, 0);
    EXPECT_EQ(Records(), 2u);
    sim.SetState(4);
    NextPoll();
    EXPECT_EQ(Records(), 3u);
}

TEST_F(TraceabilityLoop, AZeroingResetsTheBaselines)
{
    StartWorking();
    NextPoll();
    Totals({{2, 5000, 50, "EXTRA"}});
    RecordAt(Day(2026, 1, 5, 8, 0, 0));
    EXPECT_EQ(main->Figures().TraceBaseWeights[2], 5000);
    EXPECT_EQ(main->Figures().TraceBasePieces[2], 50);

    messages.AnswerNext(true);
    main->Item(QStringLiteral("Start1"))->trigger();
    ASSERT_EQ(Count("V1"), 1u);
    for (size_t e = 1; e <= 16; ++e) {
        EXPECT_EQ(main->Figures().TraceBaseWeights[e], 0) << e;
        EXPECT_EQ(main->Figures().TraceBasePieces[e], 0) << e;
    }
    // What was delivered since the zeroing, not its difference from the totals before it.
    Totals({{2, 800, 8, "EXTRA"}});
    RecordAt(Day(2026, 1, 5, 8, 10, 0));
    EXPECT_EQ(ReadFile(first + "/20260105000002.dat"),
              Rows("2", "800", "8", "EXTRA", "08:00:00;08:10:00;00:10:00", ""));
}

class TraceabilityEndOfLot : public LotRoadFixture {};

TEST_F(TraceabilityEndOfLot, AnEndOfLotResetsTheBaselines)
{
    PrepareFolder("[custom]\r\nxmoltiply=0\r\ntracciabilitadir=" + dir.File(QStringLiteral("tracc")).toUtf8() + "\r\n");
    Start();
    Working(kProgram, {4200, 0, 300});
    TMainTestAccess::State(*main).Machine.ExitCount = 4;
    RunFigures f = main->Figures();
    f.ExitWeights[1] = 4200;
    f.ExitPieces[1] = 42;
    TMainTestAccess::SetFigures(*main, f);
    main->Item(QStringLiteral("Tracciabilita1"))->trigger();
    ASSERT_EQ(main->Figures().TraceBaseWeights[1], 4200);
    EndOfLot();
    ASSERT_FALSE(main->EndOfLot().AutoEndOfLot);
    for (size_t e = 1; e <= 16; ++e) {
        EXPECT_EQ(main->Figures().TraceBaseWeights[e], 0) << e;
        EXPECT_EQ(main->Figures().TraceBasePieces[e], 0) << e;
    }
}

// The record made from the unit's own totals: the exits' names follow the totals read, so that
// the exits that received weight are written, by the menu command and by the main loop alike.
class TraceabilityFromTheUnit : public LotRoadFixture {
protected:
    QStringList FilesOf(const QString& folder) const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
};

TEST_F(TraceabilityFromTheUnit, TheExitsThatReceivedWeightAreWrittenWithTheirGradeNames)
{
    const struct {
        const char* name;
        bool automatic;
    } cases[] = {{"Lavorazione > Tracciabilita", false}, {"every autoupdate minutes", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString tracc = QStringLiteral("tracc%1").arg(int(c.automatic));
        const QString vk = QStringLiteral("vk%1").arg(int(c.automatic));
        const QString first = dir.File(tracc);
        const QString second = dir.File(vk);
        if (c.automatic)
            NewConsole();
        PrepareFolder("[custom]\r\nxmoltiply=0\r\ntracciabilitadir=" + first.toUtf8() +
                      "\r\ntrdir_vk=" + second.toUtf8() + "\r\n");
        Start();
        TMainTestAccess::State(*main).Machine.ExitCount = 4;
        EditSettings(*main, [&](TMainSettings& s) { s.ProgramParams.AutoUpdateMinutes = c.automatic ? 1 : 0; });
        // The program is shown before any weight is counted; then exits 1 and 2 receive weight.
        Working(kProgram, {});
        sim.AddTotals({4200, 300});
        main->Item(QStringLiteral("Totali1"))->trigger();
        if (c.automatic) {
            for (int poll = 0; poll < 100 && FilesOf(first).isEmpty(); ++poll)
                NextPoll();
        } else {
            Trigger("Tracciabilita1");
        }
        const QStringList files = FilesOf(first);
        ASSERT_EQ(files.size(), 1);
        ASSERT_TRUE(files[0].endsWith(QLatin1String(".dat")));
        const QList<QByteArray> lines = File(tracc + QLatin1Char('/') + files[0]).split('\n');
        ASSERT_EQ(lines.size(), 9);  // two exits of four lines and the empty rest after the last line end
        EXPECT_TRUE(lines[0].startsWith(";;1;;4200;49;")) << lines[0].toStdString();
        EXPECT_EQ(lines[1], "MELE;C1;;;;;;\r");
        EXPECT_EQ(lines[2], "1;;;;;4200;49\r");
        EXPECT_EQ(lines[3], kBlank.chopped(1));
        EXPECT_TRUE(lines[4].startsWith(";;2;;300;3;")) << lines[4].toStdString();
        EXPECT_EQ(lines[5], "MELE;C2;;;;;;\r");
        EXPECT_EQ(lines[6], "1;;;;;300;3\r");
        EXPECT_EQ(lines[7], kBlank.chopped(1));
        const QStringList txt = FilesOf(second);
        ASSERT_EQ(txt.size(), 1);
        EXPECT_EQ(File(vk + QLatin1Char('/') + txt[0]), kBlank + kBlank);
        EXPECT_TRUE(LogTexts().contains(QStringLiteral("traccia: dati calibri scritti nr calib.2")));
    }
}

}  // namespace
