// TMain: reading and writing the operator configuration.
#include "console/TMain.h"

#include "console/StateFiles.h"
#include "console/TFrame1.h"
#include "lots/TNewBolla.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/Ping.h"
#include "platform/SecretBox.h"
#include "programs/TNewProgram.h"
#include "setup/TCalibCorret.h"
#include "setup/TCalibrazione_Linee.h"
#include "setup/TInstallazione.h"
#include "setup/TParProg.h"
#include "setup/TTestTazzeVuote.h"
#include "setup/Tcalimgplani.h"
#include "storage/EventLog.h"
#include "storage/Folders.h"
#include "storage/MachineConfigFile.h"
#include "storage/SharedState.h"
#include "storage/TextHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

namespace {

// Section names shared by LoadConfig and SaveConfig. Changing one here makes the values already
// stored under the old name in existing files fall back to their defaults.
const QString kCustom = QStringLiteral("custom");
const QString kPassword = QStringLiteral("password");
const QString kEncoder = QStringLiteral("encoder");
const QString kPrint = QStringLiteral("print");
const QString kMappa = QStringLiteral("mappa");
const QString kMysql = QStringLiteral("mysql");
const QString kCorrect = QStringLiteral("correct");
// Default of the three export folders when their keys are missing.
const QString kFolderDefault = QStringLiteral("F:\\");

// Deployment setting of the installation password used when [password] installazione is missing.
constexpr const char* kInstallPasswordVariable = "ORVANE_INSTALL_PASSWORD";

// A qz8l.ini in the program folder wins over the qz8.ini of the system folder. The choice is made
// again at each call, so a local file that appears while the program runs is used from the next
// load or save on.
QString ConfigFileIn(const TSharedState& state)
{
    const QString local = FileInFolder(state.ProgramDir, QStringLiteral("qz8l.ini"));
    if (QFile::exists(local))
        return local;
    return IniFile::SystemFolder() + QStringLiteral("/qz8.ini");
}

// LoadConfig opens the password and SaveConfig seals it through this same path. The key file lies
// in the data folder, apart from the ini file, so an ini file moved alone arrives without it.
QString PasswordKeyFile(const TSharedState& state)
{
    return FileInFolder(state.DataDir, QStringLiteral("qz8l.key"));
}

// Only the first letter counts: "S" and "si" are yes, while "no", "0", "yes" and an empty text are
// no. This is why "0" can serve as the default of the tare keys.
bool FirstLetterYes(const QString& value)
{
    return value.startsWith(QLatin1Char('s')) || value.startsWith(QLatin1Char('S'));
}

// A whole-number key; a value that is not one is logged and takes the default.
int WholeNumberKey(const IniFile& ini, const QString& section, const QString& key, int def)
{
    // The default travels as text, so a missing key passes the same test as a stored one and is
    // not logged; only a stored value that is no whole number reaches the log line.
    const QString value = ini.ReadString(section, key, QString::number(def));
    if (const auto n = WholeNumber(value))
        return *n;
    AddLog(QStringLiteral("Configurazione: [%1] %2 non numerico, usato %3\r\n").arg(section, key).arg(def));
    return def;
}

// Unlike WholeNumberKey this logs nothing. It reads the encoder keys that SaveConfig writes padded
// to a fixed width.
int LeadingNumberKey(const IniFile& ini, const QString& section, const QString& key, const QString& def)
{
    return LeadingNumber(ini.ReadString(section, key, def));
}

// One item of the font style list: the text before the first comma, or all but the closing character.
QString StyleItem(const QString& list)
{
    // The list ends in a closing character, as in "fsBold,fsItalic.": with a comma the item is
    // "fsBold", and for the remaining "fsItalic." the last character is dropped.
    const qsizetype comma = list.indexOf(QLatin1Char(','));
    return comma >= 0 ? list.left(comma) : list.left(list.size() - 1);
}

QFont ReadPrintFont(const IniFile& ini)
{
    QFont font;
    font.setFamily(ini.ReadString(kPrint, QStringLiteral("font_name"), QStringLiteral("Arial")));
    const int size = WholeNumberKey(ini, kPrint, QStringLiteral("font_size"), 8);
    // A size of 0 or less keeps the default size of QFont. Such a value can be in the file,
    // because Qt reports a point size of -1 for a font that was set in pixels.
    if (size > 0)
        font.setPointSize(size);
    const QString styles = ini.ReadString(kPrint, QStringLiteral("font_set"), QStringLiteral("fsBold."));
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    // The list is read by position: bold is looked for in the first item, italic in the second.
    // From ",fsItalic." the first item is empty, mid(1) leaves "fsItalic." and only italic is set.
    const QString first = StyleItem(styles);
    font.setBold(first == QLatin1String("fsBold"));
    font.setItalic(StyleItem(styles.mid(first.size() + 1)) == QLatin1String("fsItalic"));
    return font;
}

// Each style after bold brings its own comma, so a font without bold starts with an empty first
// item: italic alone gives ",fsItalic." and no style at all gives ".". ReadPrintFont counts on
// that empty place to find italic second.
QString StyleList(const QFont& font)
{
    QString list = font.bold() ? QStringLiteral("fsBold") : QString();
    if (font.italic())
        list += QStringLiteral(",fsItalic");
    if (font.underline())
        list += QStringLiteral(",fsUnderline");
    if (font.strikeOut())
        list += QStringLiteral(",fsStrikeout");
    return list + QLatin1Char('.');
}

// Default place of one exit on the map, used for the ypos, yposf and lpos keys that the file does
// not hold.
struct MapDefault {
    int ypos;
    int yposf;
    int lpos;
};

// Exits 1..12 lie one under the other; 13 to 24 are empty.
MapDefault MapDefaults(int exit)
{
    static const MapDefault kFirst[12] = {{36, 62, 12},  {63, 89, 11},  {90, 116, 10}, {117, 143, 9},
                                          {144, 171, 8}, {172, 197, 7}, {198, 224, 6}, {225, 252, 5},
                                          {253, 281, 4}, {282, 304, 3}, {305, 334, 2}, {335, 552, 1}};
    if (exit <= 12)
        return kFirst[exit - 1];
    return {553, 553, exit == 13 ? 99 : 0};
}

// Joins name and number without a separator: "ypos" and 3 give "ypos3". Loading and saving both
// build their keys here, so they cannot drift apart.
QString MapKey(const char* name, int exit)
{
    return QLatin1String(name) + QString::number(exit);
}

}  // namespace

