/*
 * Puts the machine configuration and the installation settings on screen for editing, and prints
 * them on request. Execute runs the cycle: Fill writes both structures into the controls, the
 * dialog is shown, and after an accepted close Take reads the controls back. Button1Click tests
 * the ranges before it accepts, and Take relies on that for the fields it covers. The tare type is
 * set by ShowTareType, not by Fill. The encoder direction is held in a member, since its button
 * only pictures it, and the sheet is printed from what the controls show, saved or not.
 */
#include "setup/TInstallazione.h"

#include "platform/CaptionedControl.h"
#include "platform/Messages.h"
#include "platform/ModalForm.h"
#include "platform/NumberText.h"
#include "platform/PrinterCanvas.h"
#include "setup/InstallationSheet.h"
#include "storage/TextHelpers.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

namespace {

// The two extra choices of TipoAttivMagn1 for board types above 1. They must be added in this
// order, as items 2 and 3, because Fill and Take calculate with the item index.
const QString kThreeStepVariable = QStringLiteral("60% /3 Passi");
const QString kThreeStepFull = QStringLiteral("100% /3 Passi");

// Right-justifies a number for its edit, so that 5 at width 2 has one blank before it.
QString Width(int value, int width)
{
    return PadLeft(QString::number(value), width);
}

}  // namespace

