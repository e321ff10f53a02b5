#pragma once
// The console's way to the file stores of the program-wide state: the archive in use, the run
// display's weights as the run state keeps them, and the error box of a file that failed.
#include "console/TFrame1.h"
#include "console/TMainState.h"
#include "platform/Messages.h"
#include "storage/LotFile.h"
#include "storage/SharedState.h"
#include "storage/TextHelpers.h"
#include "storage/WeightText.h"

#include <QFileInfo>
#include <QLabel>
#include <QString>

// bolle.dat of the data folder, in the layout detected at start-up.
inline LotArchiveFile LotArchive(const TSharedState& state)
{
    return LotArchiveFile(state.DataDir, state.LongLotRecords);
}

// The complete records of the archive, from the size of its file: nothing is read. 0 when it is missing.
inline int LotRecordCount(const LotArchiveFile& file)
{
    return int(QFileInfo(file.Path()).size() / file.RecordSize());
}

// A weight of the run display as the run state keeps it, with the text the file writes it with: a
// kilogram text (holding '.', one decimal) stands for the unit's grams, written as the file writes
// converted kilograms (right-justified in 8), so that the run state keeps them to the gram; any
// other text is the weight it shows, written as shown.
struct RunStateFigureShown {
    LotWeight grams;
    QString text;
};

inline RunStateFigureShown RunStateFigure(const QString& shown, qint64 grams)
{
    if (shown.contains(QLatin1Char('.')))
        return {grams, PadLeft(QString::number(grams), 8)};
    return {GramsField(shown), shown};
}

// The weights of the run display into lot, each as RunStateFigure takes it, with the texts of the
// weight lines into run. Without fromDisplay every weight is 0, written "0".
inline void TakeRunDisplayFigures(const TFrame1& display, const RunFigures& figures, TLotRecord& lot, TRunState& run,
                                  bool fromDisplay = true)
{
    const GradeTableTexts shown = display.Figures();
    auto take = [&](LotWeight& weight, const QString& text, qint64 grams, int line) {
        const RunStateFigureShown f = fromDisplay ? RunStateFigure(text, grams)
                                                  : RunStateFigureShown{0, QStringLiteral("0")};
        weight = f.grams;
        if (line >= 0)
            run.FigureTexts[size_t(line)] = f.text;
    };
    for (int g = 1; g <= 15; ++g)
        take(lot.GradeTotals[size_t(g)], shown.Totals[size_t(g)], figures.RunGradeTotals[size_t(g)],
             g <= 12 ? RunStateFigures::Grade(g) : -1);
    take(lot.LotBenchRejects, shown.BenchRejects, figures.RunBenchRejects, RunStateFigures::kBenchRejects);
    take(lot.LotSortingRejects, shown.SortingRejects, figures.RunSortingRejects, RunStateFigures::kSortingRejects);
}

// The reason a file call gave, in an error box; nothing for a call that failed without one.
inline void ShowFileError(const QString& error)
{
    if (!error.isEmpty())
        Messages().Error(error);
}
