#pragma once
// Firmware upload progress "Caricamento in Corso": runs the boot-loader dialogue thread while it is
// shown, shows the kernel version and the progress, and closes itself once the new firmware has
// been started. Closing it ends the dialogue after the line in progress and frees the port.
#include <QDialog>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class comQz8;

class Tupload_firmware : public QDialog {
    Q_OBJECT
public:
    explicit Tupload_firmware(QWidget* parent = nullptr);
    ~Tupload_firmware() override;

    // The image file and the port of the next showing.
    void Prepare(const QString& fileName, qint32 port)
    {
        fileName_ = fileName;
        comNumber_ = port;
    }
    const QString& FileName() const { return fileName_; }
    // The boot-loader dialogue thread is running.
    bool DialogueRunning() const { return bootThread_ != nullptr; }

    // The new firmware was programmed and started in the last showing.
    bool Completed() const { return completed_; }
    // Lines the boot loader refused with "?" in the last showing.
    int RejectedLines() const { return rejected_; }
    // The operator declined the upload that the boot loader's prompt offered.
    void DeclinePrompt(double at)
    {
        promptDeclined_ = true;
        promptDeclinedAt_ = at;
    }
    void ClearPromptDeclined() { promptDeclined_ = false; }
    // Declined, and less than `pause` before `now` (Clock::Now() values).
    bool PromptDeclinedWithin(double now, double pause) const
    {
        return promptDeclined_ && now - promptDeclinedAt_ < pause;
    }

    void FormShow();
    void Timer1Timer();
    void FormClose();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Reports once why nothing is programmed.
    void ReportNothingToProgram();

    struct Controls {
        QLabel* Label1 = nullptr;
        QProgressBar* ProgressBar1 = nullptr;
        QLabel* Label2 = nullptr;
        QLabel* Firmware = nullptr;
        QPushButton* Button1 = nullptr;
        QTimer* Timer1 = nullptr;
    };
    Controls ui_;
    QString fileName_;
    qint32 comNumber_ = 0;
    quint8 runPending_ = 0;
    std::unique_ptr<comQz8> bootThread_;
    bool promptDeclined_ = false;
    double promptDeclinedAt_ = 0;
    bool completed_ = false;
    int rejected_ = 0;
    bool reported_ = false;
    bool closing_ = false;
};