TInstallazione::TInstallazione(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Installazione"));
    setWindowTitle(QStringLiteral("Installazione"));
    resize(698, 522);
    auto* layout = new QGridLayout(this);
    auto* left = new QGridLayout;
    auto* middle = new QGridLayout;
    auto* right = new QGridLayout;
    layout->addLayout(left, 0, 0);
    layout->addLayout(middle, 0, 1);
    layout->addLayout(right, 0, 2);

    auto caption = [this](QGridLayout* grid, int row, const QString& text, QWidget* control) {
        grid->addWidget(new QLabel(text, this), row, 0);
        grid->addWidget(control, row, 1);
    };
    // A maxLength of 0 leaves the edit without a limit of its own.
    auto edit = [this](const QString& name, int maxLength = 0) {
        auto* e = NamedControl<QLineEdit>(this, name);
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        return e;
    };

    ui_.ComSel1 = NamedControl<QComboBox>(this, QStringLiteral("ComSel1"));
    // The item index is the stored port index: 0 for a port not enabled, n for COMn. ComSel2
    // follows the same rule, so items may not be reordered in either list.
    ui_.ComSel1->addItem(QStringLiteral("non abilitata"));
    for (int n = 1; n <= 9; ++n)
        ui_.ComSel1->addItem(QStringLiteral("COM%1").arg(n));
    ui_.ComSel2 = NamedControl<QComboBox>(this, QStringLiteral("ComSel2"));
    ui_.ComSel2->addItems({QStringLiteral("non abilitata"), QStringLiteral("COM1"), QStringLiteral("COM2")});
    ui_.LineeSel1 = NamedControl<QComboBox>(this, QStringLiteral("LineeSel1"));
    // Editable, so a number outside the list can be typed; Button1Click holds it to 1 to 6, and
    // the exits below to 1 to 30.
    ui_.LineeSel1->setEditable(true);
    for (int n = 1; n <= 6; ++n)
        ui_.LineeSel1->addItem(QString::number(n));
    ui_.UsciteSel2 = NamedControl<QComboBox>(this, QStringLiteral("UsciteSel2"));
    ui_.UsciteSel2->setEditable(true);
    for (int n = 1; n <= 30; ++n)
        ui_.UsciteSel2->addItem(QString::number(n));
    ui_.NumTazze1 = edit(QStringLiteral("NumTazze1"));
    ui_.TipoAttivMagn1 = NamedControl<QComboBox>(this, QStringLiteral("TipoAttivMagn1"));
    ui_.TipoAttivMagn1->addItems({QStringLiteral("variabile"), QStringLiteral("100%")});
    caption(left, 0, QStringLiteral("Seriale Centralina"), ui_.ComSel1);
    caption(left, 1, QStringLiteral("Seriale Ausiliaria"), ui_.ComSel2);
    caption(left, 2, QStringLiteral("Numero linee"), ui_.LineeSel1);
    caption(left, 3, QStringLiteral("Numero Uscite"), ui_.UsciteSel2);
    caption(left, 4, QStringLiteral("Numero Tazze/L."), ui_.NumTazze1);
    caption(left, 5, QStringLiteral("Tipo attiv. Magn."), ui_.TipoAttivMagn1);

    ui_.pgest = edit(QStringLiteral("pgest"));
    ui_.distfc = edit(QStringLiteral("distfc"));
    ui_.rittara = edit(QStringLiteral("rittara"));
    ui_.tiptara = NamedControl<QComboBox>(this, QStringLiteral("tiptara"));
    // Take and ShowTareType depend on this order: 0 is tare per line, 1 tare per cup, and from 2
    // on incremental tare with a step of index - 1, so "TARA INC.(3gr)" is index 4.
    ui_.tiptara->addItems({QStringLiteral("TARA/LINEA"), QStringLiteral("TARA/TAZZA")});
    for (int step = 1; step <= 6; ++step)
        ui_.tiptara->addItem(QStringLiteral("TARA INC.(%1gr)").arg(step));
    ui_.DurataMagn = edit(QStringLiteral("DurataMagn"));
    // Two digit positions, where an empty one is displayed as 0. text() drops such positions, so
    // the value is read through displayText() throughout.
    ui_.DurataMagn->setInputMask(QStringLiteral("99;0"));
    ui_.SpeedButton1 = NamedControl<QToolButton>(this, QStringLiteral("SpeedButton1"));
    ui_.SpeedButton1->setIconSize(QSize(64, 32));
    ui_.Button2 = CaptionedControl<QPushButton>(this, QStringLiteral("Button2"), QStringLiteral("Stampa"));
    ui_.Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("&Salva"));
    // Enter in a field neither prints nor saves: each button only by its own click.
    ui_.Button2->setAutoDefault(false);
    ui_.Button1->setAutoDefault(false);
    caption(middle, 0, QStringLiteral("pgest"), ui_.pgest);
    caption(middle, 1, QStringLiteral("Dist. FC"), ui_.distfc);
    caption(middle, 2, QStringLiteral("Rit. Tara"), ui_.rittara);
    caption(middle, 3, QStringLiteral("Tipo Tara"), ui_.tiptara);
    caption(middle, 4, QStringLiteral("Durata Att."), ui_.DurataMagn);
    middle->addWidget(new QLabel(QStringLiteral("verso rotazione encoder"), this), 5, 0, 1, 2);
    middle->addWidget(ui_.SpeedButton1, 6, 0, 1, 2);
    middle->addWidget(ui_.Button2, 7, 0);
    middle->addWidget(ui_.Button1, 7, 1);

    right->addWidget(new QLabel(QStringLiteral("Distanza Uscite"), this), 0, 0, 1, 4);
    for (int e = 1; e <= 30; ++e) {
        ui_.Dist[e] = edit(QStringLiteral("Dist%1").arg(e), 2);
        ui_.DistLabel[e] = new QLabel(QStringLiteral("Us. %1").arg(e), this);
        // Two columns of 15 exits: exit 17 goes to column 2, row 1 + 16 % 15 = 2, level with exit
        // 2.
        const int column = e <= 15 ? 0 : 2;
        const int row = 1 + (e - 1) % 15;
        right->addWidget(ui_.DistLabel[e], row, column);
        right->addWidget(ui_.Dist[e], row, column + 1);
        // Exits 25 to 30 are hidden but still filled, checked and taken, so their distances pass
        // through a save along with the others.
        if (e >= 25) {
            ui_.Dist[e]->hide();
            ui_.DistLabel[e]->hide();
        }
    }

    ui_.GroupBox1 = new QGroupBox(QStringLiteral("Parametri Pesatura"), this);
    ui_.GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* weighing = new QGridLayout(ui_.GroupBox1);
    ui_.FaseZero = edit(QStringLiteral("FaseZero"));
    ui_.Apertura = edit(QStringLiteral("Apertura"));
    weighing->addWidget(new QLabel(QStringLiteral("Fase Zero Encoder"), ui_.GroupBox1), 0, 0);
    weighing->addWidget(ui_.FaseZero, 0, 1);
    weighing->addWidget(new QLabel(QStringLiteral("Apertura Magneti"), ui_.GroupBox1), 0, 2);
    weighing->addWidget(ui_.Apertura, 0, 3);
    weighing->addWidget(new QLabel(QStringLiteral("Lettura I/F"), ui_.GroupBox1), 2, 0);
    weighing->addWidget(new QLabel(QStringLiteral("K-peso"), ui_.GroupBox1), 3, 0);
    for (int i = 1; i <= 6; ++i) {
        ui_.Ini[i] = edit(QStringLiteral("Ini%1").arg(i));
        ui_.Fin[i] = edit(QStringLiteral("Fin%1").arg(i));
        ui_.Kappa[i] = edit(QStringLiteral("Kappa%1").arg(i));
        weighing->addWidget(new QLabel(QStringLiteral("Linea %1").arg(i), ui_.GroupBox1), 1, 2 * i - 1, 1, 2);
        weighing->addWidget(ui_.Ini[i], 2, 2 * i - 1);
        weighing->addWidget(ui_.Fin[i], 2, 2 * i);
        weighing->addWidget(ui_.Kappa[i], 3, 2 * i - 1, 1, 2);
    }
    layout->addWidget(ui_.GroupBox1, 1, 0, 1, 3);

    connect(ui_.Button1, &QPushButton::clicked, this, &TInstallazione::Button1Click);
    connect(ui_.Button2, &QPushButton::clicked, this, &TInstallazione::Button2Click);
    connect(ui_.SpeedButton1, &QToolButton::clicked, this, &TInstallazione::SpeedButton1Click);
}

