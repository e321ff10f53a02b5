#pragma once
// The run display of the main window: the grade table with totals per grade, the totals rows,
// the machine's cup fields, the barcode views and the logos.
#include <QFrame>
#include <array>

class QLabel;
class QLineEdit;
class QTreeWidget;

class TFrame1 : public QFrame {
    Q_OBJECT
public:
    explicit TFrame1(QWidget* parent = nullptr);

    // Grade rows 1..15 (index 0 unused).
    std::array<QLabel*, 16> NomeCal{};
    std::array<QLabel*, 16> PesoCal{};
    std::array<QLabel*, 16> Uscite{};
    std::array<QLabel*, 16> TotC{};
    std::array<QLabel*, 16> TotP{};
    // The totals rows.
    QLabel* Lavorato;
    QLabel* LavoratoP;
    QLabel* Pesato;
    QLabel* PesatoP;
    QLabel* NonPesato;
    QLabel* NonPesatoP;
    QLabel* Totale;
    // The weight-unit labels beside the grade totals and the totals rows ("gr" or "Kg").
    QList<QLabel*> UnitLabels;

    QLabel* LavorPrec;
    QLabel* Production;
    QLabel* Costo;
    QLabel* Label53;  // "Blocco Alimentaz."
    QLabel* Label54;  // "numero tazza"
    QLabel* Label55;  // "tazze anomale"
    QLineEdit* numtazza;
    QLineEdit* tazzebad;

    QTreeWidget* barcodeView;
    QTreeWidget* BarcodeCView;
    QLabel* Label56;
    QLabel* Label57;
    QLabel* Logo2;
    QLabel* Image1;

    // Every text of the grade table and the totals rows emptied.
    void ClearGradeTable();
    // "gr" or "Kg" on every weight-unit label.
    void SetUnitLabels(bool grams);
};
