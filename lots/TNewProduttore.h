#pragma once
// Producer form "Nuovo Produttore": number (shown only), code and name.
#include <QDialog>
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;

// A producer as the form shows it: its number (shown only), code and name.
struct ProducerRecord {
    QString Number;
    QString Code;
    QString Name;
};

class TNewProduttore : public QDialog {
    Q_OBJECT
public:
    explicit TNewProduttore(QWidget* parent = nullptr);

    // The producer shown, and as it stands in the edits.
    void ShowProducer(const ProducerRecord& producer);
    ProducerRecord Producer() const;
    // Every edit emptied, and no code of its own.
    void Clear();

    // Set by the caller before each showing: whether the table holds a code.
    std::function<bool(const QString&)> CodeExists;
    // The code of the producer the form edits; empty for a new producer. That code is the
    // producer's own and does not count as taken.
    void SetOwnCode(const QString& code) { ownCode_ = code; }
    const QString& OwnCode() const { return ownCode_; }

    // The code edit has lost the focus: a code another producer has is emptied, with a box.
    void Cod_ProdExit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Controls {
        QLineEdit* num_prod = nullptr;
        QLineEdit* Cod_Prod = nullptr;
        QLineEdit* nome_prod = nullptr;
        QPushButton* Button1 = nullptr;
    };
    Controls ui_;
    QString ownCode_;
};
