#pragma once
// Encoder-test display "Test Encoder": turn, value and the last five errors.
#include <QDialog>
#include <array>

class QLabel;
struct rcTestEncoder;

class TTestEncoder : public QDialog {
    Q_OBJECT
public:
    explicit TTestEncoder(QWidget* parent = nullptr);

    // The seven fields emptied, as the form opens.
    void Clear();
    // The encoder values as the loop takes them, unscaled.
    void ShowEncoder(const rcTestEncoder& values);

private:
    struct Controls {
        QLabel* NGiro = nullptr;
        QLabel* Valore = nullptr;
        std::array<QLabel*, 6> Errore{};  // Errore1..Errore5 (index 0 unused)
    };
    Controls ui_;
};
