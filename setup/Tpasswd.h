#pragma once
// Service password prompt "Password Accesso Servizio".
#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class Tpasswd : public QDialog {
    Q_OBJECT
public:
    // Wrong passwords in a row after which the prompt waits before it takes the next one.
    static constexpr int kWrongBeforeWait = 3;
    static constexpr int kWaitMs = 5000;

    explicit Tpasswd(QWidget* parent = nullptr);

    // "Entra": OK with at least one character typed, Cancel with none.
    void Button1Click();

    // The edit emptied and the prompt shown; true when it closes with OK and the typed text is
    // the stored password. No stored password accepts nothing; a wrong one shows no message.
    bool Ask(const std::optional<QString>& stored);

    // The typed text against the stored password: an Argon2id hash in its encoded form
    // ("$argon2id$v=19$...") is verified, any other text compared exactly, letter case included.
    static bool PasswordMatches(const QString& typed, const QString& stored);

    int WrongInARow() const { return wrongInARow_; }

protected:
    bool event(QEvent* e) override;

private:
    struct Controls {
        QLabel* Label1 = nullptr;
        QLineEdit* passwd = nullptr;
        QPushButton* Button1 = nullptr;
    };
    Controls ui_;

    int wrongInARow_ = 0;
    QTimer* wait_ = nullptr;  // the pause after too many wrong passwords
};
