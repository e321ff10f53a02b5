#include "setup/TParProg.h"

#include "platform/CaptionedControl.h"
#include "platform/ModalForm.h"
#include "platform/UpDownArrows.h"
#include "storage/TextHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QSpinBox* Arrows(QWidget* parent, const char* name)
{
    auto* arrows = NamedControl<UpDownArrows>(parent, QLatin1String(name));
    arrows->setRange(0, 59);
    arrows->setWrapping(false);
    return arrows;
}

}  // namespace

TParProg::TParProg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ParProg"));
    setWindowTitle(QStringLiteral("Parametri  Programma"));
    resize(513, 495);
    auto* grid = new QGridLayout(this);

    ui_.GroupBox1 = new QGroupBox(QStringLiteral("Flag Generali"), this);
    ui_.GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* flags = new QVBoxLayout(ui_.GroupBox1);
    auto check = [&](const char* name, const QString& caption) {
        auto* box = CaptionedControl<QCheckBox>(ui_.GroupBox1, QLatin1String(name), caption);
        box->setLayoutDirection(Qt::RightToLeft);  // caption on the left
        flags->addWidget(box, 0, Qt::AlignLeft | Qt::AlignAbsolute);
        return box;
    };
    ui_.Archiviazione = check("Archiviazione", QStringLiteral("Archiviazione"));
    ui_.StpGrammi = check("StpGrammi", QStringLiteral("Stampa grammature"));
    ui_.TxRemoto = check("TxRemoto", QStringLiteral("Trasmissione al remoto"));
    ui_.StampaBolla = check("StampaBolla", QStringLiteral("Stampa Bolla"));
    grid->addWidget(ui_.GroupBox1, 0, 0, 1, 3);

    int row = 1;
    ui_.Label6 = CaptionedControl<QLabel>(this, QStringLiteral("Label6"), QStringLiteral("Totali espressi in"));
    ui_.TotaliSmb1 = NamedControl<QComboBox>(this, QStringLiteral("TotaliSmb1"));
    ui_.TotaliSmb1->addItems({QStringLiteral("grammi"), QStringLiteral("Kilogrammi")});
    grid->addWidget(ui_.Label6, row, 0);
    grid->addWidget(ui_.TotaliSmb1, row, 1);
    ++row;

    // One row: caption, field, and the field's button or arrows.
    auto addRow = [&](QLabel*& label, const char* labelName, const QString& caption, QLineEdit*& field,
                      const char* fieldName, QWidget* third) {
        label = CaptionedControl<QLabel>(this, QLatin1String(labelName), caption);
        field = NamedControl<QLineEdit>(this, QLatin1String(fieldName));
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(third, row, 2);
        ++row;
    };
    auto button = [&](const char* name, const QString& caption) {
        return CaptionedControl<QPushButton>(this, QLatin1String(name), caption);
    };

    ui_.UpDown1 = Arrows(this, "UpDown1");
    addRow(ui_.Label1, "Label1", QStringLiteral("Auto Rinfresco Totali"), ui_.Delay_refresh, "Delay_refresh",
           ui_.UpDown1);
    ui_.Delay_refresh->setText(QStringLiteral(" 0"));
    ui_.UpDown2 = Arrows(this, "UpDown2");
    addRow(ui_.Label3, "Label3", QStringLiteral("Agg. Tracciabilita"), ui_.delay_update, "delay_update", ui_.UpDown2);
    ui_.Button3 = button("Button3", QStringLiteral("Seleziona Directory Corvenia"));
    addRow(ui_.Label2, "Label2", QStringLiteral("Directory Lettura Barcode"), ui_.bardirectory, "bardirectory",
           ui_.Button3);
    ui_.Button4 = button("Button4", QStringLiteral("Seleziona Directory Tracciabilita"));
    addRow(ui_.Label4, "Label4", QStringLiteral("Directory Tracciabilita"), ui_.Tracciabilita_dir, "Tracciabilita_dir",
           ui_.Button4);
    ui_.Button5 = button("Button5", QStringLiteral("Seleziona Dir Tracciabilita VORSKA"));
    addRow(ui_.Label5, "Label5", QStringLiteral("Directory Tracciabilita VORSKAPEL"), ui_.tracciabilita_dir_vk,
           "tracciabilita_dir_vk", ui_.Button5);

    ui_.Button2 = button("Button2", QStringLiteral("Font Stampe"));
    ui_.Button1 = button("Button1", QStringLiteral("&Salva"));
    grid->addWidget(ui_.Button2, row, 1);
    grid->addWidget(ui_.Button1, row, 2);
    // Room left over by hidden rows goes below the buttons, not into the flags' box.
    grid->setRowStretch(row + 1, 1);

    ui_.FontDialog1 = NamedControl<QFontDialog>(this, QStringLiteral("FontDialog1"));
    ui_.FontDialog1->setOption(QFontDialog::DontUseNativeDialog);
    ui_.OpenDialog1 = NamedControl<QFileDialog>(this, QStringLiteral("OpenDialog1"));
    ui_.OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    ui_.OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    ui_.OpenDialog1->setNameFilters({QStringLiteral("Cassoni Precalibrati (*.p)"),
                                     QStringLiteral("Cassoni Conferiti (*.c)"),
                                     QStringLiteral("Tutti i cassoni (*.c *.p)")});
    ui_.SaveDialog1 = NamedControl<QFileDialog>(this, QStringLiteral("SaveDialog1"));
    ui_.SaveDialog1->setOption(QFileDialog::DontUseNativeDialog);
    ui_.SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite);
    ui_.SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    ui_.SaveDialog1->setNameFilter(QStringLiteral("tutti (*.txt)"));

    connect(ui_.UpDown1, &QSpinBox::valueChanged, this, &TParProg::UpDown1Click);
    connect(ui_.UpDown2, &QSpinBox::valueChanged, this, &TParProg::UpDown2Click);
    connect(ui_.Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_.Button2, &QPushButton::clicked, this, &TParProg::Button2Click);
    connect(ui_.Button3, &QPushButton::clicked, this, &TParProg::Button3Click);
    connect(ui_.Button4, &QPushButton::clicked, this, &TParProg::Button4Click);
    connect(ui_.Button5, &QPushButton::clicked, this, &TParProg::Button5Click);
}

