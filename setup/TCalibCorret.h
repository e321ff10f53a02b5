#pragma once
// Grade-correction flags "Caliber to Correct": one check box per grade 1..15. The boxes are the
// flags in force while the program runs; [correct] cal1..cal15 keeps them across runs.
#include <QDialog>
#include <array>

class QCheckBox;
class QPushButton;

class TCalibCorret : public QDialog {
    Q_OBJECT
public:
    explicit TCalibCorret(QWidget* parent = nullptr);

    // Shows the form; true for "Save". "Cancel" leaves the boxes as the operator left them.
    bool Execute();

    // [correct] cal1..cal15 as "1" for a ticked box and "0" otherwise; the rest of the file stays.
    // False, with the reason in *error, when the file cannot be written.
    bool SaveFlags(const QString& iniFileName, QString* error) const;

    std::array<QCheckBox*, 16> Calck{};  // [1..15]: Cal1ck .. Cal15ck
    QPushButton* Button1 = nullptr;      // "Save"
    QPushButton* Button2 = nullptr;      // "Cancel"
};
