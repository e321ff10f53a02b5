#include "programs/ProgramTexts.h"

#include "storage/NumberHelpers.h"
#include "storage/ProgramsFile.h"
#include "storage/TextHelpers.h"

QString ShownBound(const std::optional<int>& bound, int multiplier)
{
    const QString stored = BoundText(bound);
    return multiplier > 1 ? ScaleValue(stored, multiplier) : stored;
}

QString CutText(const QString& text, int maxLength)
{
    return text.left(maxLength - 1);
}

QString FixedWidthText(const QString& text, int maxLength)
{
    const int width = maxLength - 1;
    QString t = text.left(width);
    if (t.size() < width)
        t += QString(width - t.size(), QLatin1Char('0'));
    return SpacesToZeros(t);
}

TProgramTexts ProgramTexts(const TProgramRecord& r, int multiplier)
{
    TProgramTexts t;
    t.Name = CutText(r.ProgramName, kProgramNameLength);
    for (size_t g = 1; g <= 15; ++g) {
        t.GradeNames[g] = CutText(r.GradeNames[g], kGradeNameLength);
        t.MinBounds[g] = ShownBound(r.GradeWeights[g - 1], multiplier);
        t.MaxBounds[g] = ShownBound(r.GradeWeights[g], multiplier);
        for (size_t s = 1; s <= 16; ++s)
            t.Exits[g][s] = FixedWidthText(r.GradeExits[g][s], kExitCellLength);
        t.PackWeights[g] = FixedWidthText(r.PackWeights[g], kPackValueLength);
        t.PackCounts[g] = FixedWidthText(r.PackCounts[g], kPackValueLength);
        t.PackTypes[g] = r.PackTypes[g];
    }
    return t;
}
