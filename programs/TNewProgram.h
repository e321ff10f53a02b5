#pragma once
// Program editor "Nuovo programma": the working copy of one sorting program. The caller fills it
// (ShowRecord or Clear), shows it modally and, when it returns with OK ("Salva"), reads it back
// (TakeRecord). Every text written into a control, by the operator or by code, runs that control's
// change handler, which keeps the text in its fixed form.
#include "storage/TProgramRecord.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPixmap;
class QPushButton;
class QTabWidget;

// Exit rectangles on the plant picture, in bitmap pixels, entries 1..24 used.
struct TExitRectangles {
    std::array<int, 33> ypos{};
    std::array<int, 33> yposf{};
    std::array<int, 33> xpos{};
    std::array<int, 33> xposf{};
    std::array<int, 33> lpos{};
};

class TNewProgram : public QDialog {
    Q_OBJECT
public:
    explicit TNewProgram(QWidget* parent = nullptr);

    static constexpr int kBoundLength = 4;                        // design length of the weight-bound edits
    static constexpr int kLongestBoundLength = kBoundLength + 1;  // with a multiplier, grades 1 to 12
    static constexpr int kGrades = 15;
    static constexpr int kSlots = 16;
    static constexpr const char* kExitMime = "application/x-orvane-exit";

    // --- fields ---
    const TExitRectangles& ExitRectangles() const { return exits_; }
    void SetExitRectangles(const TExitRectangles& exits) { exits_ = exits; }
    // Set by the caller while the store cannot list a program without a name: "Salva" then asks for one.
    void SetNameRequired(bool required) { nameRequired_ = required; }

    // Component name of exit cell (grade, slot 1..16), in its design spelling.
    static QString ExitCellName(int grade, int slot);
    // Component name of the packaging combo of a grade.
    static QString PackComboName(int grade);

    // Help context of the form and of its two sheets.
    void SetHelpContext(int context);
    int HelpContext() const;

    // --- filling and reading ---
    // Every control empty, the packaging combos "Alternato".
    void Clear();
    // The record into the controls; bounds scaled by the multiplier when it is above 1.
    void ShowRecord(const TProgramRecord& record, int multiplier);
    // The controls into the record; bounds divided by the multiplier when it is above 1. The
    // packaging of grades 13 to 15 (hidden controls) is left as the record holds it. False when a
    // bound is no whole number: it is taken as none, with the conversion error in *error.
    bool TakeRecord(TProgramRecord& record, int multiplier, QString* error) const;
    // The configuration's weight multiplier: the rounding step of the bound edits and, above 1,
    // one more character for the bounds of grades 1 to 12.
    void ApplyWeightMultiplier(int multiplier);
    // The plant picture the exits are dragged from.
    void SetPlantPicture(const QPixmap& picture);

    // The maximum length W the editing rules use for a bound edit: its design length, also while
    // a longer text written by code holds it longer.
    static int BoundLength(const QLineEdit* edit);
    // Writes a bound edit; a text longer than the edit's length is held whole, not cut.
    static void SetBoundText(QLineEdit* edit, const QString& text);

    // --- editing rules ---
    void NomeProgrammaChange(QLineEdit* edit);   // name cut
    void NomeProgrammaChange2(QLineEdit* edit);  // fixed-width field
    void NomeProgrammaChange3(QLineEdit* edit);  // bound normaliser
    void PesoCalMaxChange(int grade);            // band link of an upper bound (grades 1..14)
    void PesoCalMinChange(int grade);            // band link of a lower bound (grades 2..15)
    void PesoCalMin1Exit(QLineEdit* edit);       // bound exit
    void PesoEnter(QComboBox* combo);
    void PesoExit(QComboBox* combo);
    void PageControl1Change();
    void FormShow();
    void Button1Click();

    // --- drag and drop of exits ---
    // The exit whose rectangle holds the bitmap point; 24 when none does.
    int ExitAt(int px, int py) const;
    // Hit test of a press at a point of the picture control.
    void Image1StartDrag(const QPoint& local);
    bool Uscita1aDragOver() const { return SelectedExit >= 1; }
    void Uscita1aDragDrop(QLineEdit* target);
    void Uscita_zero1Click(QLineEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class TNewProgramTestAccess;

    TExitRectangles exits_;
    bool nameRequired_ = false;

    // Rounding step of the bound edits; 0 or less means no rounding.
    int WeightStep = 0;
    // While true, an upper bound is copied into the next grade's lower bound and back.
    bool LinkBands = false;
    // The bound edit whose next change or exit event is ignored; empty for none.
    QString LastEditName;
    // Exit picked on the plant picture by the last press.
    int SelectedExit = 0;

    struct Controls {
        QLineEdit* NomeProgramma = nullptr;
        QPushButton* Button1 = nullptr;
        QTabWidget* PageControl1 = nullptr;
        QWidget* PesiSheet1 = nullptr;
        QWidget* ConfezioneSheet1 = nullptr;
        QLabel* Image1 = nullptr;                             // the plant picture
        std::array<QLineEdit*, 16> NomeCal{};                 // [1..15]
        std::array<QLineEdit*, 16> PesoCalMin{};              // [1..15]
        std::array<QLineEdit*, 16> PesoCalMax{};              // [1..15]
        std::array<std::array<QLineEdit*, 17>, 16> Uscita{};  // [grade 1..15][slot 1..16]
        std::array<QLineEdit*, 17> GlobColumn{};              // [1..16] lime: Uscita_glob1..10, Edit1..6
        std::array<QLineEdit*, 17> ZeroColumn{};              // [1..16] aqua: Uscita_zero1..10, Edit7..12
        std::array<QLabel*, 16> NomeCalb{};                   // [1..15]
        std::array<QLineEdit*, 16> Pconf{};                   // [1..15]
        std::array<QLineEdit*, 16> Nconf{};                   // [1..15]
        std::array<QComboBox*, 16> PackCombo{};               // [1..15]: Peso, Peso1..Peso14
    };
    Controls ui_;

    void BuildWeightsSheet();
    void BuildPackagingSheet();
    QLineEdit* NewEdit(QWidget* parent, const QString& name, int maxLength, int pixelSize);
    bool IsBoundEdit(QObject* o) const;
    // Back to the design length once the text fits it again.
    static void FitBoundLength(QLineEdit* edit);
    void StartExitDrag();
    static int Tag(const QObject* o);
    int helpContext_ = 2;
};
