#pragma once
// The main window and the run state that every subsystem consults.
#include "TMainForms.h"

#include <QMainWindow>
#include <QString>
#include <optional>

class QLabel;
class TFrame1;

class TMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TMain(QWidget* parent = nullptr);

    TMainForms Forms;

    // Operator configuration (qz8l.ini, else qz8.ini in IniFile::SystemFolder()), then c31.cfg.
    void LoadConfig();
    // Writes the settings the program edits; false after an error box when the file cannot be written.
    bool SaveConfig();
    // c31.cfg in the layout of the board in use, and the suffix the 6-line string carries.
    bool SaveMachineConfig();
    void AppendMachineConfigSuffix();

    // True when the entry is the installation password; with no password configured nothing matches.
    bool InstallPasswordMatches(const QString& entry) const;
    // The remote-control server listens while this is on.
    void SetServerActive(bool on);
    bool ServerActive() const { return serverActive_; }

    bool OldBoardMode = false;  // "-o": older control unit, 4-line c31.cfg
    int WeightMultiplier = 0;   // grams per control-unit weight unit; 0 none
    bool ShowHourlyProduction = false;
    std::optional<QString> InstallPassword;
    QString AboutNotice;
    int EncoderDirection = 0;  // 0 anticlockwise, 1 clockwise
    int TareDelay = 0;
    int FcDistance = 0;
    int PointGest = 0;
    int MagnetThreeStep = 0;
    int MagnetDuration = 0;
    int TareIncStep = 1;
    bool TarePerCup = false;
    bool TareIncremental = false;
    QString BarcodeReaderAddress;
    bool LotsInMySQL = false;
    bool ProducersInMySQL = false;
    bool ProgramsInMySQL = false;
    QString MySqlHost;
    QString MySqlUser;
    QString MySqlPassword;
    QString LotTableName;
    QString ProgramTableName;
    QString ProducerTableName;

    QLabel* Blocco_tracc;
    TFrame1* Frame11;

private:
    bool serverActive_ = false;
};