bool TParProg::Execute(TMachineConfig& config, TProgramParams& params, bool resumeLotPending)
{
    params_ = params;
    ui_.Archiviazione->setChecked(config.ArchivingEnabled == 1);
    ui_.StampaBolla->setChecked(config.PrintLotAtEnd == 1);
    ui_.TxRemoto->setChecked(config.RemoteTransmission == 1);
    ui_.StpGrammi->setChecked(config.PrintGramWeights == 1);
    ui_.Archiviazione->setEnabled(!resumeLotPending);
    ui_.TotaliSmb1->setCurrentIndex(config.TotalsInGrams == 1 ? 0 : 1);
    FormShow();
    const bool saved = ShowModal(*this) == QDialog::Accepted;
    params = params_;
    if (!saved)
        return false;
    config.ArchivingEnabled = ui_.Archiviazione->isChecked() ? 1 : 0;
    config.PrintLotAtEnd = ui_.StampaBolla->isChecked() ? 1 : 0;
    config.RemoteTransmission = ui_.TxRemoto->isChecked() ? 1 : 0;
    config.PrintGramWeights = ui_.StpGrammi->isChecked() ? 1 : 0;
    config.TotalsInGrams = ui_.TotaliSmb1->currentIndex() == 0 ? 1 : 0;
    return true;
}

void TParProg::HideTraceControls()
{
    for (QWidget* control : std::initializer_list<QWidget*>{
             ui_.bardirectory, ui_.Button3, ui_.Label2, ui_.delay_update, ui_.UpDown2, ui_.Label3,
             ui_.Tracciabilita_dir, ui_.tracciabilita_dir_vk, ui_.Button4, ui_.Button5, ui_.Label4, ui_.Label5})
        control->hide();
}

void TParProg::FormShow()
{
    // Positions set from here run no click: a value above the arrows' range stays in its field.
    {
        const QSignalBlocker block(ui_.UpDown1);
        ui_.UpDown1->setValue(params_.AutoRefreshMinutes);
    }
    ui_.Delay_refresh->setText(PadLeft(QString::number(params_.AutoRefreshMinutes), 2));
    {
        const QSignalBlocker block(ui_.UpDown2);
        ui_.UpDown2->setValue(params_.AutoUpdateMinutes);
    }
    ui_.delay_update->setText(PadLeft(QString::number(params_.AutoUpdateMinutes), 2));
    ui_.bardirectory->setText(params_.BarcodeDir);
    ui_.Tracciabilita_dir->setText(params_.TraceDir);
    ui_.tracciabilita_dir_vk->setText(params_.SecondTraceDir);
    ui_.OpenDialog1->setDirectory(params_.BarcodeDir);
    ui_.SaveDialog1->setDirectory(params_.TraceDir);
    // As tall as the rows shown (the folder rows may be hidden), as wide as laid out.
    resize(width(), sizeHint().height());
}

void TParProg::UpDown1Click()
{
    params_.AutoRefreshMinutes = ui_.UpDown1->value();
    ui_.Delay_refresh->setText(PadLeft(QString::number(params_.AutoRefreshMinutes), 2));
}

void TParProg::UpDown2Click()
{
    params_.AutoUpdateMinutes = ui_.UpDown2->value();
    ui_.delay_update->setText(PadLeft(QString::number(params_.AutoUpdateMinutes), 2));
}

void TParProg::Button2Click()
{
    ui_.FontDialog1->setCurrentFont(params_.PrintFont);
    if (ShowModal(*ui_.FontDialog1) == QDialog::Accepted)
        params_.PrintFont = ui_.FontDialog1->currentFont();
}

std::optional<QString> TParProg::PickFolder(QFileDialog& dialog, const QString& startDir)
{
    // Tests for null, not for empty: a null string means the dialog keeps the folder it has, while
    // an empty one is still passed on.
    if (!startDir.isNull())
        dialog.setDirectory(startDir);
    // A save dialog needs a file name before it can be accepted. The placeholder "a" lets the user
    // confirm a folder without typing one; nothing here creates that file.
    if (dialog.acceptMode() == QFileDialog::AcceptSave)
        dialog.selectFile(QStringLiteral("a"));
    if (ShowModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    // Guards first() below, which must not be called on an empty list.
    if (files.isEmpty())
        return std::nullopt;
    // For a pick of /dati/lotti/a this gives /dati/lotti.
    return QFileInfo(files.first()).absolutePath();
}

void TParProg::Button3Click()
{
    if (const auto folder = PickFolder(*ui_.OpenDialog1, QString())) {
        ui_.bardirectory->setText(*folder);
        params_.BarcodeDir = ui_.bardirectory->text();
    }
}

void TParProg::Button4Click()
{
    if (const auto folder = PickFolder(*ui_.SaveDialog1, params_.TraceDir)) {
        ui_.Tracciabilita_dir->setText(*folder);
        params_.TraceDir = ui_.Tracciabilita_dir->text();
    }
}

void TParProg::Button5Click()
{
    if (const auto folder = PickFolder(*ui_.SaveDialog1, params_.SecondTraceDir)) {
        ui_.tracciabilita_dir_vk->setText(*folder);
        params_.SecondTraceDir = ui_.tracciabilita_dir_vk->text();
    }
}
