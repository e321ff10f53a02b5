/*
 * Edits the head count and hourly rate of three staff categories and shows what the crew costs per
 * hour and per minute, in lire and euro. Lire is the currency that is kept: SetCosts loads and
 * CostTexts returns the persons and lire texts, while the euro edits are only another view of the
 * rates. Typing in a lire or euro edit rewrites its partner, and a focus test keeps the two from
 * answering each other. Totals come from RecalcCosts, and the figures for the running cost from
 * TakeCosts. "Salva" closes the dialog only after Button1Click has passed the texts; writing them
 * to disk is a separate call to SaveCosts.
 */
#include "setup/TImpCosti.h"

#include "platform/CaptionedControl.h"
#include "platform/Messages.h"
#include "platform/ModalForm.h"
#include "platform/NumberText.h"
#include "storage/CostFile.h"
#include "storage/TextHelpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace {

// The number with the given decimals, right-justified to width.
QString Fixed(long double value, int decimals, int width = 0)
{
    return PadLeft(QString::number(double(value), 'f', decimals), width);
}

// A number with an optional exponent ("1.5e3"), leading blanks allowed; nothing else.
std::optional<double> CostNumber(const QString& text)
{
    if (const auto plain = LenientDecimal(text))
        return plain;
    const qsizetype e = text.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    // -1 means there is no exponent, and 0 that nothing stands before it; neither is a number.
    if (e <= 0)
        return std::nullopt;
    const auto mantissa = LenientDecimal(text.left(e));
    const auto exponent = WholeNumber(text.mid(e + 1));
    // Blanks may lead the whole text but not the exponent, so "1e 3" is refused.
    if (!mantissa || !exponent || text.mid(e + 1).startsWith(QLatin1Char(' ')))
        return std::nullopt;
    // "1.5e3" gives 1.5 * 10^3 = 1500.
    const double value = *mantissa * std::pow(10.0, *exponent);
    // An exponent such as 400 overflows to infinity; that text then counts as no number and does
    // not reach the totals.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

TImpCosti::TImpCosti(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ImpCosti"));
    setWindowTitle(QStringLiteral("Impostazione Costi"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("N. Persone"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Costo Orario"), this), 0, 2);
    // Addresses of the ui_ members, so that one loop can create and store the edits of all three
    // categories.
    QLineEdit** persons[3] = {&ui_.NPers1, &ui_.NPers2, &ui_.NPers3};
    QLineEdit** lire[3] = {&ui_.CostoL1, &ui_.CostoL2, &ui_.CostoL3};
    QLineEdit** euro[3] = {&ui_.CostoE1, &ui_.CostoE2, &ui_.CostoE3};
    for (int i = 0; i < 3; ++i) {
        const int row = 1 + i;
        grid->addWidget(new QLabel(QStringLiteral("Categoria %1").arg(i + 1), this), row, 0);
        *persons[i] = NamedControl<QLineEdit>(this, QStringLiteral("NPers%1").arg(i + 1));
        *lire[i] = NamedControl<QLineEdit>(this, QStringLiteral("CostoL%1").arg(i + 1));
        *euro[i] = NamedControl<QLineEdit>(this, QStringLiteral("CostoE%1").arg(i + 1));
        grid->addWidget(*persons[i], row, 1);
        grid->addWidget(*lire[i], row, 2);
        grid->addWidget(new QLabel(QStringLiteral("£"), this), row, 3);
        grid->addWidget(*euro[i], row, 4);
        grid->addWidget(new QLabel(QStringLiteral("Euro"), this), row, 5);
        const int category = i + 1;
        // RecalcCosts writes to the total labels, which are created further down, so no edit may
        // be given a text before they exist.
        connect(*persons[i], &QLineEdit::textChanged, this, &TImpCosti::RecalcCosts);
        connect(*lire[i], &QLineEdit::textChanged, this, [this, category] { LireChange(category); });
        connect(*euro[i], &QLineEdit::textChanged, this, [this, category] { EuroChange(category); });
    }
    QLabel** totals[4] = {&ui_.CostoCompL, &ui_.CostoCompE, &ui_.CostoMinutoL, &ui_.CostoMinutoE};
    const char* names[4] = {"CostoCompL", "CostoCompE", "CostoMinutoL", "CostoMinutoE"};
    grid->addWidget(new QLabel(QStringLiteral("Costo orario complessivo"), this), 4, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Costo / Minuto"), this), 5, 0, 1, 2);
    for (int i = 0; i < 4; ++i) {
        *totals[i] = CaptionedControl<QLabel>(this, QString::fromLatin1(names[i]), QStringLiteral("1'000'000"));
        (*totals[i])->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // i / 2 picks the row and i % 2 the currency: i = 3, CostoMinutoE, goes to row 5, column
        // 4, with its unit in column 5.
        grid->addWidget(*totals[i], 4 + i / 2, 2 + 2 * (i % 2));
        grid->addWidget(new QLabel(i % 2 == 0 ? QStringLiteral("£") : QStringLiteral("Euro"), this), 4 + i / 2,
                        3 + 2 * (i % 2));
    }
    ui_.Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("&Salva"));
    connect(ui_.Button1, &QPushButton::clicked, this, &TImpCosti::Button1Click);
    grid->addWidget(ui_.Button1, 6, 4);
}

QLineEdit* TImpCosti::Persons(int category) const
{
    QLineEdit* const edits[3] = {ui_.NPers1, ui_.NPers2, ui_.NPers3};
    // Categories count from 1 to 3 and the array from 0; callers keep to that range.
    return edits[category - 1];
}

QLineEdit* TImpCosti::Lire(int category) const
{
    QLineEdit* const edits[3] = {ui_.CostoL1, ui_.CostoL2, ui_.CostoL3};
    return edits[category - 1];
}

QLineEdit* TImpCosti::Euro(int category) const
{
    QLineEdit* const edits[3] = {ui_.CostoE1, ui_.CostoE2, ui_.CostoE3};
    return edits[category - 1];
}

void TImpCosti::LireChange(int category)
{
    const std::optional<int> value = WholeNumber(Lire(category)->text());
    // Only the edit being typed in converts. Setting the euro text below triggers EuroChange,
    // which stops at its own focus test. Without that, typing 1000 lire would show 0.52 euro, and
    // 0.52 euro would turn the typed 1000 into 1007.
    if (!value || !Lire(category)->hasFocus())
        return;
    Euro(category)->setText(Fixed((long double)(*value) / kLirePerEuro, 2, 4));
    RecalcCosts();
}

void TImpCosti::EuroChange(int category)
{
    const std::optional<double> value = CostNumber(Euro(category)->text());
    if (!value || !Euro(category)->hasFocus())
        return;
    // Rounded to whole lire: 10 euro are 19362.7 lire, shown as 19363.
    Lire(category)->setText(Fixed((long double)(*value) * kLirePerEuro, 0, 4));
    RecalcCosts();
}

void TImpCosti::TakeCrew(std::array<int, 4>& persons, std::array<double, 4>& lireHour) const
{
    for (int i = 1; i <= 3; ++i) {
        persons[size_t(i)] = WholeNumber(Persons(i)->text()).value_or(0);
        lireHour[size_t(i)] = CostNumber(Lire(i)->text()).value_or(0);
    }
}

void TImpCosti::RecalcCosts()
{
    std::array<int, 4> persons{};
    std::array<double, 4> lireHour{};
    TakeCrew(persons, lireHour);
    long double total = 0;
    for (int i = 1; i <= 3; ++i)
        total += (long double)(persons[size_t(i)]) * (long double)(lireHour[size_t(i)]);
    // Two persons at 20000 lire and one at 25000 make 65000 an hour and 1083.33 a minute, shown as
    // 1083. The euro labels are worked out from the unrounded figures: 33.570 and 0.559.
    const long double perMinute = total / 60;
    ui_.CostoCompL->setText(Fixed(total, 0, 7));
    ui_.CostoCompE->setText(Fixed(total / kLirePerEuro, 3));
    ui_.CostoMinutoL->setText(Fixed(perMinute, 0, 7));
    ui_.CostoMinutoE->setText(Fixed(perMinute / kLirePerEuro, 3));
}

void TImpCosti::ShowEuroCosts()
{
    for (int i = 1; i <= 3; ++i) {
        // Asks for no focus, unlike LireChange, so it also serves texts set by the program.
        // EuroChange ignores an edit without focus, so the lire texts stay as they were.
        if (const std::optional<int> value = WholeNumber(Lire(i)->text()))
            Euro(i)->setText(Fixed((long double)(*value) / kLirePerEuro, 2, 4));
    }
}

void TImpCosti::SetCosts(const TCostRecord& costs)
{
    for (int i = 1; i <= 3; ++i) {
        Persons(i)->setText(costs.CostPersons[size_t(i)]);
        // A lire text set while its edit has no focus updates neither its euro edit nor the
        // totals; ShowEuroCosts and RecalcCosts do that.
        Lire(i)->setText(costs.CostLireHour[size_t(i)]);
    }
}

TCostRecord TImpCosti::CostTexts() const
{
    TCostRecord costs;
    for (int i = 1; i <= 3; ++i) {
        costs.CostPersons[size_t(i)] = Persons(i)->text();
        costs.CostLireHour[size_t(i)] = Lire(i)->text();
    }
    return costs;
}

TTakenCosts TImpCosti::TakeCosts() const
{
    TTakenCosts taken;
    // Read back from the label, so it is the rounded figure of the last RecalcCosts, 1083 rather
    // than 1083.33. RunCostLire below is worked out afresh from the edits.
    taken.CostPerMinute = CostNumber(ui_.CostoMinutoL->text()).value_or(0);
    TakeCrew(taken.CategoryPersons, taken.CategoryLireHour);
    long double perMinute = 0;
    for (int i = 1; i <= 3; ++i)
        perMinute += (long double)(taken.CategoryPersons[size_t(i)]) *
                     (long double)(taken.CategoryLireHour[size_t(i)]) / 60;
    // nearbyintl follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5
    // gives 4.
    taken.RunCostLire = qint64(std::nearbyintl(perMinute));
    return taken;
}

void TImpCosti::Button1Click()
{
    // Each text must fit its field of c31.cst, so that no figure is stored cut or shifted.
    struct Field {
        QLineEdit* edit;
        QString name;
        int width;
        int maximum;
    };
    for (int i = 1; i <= 3; ++i) {
        const Field fields[2] = {{Persons(i), QStringLiteral("N. Persone della Categoria %1").arg(i), 2, 99},
                                 {Lire(i), QStringLiteral("Costo Orario della Categoria %1").arg(i), 6, 999999}};
        for (const Field& f : fields) {
            const QString text = f.edit->text();
            const std::optional<double> value = CostNumber(text);
            // Value and length are both tested, as neither implies the other: as a rate, "1e6" is
            // short but above 999999, and "100000.5" is within the maximum but longer than 6
            // characters.
            const bool fits = value ? (*value >= 0 && *value <= f.maximum && text.trimmed().size() <= f.width)
                                    : text.trimmed().size() <= f.width;
            if (!fits) {
                Messages().Error(
                    QStringLiteral("%1: valore non ammesso, inserire un numero da 0 a %2").arg(f.name).arg(f.maximum));
                f.edit->setFocus();
                return;
            }
        }
    }
    accept();
}

bool TImpCosti::Execute()
{
    return ShowModal(*this) == QDialog::Accepted;
}

bool TImpCosti::SaveCosts(const QString& dataDir, const TCostRecord& costs, QString* error)
{
    return SaveCostSettings(dataDir, costs, true, error);
}
