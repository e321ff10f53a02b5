#pragma once
// The run display of the main window: the grade table with totals per grade, the totals rows,
// the machine's cup fields, the barcode views and the logos.
#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class QLabel;
class QLineEdit;
class QPixmap;
class QTreeWidget;

// The figures of the grade table as shown: per grade (1..15, index 0 unused) and on the totals rows.
struct GradeTableTexts {
    std::array<QString, 16> Totals;
    std::array<QString, 16> Percents;
    QString Worked;
    QString WorkedPercent;
    QString BenchRejects;
    QString BenchPercent;
    QString SortingRejects;
    QString SortingPercent;
    QString GrandTotal;
};

class TFrame1 : public QFrame {
    Q_OBJECT
public:
    explicit TFrame1(QWidget* parent = nullptr);

    // Every text of the grade table and the totals rows emptied.
    void ClearGradeTable();
    // "gr" or "Kg" on every weight-unit label.
    void SetUnitLabels(bool grams);
    // The texts of the weight-unit labels: those beside the grade totals, then the totals rows'.
    QStringList UnitTexts() const;

    // A grade row of the program (1..15): its name, weight range and exits.
    void ShowGradeRow(int grade, const QString& name, const QString& weights, const QString& exits);
    QString GradeName(int grade) const;
    QString GradeWeights(int grade) const;
    // The totals and shares of the grades and the totals rows.
    void ShowFigures(const GradeTableTexts& texts);
    GradeTableTexts Figures() const;

    // The band above the table: the lot resumed, the hourly production, the cost and the logos.
    void ShowPreviousLot(const QString& text);
    void ShowProduction(const QString& text);
    QString ProductionText() const;
    void SetProductionShown(bool shown);
    void ClearCost();
    void ShowLogo(const QPixmap& picture);
    void ShowCustomerPicture(const QPixmap& picture);

    // The machine's cup fields and the feed block notice.
    void ShowCups(const QString& cup, const QString& badCups);
    void SetCupFieldsShown(bool cupNumber, bool badCups);
    void SetFeedBlockShown(bool shown);

    // The barcode views: the codes read, their captions' style, and whether they are shown.
    void ShowCodesP(const QStringList& codes);
    void ShowCodesC(const QStringList& codes);
    void SetBarcodeCaptionStyle(const QString& styleSheet);
    bool BarcodeViewsShown() const;
    void HideBarcodeViews();

private:
    struct Controls {
        // Grade rows 1..15 (index 0 unused).
        std::array<QLabel*, 16> NomeCal{};
        std::array<QLabel*, 16> PesoCal{};
        std::array<QLabel*, 16> Uscite{};
        std::array<QLabel*, 16> TotC{};
        std::array<QLabel*, 16> TotP{};
        // The totals rows.
        QLabel* Lavorato = nullptr;
        QLabel* LavoratoP = nullptr;
        QLabel* Pesato = nullptr;
        QLabel* PesatoP = nullptr;
        QLabel* NonPesato = nullptr;
        QLabel* NonPesatoP = nullptr;
        QLabel* Totale = nullptr;
        // The weight-unit labels beside the grade totals and the totals rows ("gr" or "Kg").
        QList<QLabel*> UnitLabels;

        QLabel* LavorPrec = nullptr;
        QLabel* Production = nullptr;
        QLabel* Costo = nullptr;
        QLabel* Label53 = nullptr;  // "Blocco Alimentaz."
        QLabel* Label54 = nullptr;  // "numero tazza"
        QLabel* Label55 = nullptr;  // "tazze anomale"
        QLineEdit* numtazza = nullptr;
        QLineEdit* tazzebad = nullptr;

        QTreeWidget* barcodeView = nullptr;
        QTreeWidget* BarcodeCView = nullptr;
        QLabel* Label56 = nullptr;
        QLabel* Label57 = nullptr;
        QLabel* Logo2 = nullptr;
        QLabel* Image1 = nullptr;
    };
    Controls ui_;
};
