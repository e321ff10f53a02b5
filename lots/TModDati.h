#pragma once
// Lot data during a run "Dati Bolla": lot code, producer and note.
#include "storage/TProducerList.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class TModDati : public QDialog {
    Q_OBJECT
public:
    // producers: the producer list whose row r+1 is row r of the producer combo.
    explicit TModDati(const TProducerList& producers, QWidget* parent = nullptr);

    // Keeps the four edits' texts, each time the dialog becomes active.
    void FormActivate();
    // The chosen producer's row text into Descrizione (as much as it holds) and its code into Codice.
    void produttoriChange();

    QLineEdit* Numero = nullptr;
    QLineEdit* Codice = nullptr;
    QLineEdit* Descrizione = nullptr;
    QComboBox* produttori = nullptr;
    QLineEdit* Note = nullptr;
    QPushButton* Button1 = nullptr;

    QString SavedNumero;
    QString SavedCodice;
    QString SavedDescrizione;
    QString SavedNote;

protected:
    bool event(QEvent* e) override;

private:
    const TProducerList& producers_;
};
