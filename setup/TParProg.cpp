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

    GroupBox1 = new QGroupBox(QStringLiteral("Flag Generali"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* flags = new QVBoxLayout(GroupBox1);
    auto check = [&](const char* name, const QString& caption) {
        auto* box = CaptionedControl<QCheckBox>(GroupBox1, QLatin1String(name), caption);
        box->setLayoutDirection(Qt::RightToLeft);  // caption on the left
        flags->addWidget(box, 0, Qt::AlignLeft | Qt::AlignAbsolute);
        return box;
    };
    Archiviazione = check("Archiviazione", QStringLiteral("Archiviazione"));
    StpGrammi = check("StpGrammi", QStringLiteral("Stampa grammature"));
    TxRemoto = check("TxRemoto", QStringLiteral("Trasmissione al remoto"));
    StampaBolla = check("StampaBolla", QStringLiteral("Stampa Bolla"));
    grid->addWidget(GroupBox1, 0, 0, 1, 3);

    int row = 1;
    Label6 = CaptionedControl<QLabel>(this, QStringLiteral("Label6"), QStringLiteral("Totali espressi in"));
    TotaliSmb1 = NamedControl<QComboBox>(this, QStringLiteral("TotaliSmb1"));
    TotaliSmb1->addItems({QStringLiteral("grammi"), QStringLiteral("Kilogrammi")});
    grid->addWidget(Label6, row, 0);
    grid->addWidget(TotaliSmb1, row, 1);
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

    UpDown1 = Arrows(this, "UpDown1");
    addRow(Label1, "Label1", QStringLiteral("Auto Rinfresco Totali"), Delay_refresh, "Delay_refresh", UpDown1);
    Delay_refresh->setText(QStringLiteral(" 0"));
    UpDown2 = Arrows(this, "UpDown2");
    addRow(Label3, "Label3", QStringLiteral("Agg. Tracciabilita"), delay_update, "delay_update", UpDown2);
    Button3 = button("Button3", QStringLiteral("Seleziona Directory Corvenia"));
    addRow(Label2, "Label2", QStringLiteral("Directory Lettura Barcode"), bardirectory, "bardirectory", Button3);
    Button4 = button("Button4", QStringLiteral("Seleziona Directory Tracciabilita"));
    addRow(Label4, "Label4", QStringLiteral("Directory Tracciabilita"), Tracciabilita_dir, "Tracciabilita_dir",
           Button4);
    Button5 = button("Button5", QStringLiteral("Seleziona Dir Tracciabilita VORSKA"));
    addRow(Label5, "Label5", QStringLiteral("Directory Tracciabilita VORSKAPEL"), tracciabilita_dir_vk,
           "tracciabilita_dir_vk", Button5);

    Button2 = button("Button2", QStringLiteral("Font Stampe"));
    Button1 = button("Button1", QStringLiteral("&Salva"));
    grid->addWidget(Button2, row, 1);
    grid->addWidget(Button1, row, 2);
    // Room left over by hidden rows goes below the buttons, not into the flags' box.
    grid->setRowStretch(row + 1, 1);

    FontDialog1 = NamedControl<QFontDialog>(this, QStringLiteral("FontDialog1"));
    FontDialog1->setOption(QFontDialog::DontUseNativeDialog);
    OpenDialog1 = NamedControl<QFileDialog>(this, QStringLiteral("OpenDialog1"));
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setNameFilters({QStringLiteral("Cassoni Precalibrati (*.p)"),
                                 QStringLiteral("Cassoni Conferiti (*.c)"),
                                 QStringLiteral("Tutti i cassoni (*.c *.p)")});
    SaveDialog1 = NamedControl<QFileDialog>(this, QStringLiteral("SaveDialog1"));
    SaveDialog1->setOption(QFileDialog::DontUseNativeDialog);
    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite);
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setNameFilter(QStringLiteral("tutti (*.txt)"));

    connect(UpDown1, &QSpinBox::valueChanged, this, &TParProg::UpDown1Click);
    connect(UpDown2, &QSpinBox::valueChanged, this, &TParProg::UpDown2Click);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &TParProg::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TParProg::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TParProg::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TParProg::Button5Click);
}

