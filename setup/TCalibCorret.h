#pragma once
// Grade-correction flags "Caliber to Correct": one check box per grade 1..15, for the flags in force
// while the program runs; [correct] cal1..cal15 keeps them across runs.
#include <QDialog>
#include <array>

class QCheckBox;
class QPushButton;

// [1..15]: the grades whose correction is in force.
using TGradeCorrection = std::array<bool, 16>;

class TCalibCorret : public QDialog {
    Q_OBJECT
public:
    explicit TCalibCorret(QWidget* parent = nullptr);

    // The boxes from flags, the form shown; the boxes as the operator left them go back into flags
    // ("Cancel" too). True for "Save".
    bool Execute(TGradeCorrection& flags);

    // [correct] cal1..cal15 as "1" for a set flag and "0" otherwise; the rest of the file stays.
    // False, with the reason in *error, when the file cannot be written.
    static bool SaveFlags(const QString& iniFileName, const TGradeCorrection& flags, QString* error);

private:
    struct Controls {
        std::array<QCheckBox*, 16> Calck{};  // [1..15]: Cal1ck .. Cal15ck
        QPushButton* Button1 = nullptr;      // "Save"
        QPushButton* Button2 = nullptr;      // "Cancel"
    };
    Controls ui_;
};