void TInstallazione::ShowEncoderDirection()
{
    // The pictures lie in the working directory; without one the button names the direction.
    const QString file = encoderDirection_ == 1 ? QStringLiteral("encrigth.bmp") : QStringLiteral("encleft.bmp");
    const QPixmap picture(QDir::current().filePath(file));
    ui_.SpeedButton1->setIcon(QIcon(picture));
    ui_.SpeedButton1->setText(picture.isNull()
                                  ? (encoderDirection_ == 1 ? QStringLiteral("DESTRA") : QStringLiteral("SINISTRA"))
                                  : QString());
    ui_.SpeedButton1->setToolButtonStyle(picture.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
}

void TInstallazione::SpeedButton1Click()
{
    // Only the member and the picture change here; the settings receive the direction in Take, so
    // closing without "Salva" discards the turn.
    encoderDirection_ = encoderDirection_ == 1 ? 0 : 1;
    ShowEncoderDirection();
}

void TInstallazione::Fill(const TMachineConfig& config, const TInstallSettings& settings, int boardType)
{
    // These come on top of the two fixed items at each call. Execute takes them off again after
    // the showing, or they would pile up.
    if (boardType > 1)
        ui_.TipoAttivMagn1->addItems({kThreeStepVariable, kThreeStepFull});
    // A stored index the list does not have selects nothing. Button1Click refuses an empty
    // selection, so a port must then be chosen before saving.
    ui_.ComSel1->setCurrentIndex(
        config.ControlPortIndex >= 0 && config.ControlPortIndex < ui_.ComSel1->count() ? config.ControlPortIndex : -1);
    ui_.ComSel2->setCurrentIndex(
        config.AuxPortIndex >= 0 && config.AuxPortIndex < ui_.ComSel2->count() ? config.AuxPortIndex : -1);
    ui_.LineeSel1->setCurrentText(Width(config.LineCount, 1));
    ui_.UsciteSel2->setCurrentText(Width(config.ExitCount, 2));
    ui_.NumTazze1->setText(Width(config.CupsPerLine, 4));
    if (config.MagnetActivationType == 1 || config.MagnetActivationType == 2) {
        // Three-step adds 2, and the type, 1 or 2, picks within the pair: three-step with type 2
        // gives 2 + 2 - 1 = 3, "100% /3 Passi".
        const int item = (settings.MagnetThreeStep ? 2 : 0) + config.MagnetActivationType - 1;
        // With a board type of 1 or less the three-step items are missing. Nothing is selected
        // then, and Take leaves the stored activation as it was.
        ui_.TipoAttivMagn1->setCurrentIndex(item < ui_.TipoAttivMagn1->count() ? item : -1);
    }
    ui_.FaseZero->setText(Width(config.EncoderZeroPhase, 2));
    // Lines and exits count from 1, in the controls as in the configuration arrays; index 0 is not
    // touched.
    for (int i = 1; i <= 6; ++i) {
        ui_.Ini[i]->setText(Width(config.ReadWindowStart[size_t(i)], 2));
        ui_.Fin[i]->setText(Width(config.ReadWindowEnd[size_t(i)], 2));
        ui_.Kappa[i]->setText(Width(config.LineKappa[size_t(i)], 4));
    }
    ui_.Apertura->setText(Width(config.MagnetOpening, 2));
    for (int e = 1; e <= 30; ++e)
        ui_.Dist[e]->setText(Width(config.ExitDistance[size_t(e)], 2));
    // Anything other than 0 becomes 1, so the rest of the code deals with two directions only.
    encoderDirection_ = settings.EncoderDirection != 0 ? 1 : 0;
    ShowEncoderDirection();
    ui_.rittara->setText(Width(settings.TareDelay, 1));
    ui_.distfc->setText(Width(settings.FcDistance, 3));
    ui_.pgest->setText(Width(settings.PointGest, 2));
    // A stored duration above 99 (the configuration file allows up to 255) is shown whole, so that a
    // Salva that changes nothing keeps it.
    filledDuration_ = settings.MagnetDuration;
    const int positions = settings.MagnetDuration > 99 ? 3 : 2;
    // The mask must be set before the text, because it decides how many characters setText keeps:
    // 200 under two positions would end up as 20.
    ui_.DurataMagn->setInputMask(positions == 3 ? QStringLiteral("999;0") : QStringLiteral("99;0"));
    // Zeros instead of blanks fill every position of the mask: a duration of 5 is set as "05".
    ui_.DurataMagn->setText(SpacesToZeros(Width(settings.MagnetDuration, positions)));
}

void TInstallazione::Take(TMachineConfig& config, TInstallSettings& settings) const
{
    settings.MagnetDuration = LeadingNumber(ui_.DurataMagn->displayText());
    const int tare = ui_.tiptara->currentIndex();
    // Without a selection the index is -1 and no branch applies, so the tare settings keep their
    // values. TareIncStep changes only when an incremental item is chosen.
    if (tare == 0 || tare == 1) {
        settings.TarePerCup = tare == 1;
        settings.TareIncremental = false;
    } else if (tare >= 2) {
        // Incremental tare is a form of tare per cup, so both flags are set; index 4 gives a step
        // of 3.
        settings.TarePerCup = true;
        settings.TareIncremental = true;
        settings.TareIncStep = tare - 1;
    }
    // In these three edits a text that is no whole number gives 0.
    settings.TareDelay = WholeNumber(ui_.rittara->text()).value_or(0);
    settings.FcDistance = WholeNumber(ui_.distfc->text()).value_or(0);
    settings.PointGest = WholeNumber(ui_.pgest->text()).value_or(0);
    settings.EncoderDirection = encoderDirection_ == 1 ? 1 : 0;
    for (int e = 1; e <= 30; ++e)
        config.ExitDistance[size_t(e)] = LeadingNumber(ui_.Dist[e]->text());
    config.MagnetOpening = LeadingNumber(ui_.Apertura->text());
    config.EncoderZeroPhase = LeadingNumber(ui_.FaseZero->text());
    for (int i = 1; i <= 6; ++i) {
        config.ReadWindowStart[size_t(i)] = LeadingNumber(ui_.Ini[i]->text());
        config.ReadWindowEnd[size_t(i)] = LeadingNumber(ui_.Fin[i]->text());
        config.LineKappa[size_t(i)] = LeadingNumber(ui_.Kappa[i]->text());
    }
    config.LineCount = LeadingNumber(ui_.LineeSel1->currentText());
    config.ExitCount = LeadingNumber(ui_.UsciteSel2->currentText());
    config.CupsPerLine = LeadingNumber(ui_.NumTazze1->text());
    const int magnet = ui_.TipoAttivMagn1->currentIndex();
    // The reverse of the calculation in Fill: index 3 gives type 3 % 2 + 1 = 2 with three-step on,
    // index 0 type 1 with it off. An index of -1 leaves both values alone.
    if (magnet >= 0 && magnet <= 3) {
        config.MagnetActivationType = magnet % 2 + 1;
        settings.MagnetThreeStep = magnet >= 2;
    }
    // Button1Click lets no empty selection through, so both indexes are real items here.
    config.ControlPortIndex = ui_.ComSel1->currentIndex();
    config.AuxPortIndex = ui_.ComSel2->currentIndex();
}

void TInstallazione::Button1Click()
{
    // Every value must fit its field of c31.cfg and of the configuration string, so that none is
    // stored shifted or cut.
    struct Field {
        QString name;
        int value;
        int low;
        int high;
    };
    // All values are gathered first and tested in one loop, so each field needs only its name and
    // limits, and every refusal reads the same.
    std::vector<Field> fields;
    auto add = [&fields](const QString& name, const QString& text, int low, int high) {
        fields.push_back({name, LeadingNumber(text), low, high});
    };
    // A missing selection is entered as -1, below its lower limit of 0, so that the loop reports
    // it like any number out of range.
    if (ui_.ComSel1->currentIndex() < 0)
        fields.push_back({QStringLiteral("Seriale Centralina"), -1, 0, 9});
    if (ui_.ComSel2->currentIndex() < 0)
        fields.push_back({QStringLiteral("Seriale Ausiliaria"), -1, 0, 2});
    add(QStringLiteral("Numero linee"), ui_.LineeSel1->currentText(), 1, 6);
    add(QStringLiteral("Numero Uscite"), ui_.UsciteSel2->currentText(), 1, 30);
    add(QStringLiteral("Numero Tazze/L."), ui_.NumTazze1->text(), 1, 999);
    add(QStringLiteral("Fase Zero Encoder"), ui_.FaseZero->text(), 0, 99);
    add(QStringLiteral("Apertura Magneti"), ui_.Apertura->text(), 0, 99);
    for (int i = 1; i <= 6; ++i) {
        add(QStringLiteral("Lettura I/F inizio Linea %1").arg(i), ui_.Ini[i]->text(), 0, 99);
        add(QStringLiteral("Lettura I/F fine Linea %1").arg(i), ui_.Fin[i]->text(), 0, 99);
        add(QStringLiteral("K-peso Linea %1").arg(i), ui_.Kappa[i]->text(), 0, 9999);
    }
    for (int e = 1; e <= 30; ++e)
        add(QStringLiteral("Distanza Us. %1").arg(e), ui_.Dist[e]->text(), 0, 99);
    // The duration takes 0 to 99; a larger stored one is kept as long as it is left unchanged.
    const int duration = LeadingNumber(ui_.DurataMagn->displayText());
    // With 200 filled in, an unchanged 200 passes without a test, a change to 150 is refused and a
    // change to 99 is taken.
    if (duration != filledDuration_)
        fields.push_back({QStringLiteral("Durata Att."), duration, 0, 99});
    // The first field out of range is reported and ends the check with the dialog still open;
    // accept() is reached only when all gathered values are within their limits.
    for (const Field& f : fields) {
        if (f.value < f.low || f.value > f.high) {
            Messages().Error(QStringLiteral("%1: valore non ammesso, inserire un valore da %2 a %3")
                                 .arg(f.name)
                                 .arg(f.low)
                                 .arg(f.high));
            return;
        }
    }
    accept();
}

bool TInstallazione::Execute(TMachineConfig& config, TInstallSettings& settings, int boardType)
{
    Fill(config, settings, boardType);
    const bool saved = ShowModal(*this) == QDialog::Accepted;
    // Closed in any other way, both structures stay as the caller passed them.
    if (saved)
        Take(config, settings);
    // Back to the two fixed items, so that the next Fill can add the others afresh for its own
    // board type. This must come after Take, which still needs the selected index: removing the
    // chosen item would change it.
    while (ui_.TipoAttivMagn1->count() > 2)
        ui_.TipoAttivMagn1->removeItem(ui_.TipoAttivMagn1->count() - 1);
    return saved;
}

void TInstallazione::Button2Click()
{
    InstallationSheetData d;
    d.Printed = QDateTime::currentDateTime();
    d.ComSel1 = ui_.ComSel1->currentText();
    d.ComSel2 = ui_.ComSel2->currentText();
    d.LineeSel1 = ui_.LineeSel1->currentText();
    d.UsciteSel2 = ui_.UsciteSel2->currentText();
    d.NumTazze1 = ui_.NumTazze1->text();
    d.TipoAttivMagn1 = ui_.TipoAttivMagn1->currentText();
    d.DurataMagn = ui_.DurataMagn->displayText();  // text() leaves out the positions that show 0
    d.FaseZero = ui_.FaseZero->text();
    d.Apertura = ui_.Apertura->text();
    // Taken from the member, since the button shows the direction only as a picture or a word.
    d.EncoderDirection = encoderDirection_;
    for (size_t line = 1; line <= 6; ++line) {
        d.Ini[line] = ui_.Ini[line]->text();
        d.Fin[line] = ui_.Fin[line]->text();
        d.Kappa[line] = ui_.Kappa[line]->text();
    }
    // The sheet gets the 24 exits that are visible in the dialog.
    for (size_t e = 1; e <= 24; ++e)
        d.Dist[e] = ui_.Dist[e]->text();
    PrinterCanvas canvas;
    // A failed print is reported only when the canvas has an error text; otherwise the dialog
    // simply stays as it is.
    if (!PrintInstallationSheet(canvas, printFont_, d) && !canvas.Error().isEmpty())
        Messages().Error(canvas.Error());
}

void TInstallazione::ShowTareType(const TInstallSettings& settings)
{
    // The reverse of the tare branch in Take: a step of 3 selects index 4. Tare per line wins over
    // the incremental flag, so TarePerCup off gives index 0 whatever the flag holds. Fill does not
    // touch this list, so the choice has to be set here before Execute.
    ui_.tiptara->setCurrentIndex(!settings.TarePerCup ? 0 : !settings.TareIncremental ? 1 : settings.TareIncStep + 1);
}

void TInstallazione::SetPrintFont(const QFont& font)
{
    // Used by the next Button2Click; the dialog's own controls keep their font.
    printFont_ = font;
}