bool TParProg::Execute(TMachineConfig& config, bool resumeLotPending)
{
    Archiviazione->setChecked(config.ArchivingEnabled == 1);
    StampaBolla->setChecked(config.PrintLotAtEnd == 1);
    TxRemoto->setChecked(config.RemoteTransmission == 1);
    StpGrammi->setChecked(config.PrintGramWeights == 1);
    Archiviazione->setEnabled(!resumeLotPending);
    TotaliSmb1->setCurrentIndex(config.TotalsInGrams == 1 ? 0 : 1);
    FormShow();
    if (ShowModal(*this) != QDialog::Accepted)
        return false;
    config.ArchivingEnabled = Archiviazione->isChecked() ? 1 : 0;
    config.PrintLotAtEnd = StampaBolla->isChecked() ? 1 : 0;
    config.RemoteTransmission = TxRemoto->isChecked() ? 1 : 0;
    config.PrintGramWeights = StpGrammi->isChecked() ? 1 : 0;
    config.TotalsInGrams = TotaliSmb1->currentIndex() == 0 ? 1 : 0;
    return true;
}

void TParProg::FormShow()
{
    // Positions set from here run no click: a value above the arrows' range stays in its field.
    {
        const QSignalBlocker block(UpDown1);
        UpDown1->setValue(AutoRefreshMinutes);
    }
    Delay_refresh->setText(PadLeft(QString::number(AutoRefreshMinutes), 2));
    {
        const QSignalBlocker block(UpDown2);
        UpDown2->setValue(AutoUpdateMinutes);
    }
    delay_update->setText(PadLeft(QString::number(AutoUpdateMinutes), 2));
    bardirectory->setText(BarcodeDir);
    Tracciabilita_dir->setText(TraceDir);
    tracciabilita_dir_vk->setText(SecondTraceDir);
    OpenDialog1->setDirectory(BarcodeDir);
    SaveDialog1->setDirectory(TraceDir);
    // As tall as the rows shown (the folder rows may be hidden), as wide as laid out.
    resize(width(), sizeHint().height());
}

void TParProg::UpDown1Click()
{
    AutoRefreshMinutes = UpDown1->value();
    Delay_refresh->setText(PadLeft(QString::number(AutoRefreshMinutes), 2));
}

void TParProg::UpDown2Click()
{
    AutoUpdateMinutes = UpDown2->value();
    delay_update->setText(PadLeft(QString::number(AutoUpdateMinutes), 2));
}

void TParProg::Button2Click()
{
    FontDialog1->setCurrentFont(PrintFont);
    if (ShowModal(*FontDialog1) == QDialog::Accepted)
        PrintFont = FontDialog1->currentFont();
}

std::optional<QString> TParProg::PickFolder(QFileDialog& dialog, const QString& startDir)
{
    if (!startDir.isNull())
        dialog.setDirectory(startDir);
    if (dialog.acceptMode() == QFileDialog::AcceptSave)
        dialog.selectFile(QStringLiteral("a"));
    if (ShowModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return QFileInfo(files.first()).absolutePath();
}

void TParProg::Button3Click()
{
    if (const auto folder = PickFolder(*OpenDialog1, QString())) {
        bardirectory->setText(*folder);
        BarcodeDir = bardirectory->text();
    }
}

void TParProg::Button4Click()
{
    if (const auto folder = PickFolder(*SaveDialog1, TraceDir)) {
        Tracciabilita_dir->setText(*folder);
        TraceDir = Tracciabilita_dir->text();
    }
}

void TParProg::Button5Click()
{
    if (const auto folder = PickFolder(*SaveDialog1, SecondTraceDir)) {
        tracciabilita_dir_vk->setText(*folder);
        SecondTraceDir = tracciabilita_dir_vk->text();
    }
}
