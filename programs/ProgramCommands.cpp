#include "programs/ProgramCommands.h"

#include "programs/ProgramTexts.h"
#include "storage/NumberHelpers.h"
#include "storage/TextHelpers.h"

namespace {

QString TwoDigits(int n)
{
    return PadZeros(QString::number(n), 2);
}

}  // namespace

QString ProgramCommands::PackPayload(int grade, const QString& type, const QString& weight, const QString& count)
{
    const QString g = TwoDigits(grade);
    // Grade 3 with "Peso" and "001500" gives "031001500"; a type text other than these three gives
    // the two grade digits alone.
    if (type == QLatin1String("Peso"))
        return g + QLatin1Char('1') + SpacesToZeros(weight.left(6));
    if (type == QLatin1String("Numero"))
        return g + QLatin1Char('2') + SpacesToZeros(count.left(6));
    if (type == QLatin1String("Alternato"))
        return g + QLatin1Char('0') + SpacesToZeros(count.left(6));
    return g;
}

bool ProgramCommands::Build(const TProgramRecord& record, int number, int multiplier, QString* error)
{
    if (number < 1 || number > 99) {
        *error = QStringLiteral(
                     "Il numero di programma %1 non è valido (da 1 a 99): il programma non è stato trasmesso!")
                     .arg(number);
        return false;
    }
    const TProgramTexts shown = ProgramTexts(record, multiplier);
    QString header = TwoDigits(number);
    for (int i = 1; i <= 16; ++i) {
        // The lower bounds of grades 1 to 15 and the upper bound of grade 15, by their edits' names.
        const QString& text = i <= 15 ? shown.MinBounds[size_t(i)] : shown.MaxBounds[15];
        const QString source = i <= 15 ? QStringLiteral("PesoCalMin%1").arg(i) : QStringLiteral("PesoCalMax15");
        const QString value = multiplier >= 2 ? DivideValue(text, multiplier) : text;
        const int width = multiplier >= 2 ? 3 : 4;
        if (value.size() > width) {
            *error = QStringLiteral("Il peso %1 di %2 non entra nel comando F: il programma non è stato trasmesso!")
                         .arg(text, source);
            return false;
        }
        header += SpacesToZeros(multiplier >= 2 ? PadLeft(value, width) : PadZeros(value, width));
    }
    Header = header;
    for (int g = 1; g <= 15; ++g) {
        QString line = TwoDigits(g);
        for (int s = 1; s <= 16; ++s)
            line += SpacesToZeros(shown.Exits[size_t(g)][size_t(s)].left(2));
        Exits[size_t(g)] = line;
        Packs[size_t(g)] = PackPayload(g, shown.PackTypes[size_t(g)], shown.PackWeights[size_t(g)],
                                       shown.PackCounts[size_t(g)]);
    }
    return true;
}