QString TMain::ConfigFileName() const
{
    return ConfigFileIn(*state_);
}

void TMain::LoadConfig()
{
    // The reader fills the forms: without them it reads nothing.
    if (!Forms.Complete()) {
        AddLog(QStringLiteral("Configurazione non letta: moduli del programma mancanti\r\n"));
        return;
    }
    TProgramParams& params = settings_.ProgramParams;
    TNewProgram& newProgram = *Forms.NewProgram;
    const IniFile ini(ConfigFileIn(State()));

    settings_.ShowHourlyProduction = ini.ReadString(kCustom, QStringLiteral("prod-oraria"), QStringLiteral("si")) ==
                                     QLatin1String("si");
    params.BarcodeDir = ini.ReadString(kCustom, QStringLiteral("corveniadir"), kFolderDefault);
    params.TraceDir = ini.ReadString(kCustom, QStringLiteral("tracciabilitadir"), kFolderDefault);
    params.SecondTraceDir = ini.ReadString(kCustom, QStringLiteral("trdir_vk"), kFolderDefault);
    State().TraceabilityDir = params.TraceDir;
    State().SecondTraceabilityDir = params.SecondTraceDir;

    if (ini.ValueExists(kPassword, QStringLiteral("installazione"))) {
        settings_.InstallPassword = ini.ReadString(kPassword, QStringLiteral("installazione"), QString());
    } else {
        const QString deployed = qEnvironmentVariable(kInstallPasswordVariable);
        settings_.InstallPassword = deployed.isEmpty() ? std::nullopt : std::optional<QString>(deployed);
    }
    settings_.AboutNotice = ini.ReadString(kCustom, QStringLiteral("copyrigth"),
                                           QStringLiteral("Orvane - programma operatore della calibratrice"));

    settings_.EncoderDirection = ini.ReadString(kEncoder, QStringLiteral("rotation direction"),
                                                QStringLiteral("left")) == QLatin1String("rigth")
                                     ? 1
                                     : 0;
    settings_.TareDelay = LeadingNumberKey(ini, kEncoder, QStringLiteral("delay tara"), QStringLiteral("0"));
    settings_.FcDistance = LeadingNumberKey(ini, kEncoder, QStringLiteral("distanza fc"), QStringLiteral("0"));
    settings_.PointGest = LeadingNumberKey(ini, kEncoder, QStringLiteral("point gest"), QStringLiteral("0"));
    settings_.MagnetThreeStep = ini.ReadString(kEncoder, QStringLiteral("3 step"), QStringLiteral("no")) !=
                                QLatin1String("no");
    settings_.MagnetDuration = LeadingNumberKey(ini, kEncoder, QStringLiteral("durata magneti"), QStringLiteral("50"));
    settings_.RemoteClientId = ini.ReadString(kCustom, QStringLiteral("remote-id"), QString());
    SetServerActive(FirstLetterYes(ini.ReadString(kCustom, QStringLiteral("server-on"), QStringLiteral("no"))));

    settings_.WeightMultiplier = WholeNumberKey(ini, kCustom, QStringLiteral("xmoltiply"), 0);
    newProgram.ApplyWeightMultiplier(settings_.WeightMultiplier);
    Forms.NewBolla->SetWeightMultiplier(settings_.WeightMultiplier > 0 ? settings_.WeightMultiplier : 1);
    Forms.Calibrazione_Linee->SetWeightStep(settings_.WeightMultiplier);
    Forms.TestTazzeVuote->SetWeightStep(settings_.WeightMultiplier);

    settings_.TareIncStep = WholeNumberKey(ini, kCustom, QStringLiteral("lev_dtara"), 1);
    if (settings_.TareIncStep < 1 || settings_.TareIncStep > 6)
        settings_.TareIncStep = 1;
    settings_.TarePerCup = FirstLetterYes(ini.ReadString(kCustom, QStringLiteral("taratazza"), QStringLiteral("0")));
    settings_.TareIncremental = FirstLetterYes(ini.ReadString(kCustom, QStringLiteral("tarainc"), QStringLiteral("0")));
    Forms.Installazione->ShowTareType(settings_);

    params.PrintFont = ReadPrintFont(ini);

    if (ini.ReadString(kCustom, QStringLiteral("barcode_thr"), QStringLiteral("1")) == QLatin1String("1")) {
        Frame11->HideBarcodeViews();
        const QList<QWidget*> traceControls = {Blocco_tracc};
        for (QWidget* control : traceControls)
            control->hide();
        Forms.ParProg->HideTraceControls();
    }
    params.AutoRefreshMinutes = WholeNumberKey(ini, kCustom, QStringLiteral("autorefresh"), 0);
    params.AutoUpdateMinutes = WholeNumberKey(ini, kCustom, QStringLiteral("autoupdate"), 0);
    settings_.BarcodeReaderAddress = ini.ReadString(kCustom, QStringLiteral("ip-tracc"),
                                                    QStringLiteral("192.168.1.100"));
    // The watch follows the address from its next echo on, also after a restore or a new installation.
    Ping2->SetTarget(settings_.BarcodeReaderAddress);

    std::array<TExitCorners, 25> corners;
    TExitRectangles exits = newProgram.ExitRectangles();
    for (int k = 1; k <= 24; ++k) {
        const MapDefault def = MapDefaults(k);
        exits.ypos[k] = ini.ReadInteger(kMappa, MapKey("ypos", k), def.ypos);
        exits.yposf[k] = ini.ReadInteger(kMappa, MapKey("yposf", k), def.yposf);
        exits.xpos[k] = ini.ReadInteger(kMappa, MapKey("xpos", k), 0);
        exits.xposf[k] = ini.ReadInteger(kMappa, MapKey("xposf", k), 800);
        exits.lpos[k] = ini.ReadInteger(kMappa, MapKey("lpos", k), def.lpos);
        corners[k] = {exits.xpos[k], exits.ypos[k], exits.xposf[k], exits.yposf[k]};
    }
    newProgram.SetExitRectangles(exits);
    Forms.calimgplani->ShowExitCorners(corners);

    settings_.LotsInMySQL = ini.ReadBool(kMysql, QStringLiteral("enabled"), false);
    settings_.ProducersInMySQL = ini.ReadBool(kMysql, QStringLiteral("enabledprd"), false);
    settings_.ProgramsInMySQL = ini.ReadBool(kMysql, QStringLiteral("enabledprg"), false);
    settings_.MySqlHost = ini.ReadString(kMysql, QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    settings_.MySqlUser = ini.ReadString(kMysql, QStringLiteral("user"), QStringLiteral("root"));
    const QString storedPassword = ini.ReadString(kMysql, QStringLiteral("passw"), QString());
    if (SecretBox::IsSealed(storedPassword)) {
        QString problem;
        const auto opened = SecretBox::Open(storedPassword, PasswordKeyFile(State()), &problem);
        settings_.MySqlPassword = opened.value_or(QString());
        if (!opened) {
            AddLog(QStringLiteral("Configurazione: password MySQL non leggibile: %1\r\n").arg(problem));
            Messages().Error(QStringLiteral("Password MySQL non leggibile: %1.\nReinserire la password nelle opzioni "
                                            "archivio.")
                                 .arg(problem));
        }
    } else {
        settings_.MySqlPassword = storedPassword;  // typed by hand in clear
    }
    settings_.LotTableName = ini.ReadString(kMysql, QStringLiteral("bolletable"), QStringLiteral("bolle"));
    settings_.ProgramTableName = ini.ReadString(kMysql, QStringLiteral("progtable"), QStringLiteral("programmi"));
    settings_.ProducerTableName = ini.ReadString(kMysql, QStringLiteral("prodtable"), QStringLiteral("produttori"));

    for (int g = 1; g <= 15; ++g)
        settings_.GradeCorrection[g] = ini.ReadBool(kCorrect, QStringLiteral("cal%1").arg(g), false);

    QString error;
    if (settings_.OldBoardMode) {
        LoadMachineConfig4(State().DataDir, State().Machine, &error);
    } else {
        LoadMachineConfig(State().DataDir, State().Machine, &error);
        AppendMachineConfigSuffix();
    }
    ShowFileError(error);
}

bool TMain::SaveConfig()
{
    // The writer reads the forms: without them the file is left as it is.
    if (!Forms.Complete()) {
        AddLog(QStringLiteral("Configurazione non salvata: moduli del programma mancanti\r\n"));
        return false;
    }
    const TProgramParams& params = settings_.ProgramParams;
    const TNewProgram& newProgram = *Forms.NewProgram;
    IniFile ini(ConfigFileIn(State()));

    // A password that cannot be sealed keeps the file's old text; every other key is saved.
    QString passwordProblem;
    std::optional<QString> sealedPassword = QString();
    if (!settings_.MySqlPassword.isEmpty())
        sealedPassword = SecretBox::Seal(settings_.MySqlPassword, PasswordKeyFile(State()), &passwordProblem);

    ini.WriteString(kEncoder, QStringLiteral("rotation direction"),
                    settings_.EncoderDirection == 0 ? QStringLiteral("left") : QStringLiteral("rigth"));
    ini.WriteString(kEncoder, QStringLiteral("3 step"),
                    !settings_.MagnetThreeStep ? QStringLiteral("no") : QStringLiteral("yes"));
    ini.WriteString(kCustom, QStringLiteral("corveniadir"), params.BarcodeDir);
    ini.WriteString(kCustom, QStringLiteral("tracciabilitadir"), params.TraceDir);
    ini.WriteString(kCustom, QStringLiteral("trdir_vk"), params.SecondTraceDir);
    if (settings_.TareDelay >= 0)
        ini.WriteString(kEncoder, QStringLiteral("delay tara"),
                        settings_.TareDelay <= 255 ? PadLeft(QString::number(settings_.TareDelay), 3)
                                                   : QStringLiteral("255"));
    ini.WriteString(kEncoder, QStringLiteral("distanza fc"),
                    settings_.FcDistance < 1000 ? PadLeft(QString::number(settings_.FcDistance), 3)
                                                : QStringLiteral("999"));
    ini.WriteString(kEncoder, QStringLiteral("point gest"),
                    settings_.PointGest < 100 ? PadLeft(QString::number(settings_.PointGest), 2)
                                              : QStringLiteral("94"));
    const bool incremental = settings_.TarePerCup && settings_.TareIncremental;
    ini.WriteString(kCustom, QStringLiteral("taratazza"),
                    settings_.TarePerCup ? QStringLiteral("S") : QStringLiteral("N"));
    ini.WriteString(kCustom, QStringLiteral("tarainc"), incremental ? QStringLiteral("S") : QStringLiteral("N"));
    ini.WriteString(kCustom, QStringLiteral("lev_dtara"),
                    incremental ? QString::number(settings_.TareIncStep) : QStringLiteral("1"));
    if (settings_.MagnetDuration >= 0)
        ini.WriteString(kEncoder, QStringLiteral("durata magneti"),
                        settings_.MagnetDuration <= 100 ? PadLeft(QString::number(settings_.MagnetDuration), 3)
                                                        : QStringLiteral("255"));
    ini.WriteString(kPrint, QStringLiteral("font_name"), params.PrintFont.family());
    ini.WriteInteger(kPrint, QStringLiteral("font_size"), params.PrintFont.pointSize());
    ini.WriteString(kPrint, QStringLiteral("font_set"), StyleList(params.PrintFont));
    ini.WriteInteger(kCustom, QStringLiteral("autorefresh"), params.AutoRefreshMinutes);
    ini.WriteInteger(kCustom, QStringLiteral("autoupdate"), params.AutoUpdateMinutes);
    const TExitRectangles& exits = newProgram.ExitRectangles();
    for (int k = 1; k <= 24; ++k) {
        ini.WriteInteger(kMappa, MapKey("ypos", k), exits.ypos[k]);
        ini.WriteInteger(kMappa, MapKey("yposf", k), exits.yposf[k]);
        ini.WriteInteger(kMappa, MapKey("xpos", k), exits.xpos[k]);
        ini.WriteInteger(kMappa, MapKey("xposf", k), exits.xposf[k]);
        ini.WriteInteger(kMappa, MapKey("lpos", k), exits.lpos[k]);
    }
    ini.WriteBool(kMysql, QStringLiteral("enabled"), settings_.LotsInMySQL);
    ini.WriteBool(kMysql, QStringLiteral("enabledprd"), settings_.ProducersInMySQL);
    ini.WriteBool(kMysql, QStringLiteral("enabledprg"), settings_.ProgramsInMySQL);
    ini.WriteString(kMysql, QStringLiteral("host"), settings_.MySqlHost);
    ini.WriteString(kMysql, QStringLiteral("user"), settings_.MySqlUser);
    if (sealedPassword)
        ini.WriteString(kMysql, QStringLiteral("passw"), *sealedPassword);
    ini.WriteString(kMysql, QStringLiteral("bolletable"), settings_.LotTableName);
    ini.WriteString(kMysql, QStringLiteral("progtable"), settings_.ProgramTableName);
    ini.WriteString(kMysql, QStringLiteral("prodtable"), settings_.ProducerTableName);

    if (!ini.RefusedKey().isEmpty()) {
        // A line end would add lines, or whole sections, to the file.
        Messages().Error(QStringLiteral("Configurazione non salvata: il valore di %1 contiene un ritorno a capo")
                             .arg(ini.RefusedKey()));
        return false;
    }
    if (!ini.UpdateFile()) {
        Messages().Error(QStringLiteral("Unable to write to %1").arg(ini.FileName()));
        return false;
    }
    if (!sealedPassword)
        Messages().Error(QStringLiteral("Password MySQL non salvata: %1.\nLe altre impostazioni sono state salvate.")
                             .arg(passwordProblem));
    return true;
}

bool TMain::SaveMachineConfig()
{
    QString error;
    // The leading colons call the free functions; without them the name would find this member
    // itself, which takes no arguments.
    const bool saved = settings_.OldBoardMode ? ::SaveMachineConfig4(State().DataDir, State().Machine, &error)
                                              : ::SaveMachineConfig(State().DataDir, State().Machine, &error);
    ShowFileError(error);
    // Runs after the write and also when the write failed, so it changes only the machine data in
    // memory. The result returned is that of the file alone.
    AppendMachineConfigSuffix();
    return saved;
}

void TMain::AppendMachineConfigSuffix()
{
    // With the old board mode there is no suffix, and the call does nothing. Otherwise the suffix
    // comes from settings_, so the tare settings and the magnet duration must be up to date before
    // the call.
    if (!settings_.OldBoardMode)
        ::AppendMachineConfigSuffix(State().Machine, settings_.TarePerCup, settings_.TareIncremental,
                                    settings_.TareIncStep, settings_.MagnetDuration);
}
