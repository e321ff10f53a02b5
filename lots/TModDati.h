#pragma once
// Lot data during a run "Dati Bolla": lot code, producer and note.
#include "storage/TLotRecord.h"
#include "storage/TProducerList.h"

#include <QDialog>

class Dataset;
class QComboBox;
class QLineEdit;
class QPushButton;

class TModDati : public QDialog {
    Q_OBJECT
public:
    // producers: the producer list whose row r+1 is row r of the producer combo.
    explicit TModDati(const TProducerList& producers, QWidget* parent = nullptr);

    // The header the edits hold: lot code, producer code and name, note; the other fields empty.
    TLotRecord Header() const;
    // The header's lot code, producer code and name and note as the edits keep them (6, 6, 20 and
    // 30 characters); the other fields empty.
    static TLotRecord FitHeader(const TLotRecord& header);
    // The four edits from the header's lot code, producer code and name and note.
    void ShowHeader(const TLotRecord& header);
    // The header as it was when the dialog last became active.
    TLotRecord HeaderAtActivation() const;
    // The producer combo from the producers table; emptied without one.
    void FillProducers(Dataset* producers);

    // Keeps the four edits' texts, each time the dialog becomes active.
    void FormActivate();
    // The chosen producer's row text into Descrizione (as much as it holds) and its code into Codice.
    void produttoriChange();

protected:
    bool event(QEvent* e) override;

private:
    struct Controls {
        QLineEdit* Numero = nullptr;
        QLineEdit* Codice = nullptr;
        QLineEdit* Descrizione = nullptr;
        QComboBox* produttori = nullptr;
        QLineEdit* Note = nullptr;
        QPushButton* Button1 = nullptr;
    };
    Controls ui_;
    TLotRecord saved_;
    const TProducerList& producers_;
};
