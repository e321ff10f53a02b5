#include "programs/ProgramCommands.h"

#include "programs/TNewProgram.h"
#include "storage/NumberHelpers.h"
#include "storage/TextHelpers.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

QString TwoDigits(int n)
{
    return PadZeros(QString::number(n), 2);
}

}  // namespace

QString ProgramCommands::PackPayload(int grade, const QString& type, const QString& weight, const QString& count)
{
    const QString g = TwoDigits(grade);
    if (type == QLatin1String("Peso"))
        return g + QLatin1Char('1') + SpacesToZeros(weight.left(6));
    if (type == QLatin1String("Numero"))
        return g + QLatin1Char('2') + SpacesToZeros(count.left(6));
    if (type == QLatin1String("Alternato"))
        return g + QLatin1Char('0') + SpacesToZeros(count.left(6));
    return g;
}

bool ProgramCommands::Build(const TNewProgram& editor, int number, int multiplier, QString* error)
{
    if (number < 1 || number > 99) {
        *error = QStringLiteral(
                     "Il numero di programma %1 non è valido (da 1 a 99): il programma non è stato trasmesso!")
                     .arg(number);
        return false;
    }
    QString header = TwoDigits(number);
    for (int i = 1; i <= 16; ++i) {
        const QLineEdit* source = i <= 15 ? editor.PesoCalMin[size_t(i)] : editor.PesoCalMax[15];
        const QString text = source->text();
        const QString value = multiplier >= 2 ? DivideValue(text, multiplier) : text;
        const int width = multiplier >= 2 ? 3 : 4;
        if (value.size() > width) {
            *error = QStringLiteral("Il peso %1 di %2 non entra nel comando F: il programma non è stato trasmesso!")
                         .arg(text, source->objectName());
            return false;
        }
        header += SpacesToZeros(multiplier >= 2 ? PadLeft(value, width) : PadZeros(value, width));
    }
    Header = header;
    for (int g = 1; g <= 15; ++g) {
        QString line = TwoDigits(g);
        for (int s = 1; s <= 16; ++s)
            line += SpacesToZeros(editor.Uscita[size_t(g)][size_t(s)]->text().left(2));
        Exits[size_t(g)] = line;
        Packs[size_t(g)] = PackPayload(g, editor.PackCombo[size_t(g)]->currentText(), editor.Pconf[size_t(g)]->text(),
                                       editor.Nconf[size_t(g)]->text());
    }
    return true;
}
