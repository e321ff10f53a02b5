#pragma once
// The console with the simulated unit, ready to run lots: program 3 in programmi.qz7, the unit
// working and ending its lot, the link's waits ten times faster.
#include "ConsoleFixture.h"
#include "ScaledClock.h"
#include "SortingProgram.h"
#include "TMainTestAccess.h"
#include "storage/LotFile.h"
#include "storage/NumberHelpers.h"
#include "storage/ProgramsFile.h"
#include "storage/RunStateFile.h"
#include "storage/TextHelpers.h"

#include <string>
#include <vector>

class LotRoadFixture : public ConsoleFixture {
protected:
    using Lines = std::vector<std::string>;
    static constexpr int kProgram = 3;
    // Bytes of one lot in bolle.dat without its trace fields.
    static constexpr int kShort = 195;

    // Program 3 ("MELE": grades C1 to C15 from 80 up, grade g to exit g) in programmi.qz7, and the
    // configuration file with the given text.
    void PrepareFolder(const QByteArray& ini)
    {
        TMainTestAccess::State(*main).DataDir = TMainTestAccess::State(*main).ProgramDir = dir.Path();
        FillSortingProgram(TMainTestAccess::State(*main).Program, QStringLiteral("MELE"));
        QString error;
        ASSERT_TRUE(SaveProgramToFile(TMainTestAccess::State(*main), kProgram, &error)) << error.toStdString();
        ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"), ini));
    }
    // The run state of a console that was left with lot n of program 3 running.
    void LeaveRunState(int lot)
    {
        TMainTestAccess::State(*main).Run.RunLotNumber = lot;
        TMainTestAccess::State(*main).Run.RunProgramNumber = kProgram;
        ASSERT_TRUE(SaveRunState(TMainTestAccess::State(*main)));
        TMainTestAccess::State(*main).Run = TRunState{};
    }
    // Lots 1 to count in bolle.dat, lot n with the code "L<n>" and grade k holding 1000 k + n grams.
    void StoreLots(int count)
    {
        for (int n = 1; n <= count; ++n) {
            TLotRecord lot;
            lot.LotProgramCode = QStringLiteral(" 3");
            lot.LotDate = QStringLiteral("05-03-07");
            lot.LotTime = QStringLiteral("14:07");
            lot.LotDeclaredWeight = QStringLiteral("%1").arg(80 + n);
            lot.LotCode = QStringLiteral("L%1").arg(n);
            lot.LotProducerCode = QStringLiteral("P%1").arg(n);
            lot.LotProducerName = QStringLiteral("Produttore %1").arg(n);
            for (int k = 1; k <= 15; ++k)
                lot.GradeTotals[size_t(k)] = 1000 * k + n;
            lot.LotBenchRejects = lot.LotSortingRejects = 0;
            TMainTestAccess::State(*main).Lot = lot;
            ASSERT_TRUE(WriteLotRecord(TMainTestAccess::State(*main), n));
        }
        TMainTestAccess::State(*main).Lot = TLotRecord{};
    }
    // The unit working program p with the given totals, and the console seeing it.
    void Working(int program, const std::array<long, 15>& totals)
    {
        UnitSim::Machine m;
        m.state = 4;
        m.program = program;
        sim.SetMachine(m);
        sim.SetTotals(totals);
        NextPoll();
    }
    // The unit reports the end of the lot; the next poll's tick ends it. The lines that went out.
    Lines EndOfLot()
    {
        sim.ClearLog();
        sim.SetState(5);
        NextPoll();
        return sim.Lines();
    }
    // The V preload lines among the lines sent.
    Lines Preloads() const
    {
        Lines preloads;
        for (const std::string& l : sim.Lines())
            if (l.rfind("V8C", 0) == 0)
                preloads.push_back(l);
        return preloads;
    }

    // The link's waits pass ten times faster; the unit answers well within them.
    ScaledClock fast{10};
};
