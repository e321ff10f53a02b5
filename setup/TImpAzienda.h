#pragma once
// Company header "Impostazione Azienda": the four header lines of every printed report.
#include "storage/TCompanyHeader.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TImpAzienda : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 96;

    explicit TImpAzienda(QWidget* parent = nullptr);

    // The four lines into the memo, the caret at the start; shown modally. On "Salva" the memo's
    // first four text lines, unchanged (a missing line empty), become company's lines and the result
    // is true; closed any other way nothing changes.
    bool Execute(TCompanyHeader& company);

private:
    struct Controls {
        QLabel* Label1 = nullptr;
        QPlainTextEdit* RichEdit1 = nullptr;
        QPushButton* Salva = nullptr;
    };
    Controls ui_;

    void RichEdit1Change();

    QString accepted_;  // the memo's last text within its length
};
