#pragma once
// Company header "Impostazione Azienda": the four header lines of every printed report.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TImpAzienda : public QDialog {
    Q_OBJECT
public:
    explicit TImpAzienda(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QPlainTextEdit* RichEdit1 = nullptr;
    QPushButton* Salva = nullptr;
};
