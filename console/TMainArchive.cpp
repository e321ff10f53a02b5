// The archive menus: the archive options, emptying an archive, the "Salva su Usb Pen" notices, the
// backup and restore of the configuration files, and the conversion of bolle.dat to the table bolle.
#include "console/TMain.h"

#include "console/LogLine.h"
#include "console/StateFiles.h"
#include "lots/ConfigBackup.h"
#include "lots/LotConversion.h"
#include "lots/TNewBolla.h"
#include "lots/TNewProduttore.h"
#include "lots/TOptionArchivio.h"
#include "platform/Dataset.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/ModalForm.h"
#include "platform/MySqlConnection.h"
#include "platform/ProgramDir.h"
#include "storage/LotFile.h"
#include "storage/SafeFile.h"
#include "storage/SharedState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTimeEdit>
#include <QTimer>

namespace {

// Shown by Rows and Empty when they are given no table, so their callers need no box of their own.
const QString kClosed = QStringLiteral("Archivio non disponibile: il database MySQL non è collegato.");
const QString kNoProducers = QStringLiteral("database produttori non presente!");
const QString kLotPending = QStringLiteral("Cancellazione non possibile, Bolla precedente in corso.");

// Rows of the table, or nothing after the error box of a closed or failed table.
std::optional<int> Rows(Dataset* table)
{
    // The callers pass the raw pointer of a unique_ptr, which is null while no table object
    // exists.
    if (!table) {
        Messages().Error(kClosed);
        return std::nullopt;
    }
    // Counted on the server: a table read on demand holds one row at most.
    const auto rows = table->CountRows();
    if (!rows) {
        table->ShowError();
        return std::nullopt;
    }
    return int(*rows);
}

// Every row of the table deleted, the table read again; false after the error box.
bool Empty(Dataset* table)
{
    if (!table) {
        Messages().Error(kClosed);
        return false;
    }
    // The order matters: a closed table is opened first, then emptied, then read again, and the
    // first step that fails ends the chain with its error box. A failure of the last step comes
    // after EmptyTable has reported success, so false does not prove that the rows are still
    // there.
    if ((!table->Active() && !table->Open()) || !table->EmptyTable() || !table->Refresh()) {
        table->ShowError();
        return false;
    }
    return true;
}

// The files a backup or restore left alone, in one box.
void TellNotCopied(const ConfigBackup::Outcome& o)
{
    // Both lists go into a single box, one line for each file; with both lists empty no box
    // appears.
    QStringList lines;
    for (const QString& f : o.Missing)
        lines << QStringLiteral("File non trovato, non copiato: ") + QDir::toNativeSeparators(f);
    for (const QString& f : o.SameFile)
        lines << QStringLiteral("Origine e destinazione sono lo stesso file, non copiato: ") +
                     QDir::toNativeSeparators(f);
    if (!lines.isEmpty())
        Messages().Information(lines.join(QLatin1Char('\n')));
}

}  // namespace

// --- archive options ---

void TMain::ShowArchiveOptions(const QString& caption, bool& inMySql, QString& tableName)
{
    if (!Forms.OptionArchivio)
        return;
    // A dialog left without a result gives nothing, and the settings then stay exactly as they
    // were.
    const std::optional<ArchiveOptions> options = Forms.OptionArchivio->Edit(
        caption, {inMySql, settings_.MySqlHost, settings_.MySqlUser, settings_.MySqlPassword, tableName});
    if (!options)
        return;
    // The copy has to be taken before the next assignments: inMySql and tableName are references
    // to members of settings_, so writing them changes the settings at once. ApplyArchiveSettings
    // needs the old values to see what changed and to undo it.
    const TMainSettings before = settings_;
    inMySql = options->InMySql;
    settings_.MySqlHost = options->HostName;
    settings_.MySqlUser = options->UserName;
    settings_.MySqlPassword = options->Password;
    tableName = options->TableName;
    // Applied before saving, because a change that cannot take effect is put back in settings_ and
    // the file must receive what is really in force. The result is not needed here: a failure has
    // already been told.
    ApplyArchiveSettings(before, true);
    SaveConfig();
}

bool TMain::DatabaseWanted() const
{
    // One connection serves the three archives, so a single switch is enough to want it.
    return settings_.LotsInMySQL || settings_.ProgramsInMySQL || settings_.ProducersInMySQL;
}

bool TMain::DatabaseOpen() const
{
    const ArchiveConnection& a = archives_;
    // All three tables must be active, whichever archives are switched to MySQL. With only the
    // lots in the database, a closed programs table still makes this false. Each pointer is tested
    // before it is used.
    return a.DatabaseBolle && a.DatabaseBolle->IsConnected() && a.Tablebolle && a.Tablebolle->Active() && a.tableprog &&
           a.tableprog->Active() && a.tableprod && a.tableprod->Active();
}

bool TMain::ApplyArchiveSettings(const TMainSettings& before, bool fromOptions)
{
    // A resumed lot carries its number in the archive it came from.
    if (settings_.LotsInMySQL != before.LotsInMySQL && endOfLot_.ResumeLotPending) {
        // Put back before the switches are evaluated below, so that the rest works with the lot
        // archive unchanged. Other changes made in the same dialog or restore still go on.
        settings_.LotsInMySQL = before.LotsInMySQL;
        Messages().Information(QStringLiteral("Cambio archivio Bolle non possibile, Bolla precedente in corso."));
    }
    auto sameSwitches = [](const TMainSettings& a, const TMainSettings& b) {
        return a.LotsInMySQL == b.LotsInMySQL && a.ProgramsInMySQL == b.ProgramsInMySQL &&
               a.ProducersInMySQL == b.ProducersInMySQL;
    };
    // Copies the three switches alone; the login and the table names are left for the caller to
    // decide on.
    auto takeSwitches = [](TMainSettings& to, const TMainSettings& from) {
        to.LotsInMySQL = from.LotsInMySQL;
        to.ProgramsInMySQL = from.ProgramsInMySQL;
        to.ProducersInMySQL = from.ProducersInMySQL;
    };
    const bool wanted = DatabaseWanted();
    const bool open = DatabaseOpen();
    const bool newLogin = settings_.MySqlUser != before.MySqlUser || settings_.MySqlPassword != before.MySqlPassword;
    // The connection already matches the switches and no open connection needs another login.
    // Example: the lots are in MySQL and the programs are now switched there too, so wanted and
    // open are both true and reading the lists again is enough. A new login while nothing is open
    // and nothing is wanted also ends here.
    if (wanted == open && !(open && newLogin)) {
        if (!sameSwitches(settings_, before)) {
            FillProgramList();
            FillProducerList();
            FillProducerComboData();
            Forms.NewBolla->SetProducerNameVisible(!(open && settings_.LotsInMySQL));
        }
        return true;
    }
    // The main loop waits meanwhile: no end of lot may find the switches and the tables apart.
    const bool ticking = Timer1->isActive();
    // Started again below only if it was running on entry, so a caller that had it stopped finds
    // it stopped.
    Timer1->stop();
    QString failure;
    // An open connection is closed in both remaining cases: when no archive wants it any more, and
    // when it has to be opened again with the new login.
    if (open) {
        LogLine(QStringLiteral("closing Mysql connection....."));
        CloseDatabase();
    }
    // Opened as start-up opens it, with the lists of the archives as the switches now say.
    const bool ok = !wanted || OpenDatabase();
    bool oldLogin = false;
    if (!ok) {
        // Worked out before takeSwitches, after which the switches would always compare equal.
        const bool asked = !sameSwitches(settings_, before);
        takeSwitches(settings_, before);
        if (open) {
            // The connection that was open comes back with the login it had.
            oldLogin = newLogin;
            // Only a login that replaced a working one is undone. If nothing was open before, the
            // new user name and password stay in settings_ although the opening failed. The
            // function returns false even when this second opening succeeds, since the requested
            // change did not take effect.
            settings_.MySqlUser = before.MySqlUser;
            settings_.MySqlPassword = before.MySqlPassword;
            OpenDatabase();
        }
        // The second sentence depends on the caller. After a restore the file on disk keeps the
        // restored switches, as that path does not save, and they count at the next start. From
        // the options dialog the save that follows writes the old switches.
        QString text = QStringLiteral("Collegamento al database MySQL non riuscito: gli archivi restano come erano.");
        if (!fromOptions)
            text += QStringLiteral("\nLa configurazione ripristinata sarà usata dal prossimo avvio.");
        else if (asked)
            text += QStringLiteral("\nLa scelta \"Usa MYSQL database\" non è stata salvata.");
        if (oldLogin)
            text += QStringLiteral("\nUserName e Password restano quelli di prima.");
        failure = text;
    } else if (!wanted) {
        // With no database wanted OpenDatabase was not called, so the lists are filled here from
        // the store now in use.
        FillProgramList();
        FillProducerComboData();
    }
    // The producer's name comes from the producers of the table while the lots are there.
    Forms.NewBolla->SetProducerNameVisible(!(DatabaseOpen() && settings_.LotsInMySQL));
    if (ticking)
        Timer1->start();
    // The box waits until Timer1 is running again, so that the main loop is not left stopped while
    // the operator reads it.
    if (!ok)
        Messages().Error(failure);
    return ok;
}

void TMain::PropArchivio1Click()
{
    ShowArchiveOptions(QStringLiteral("Opzioni Archivio Bolle"), settings_.LotsInMySQL, settings_.LotTableName);
}

void TMain::OpzioniArchivio2Click()
{
    ShowArchiveOptions(QStringLiteral("Opzioni Archivio Programmi"), settings_.ProgramsInMySQL,
                       settings_.ProgramTableName);
}

void TMain::opzioniArchivio1Click()
{
    ShowArchiveOptions(QStringLiteral("Opzioni Archivio Produttori"), settings_.ProducersInMySQL,
                       settings_.ProducerTableName);
}

// --- emptying ---

void TMain::AzzeramentoBolle1Click()
{
    const QString question = QStringLiteral("Cancellare archivio Bolle? non sarà possibile recuperarlo.");
    // The lot that is running would be stored where the emptied archive no longer has it.
    if (settings_.LotsInMySQL) {
        // Tested before the question, so the operator is not asked to confirm something that would
        // then be refused.
        if (endOfLot_.ResumeLotPending) {
            Messages().Information(kLotPending);
            return;
        }
        if (Messages().YesNo(question))
            Empty(archives_.Tablebolle.get());
        return;
    }
    // In file mode the whole archive is one file: emptying it means removing the file, and a
    // missing file counts as an empty archive.
    const QString path = LotArchiveFile::Path(State().DataDir);
    if (!QFileInfo::exists(path)) {
        Messages().Information(QStringLiteral("Archivio Bolle vuoto!"));
        return;
    }
    if (endOfLot_.ResumeLotPending) {
        Messages().Information(kLotPending);
        return;
    }
    if (!Messages().YesNo(question))
        return;
    QString error;
    if (!RemoveFile(path, &error)) {
        Messages().Error(error);
        return;
    }
    Messages().Information(QStringLiteral("Archivio Bolle cancellato!"));
}

void TMain::AzzeramentoBolle2Click()
{
    if (!settings_.ProducersInMySQL) {
        Messages().Information(kNoProducers);
        return;
    }
    // Stored lots name their producers, so one row in the lots table is enough to refuse. When the
    // rows cannot be counted the command ends too, Rows having shown the error: an unknown count
    // is never taken as zero.
    const auto lots = Rows(archives_.Tablebolle.get());
    if (!lots)
        return;
    if (*lots > 0) {
        Messages().Information(QStringLiteral("Archivio bolle non vuoto impossibile azzerare archivio Produttori!"));
        return;
    }
    if (!Messages().YesNo(QStringLiteral("Cancellare archivio Produttori? non sarà possibile recuperarlo.")))
        return;
    // The list is read again only after a successful emptying; on failure Empty has already shown
    // the error and the list stays.
    if (Empty(archives_.tableprod.get()))
        FillProducerList();
}

void TMain::AzzeramentoBolle3Click()
{
    if (!settings_.ProgramsInMySQL)
        return;
    // The same rule as for the producers: stored lots refer to programs by number, so the programs
    // table is emptied only when the lots table is known to hold no rows.
    const auto lots = Rows(archives_.Tablebolle.get());
    if (!lots)
        return;
    if (*lots > 0) {
        Messages().Information(QStringLiteral("Archivio bolle non vuoto impossibile azzerare archivio Programmi!"));
        return;
    }
    if (!Messages().YesNo(QStringLiteral("Cancellare archivio Programmi? non sarà possibile recuperarlo.")))
        return;
    if (Empty(archives_.tableprog.get()))
        FillProgramList();
}

// --- "Salva su Usb Pen" ---

void TMain::SalvaarchiviosuFD1Click()
{
    // This command copies nothing; it only tells where the archive is, and stays silent while the
    // lots are in the file.
    if (settings_.LotsInMySQL)
        Messages().Information(QStringLiteral("database bolle su server MySQL, usare Administrator!"));
}

void TMain::SalvasuUsbPen1Click()
{
    // Unlike the notices for lots and programs, this one answers in both cases, since without
    // MySQL there is no producers database.
    Messages().Information(settings_.ProducersInMySQL
                               ? QStringLiteral("database produttori su server MySQL, usare Administrator!")
                               : kNoProducers);
}

void TMain::SalvasuUsbPen2Click()
{
    if (settings_.ProgramsInMySQL)
        Messages().Information(QStringLiteral("database programmi su server MySQL, usare Administrator!"));
}

// --- backup and restore of the configuration files ---

namespace {

// Backup and restore both take their places from here, so they agree on the folders and on whether
// the programs are kept outside MySQL.
ConfigBackup::Places PlacesOf(const TSharedState& state, bool programsInMySql)
{
    return {state.ProgramDir, IniFile::SystemFolder(), !programsInMySql};
}

}  // namespace

void TMain::Salvasu1Click()
{
    const auto chosen = ConfigBackup::Choose(ConfigBackup::Dialog::Save, this);
    if (!chosen)
        return;
    const QString folder = ConfigBackup::FolderOf(*chosen);
    if (!QFileInfo(folder).isDir())
        return;
    const ConfigBackup::Outcome o = ConfigBackup::Backup(PlacesOf(State(), settings_.ProgramsInMySQL), folder);
    // Told before the error is looked at, so the files left alone are listed even when the backup
    // failed part way.
    TellNotCopied(o);
    if (!o.Error.isEmpty()) {
        Messages().Error(o.Error);
        return;
    }
    // Success is claimed only if something was copied. If each file was missing, Copied is 0 and
    // the list of missing files is the only box.
    if (o.Copied > 0)
        Messages().Information(QStringLiteral("Salvataggio effettuato!"));
}

void TMain::RipristinadaCDROM1Click()
{
    const auto chosen = ConfigBackup::Choose(ConfigBackup::Dialog::Open, this);
    if (!chosen)
        return;
    const QString folder = ConfigBackup::FolderOf(*chosen);
    if (!QFileInfo(folder).isDir()) {
        Messages().Error(QStringLiteral("Dischetto sul floppy non presente o non leggibile!"));
        return;
    }
    const ConfigBackup::Outcome o = ConfigBackup::Restore(PlacesOf(State(), settings_.ProgramsInMySQL), folder,
                                                          &IsWindowsFolder);
    // A refusal ends the command before the other results are looked at, so no reload follows it.
    if (!o.Refused.isEmpty()) {
        Messages().Error(o.Refused);
        return;
    }
    TellNotCopied(o);
    if (!o.Error.isEmpty()) {
        Messages().Error(o.Error);
        return;
    }
    if (!o.Found)
        Messages().Information(QStringLiteral("Nessun file di configurazione da ripristinare in %1.")
                                   .arg(QDir::toNativeSeparators(folder)));
    // The paths of the replaced files go to the log only, where they can be looked up if the
    // earlier configuration is needed again.
    if (!o.Kept.isEmpty())
        LogLine(QStringLiteral("ripristino: file sostituiti conservati in ") + o.Kept.join(QStringLiteral(", ")));
    if (o.Copied > 0) {
        Messages().Information(QStringLiteral("Ripristino effettuato!"));
        // The old settings are kept because LoadConfig overwrites settings_ from the restored
        // files; the comparison then decides whether the connection must be opened, closed or
        // given a new login.
        const TMainSettings before = settings_;
        LoadConfig();
        ApplyArchiveSettings(before, false);
    }
}

// --- conversion of bolle.dat to the table bolle ---

void TMain::ConvertiaNuovoform1Click()
{
    ConvertLotArchiveToDatabase();
}

void TMain::ConvertLotArchiveToDatabase()
{
    TSharedState& state = State();
    const LotArchiveFile file = LotArchive(state);
    // No record (or no file): nothing to convert. A file that cannot be read is told by the conversion.
    const int count = LotRecordCount(file);
    if (count < 1)
        return;
    MySqlConnection* db = archives_.DatabaseBolle.get();
    // The connection alone is not enough: the table bolle must be open as well. Nothing has been
    // changed when the command ends here.
    if (!db || !db->IsConnected() || !archives_.Tablebolle || !archives_.Tablebolle->Active()) {
        Messages().Error(QStringLiteral("Conversione non possibile: il database non è collegato.\n"
                                        "Abilitare MYSQL nelle opzioni dell'archivio bolle e riavviare il programma."));
        return;
    }
    TNewBolla& form = *Forms.NewBolla;
    LotConversion::Options options;
    options.GradeNames = form.GradeNames();
    // Producers are added only while their archive is the table; otherwise the conversion leaves
    // that table alone.
    options.AddProducers = settings_.ProducersInMySQL;

    // The window keeps drawing; the main loop waits, as for any command, until the conversion ends.
    QProgressDialog progress(QStringLiteral("Conversione archivio bolle in corso..."), QString(), 0, count, this);
    progress.setWindowTitle(QStringLiteral("Conversione archivio bolle"));
    progress.setWindowModality(Qt::WindowModal);
    // A conversion expected to take less than half a second shows no progress window. The empty
    // button text above means that the window has no cancel button.
    progress.setMinimumDuration(500);
    progress.setValue(0);
    // Called from within Run, so the reference to progress stays valid. Leaving out user input
    // lets the window repaint while clicks and keys cannot start another command in the middle of
    // the conversion.
    options.Progress = [&progress](int done, int) {
        progress.setValue(done);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const bool ticking = Timer1->isActive();
    // Without this, processEvents in the progress callback would let the main loop tick between
    // two records.
    Timer1->stop();
    const LotConversion::Result r = LotConversion(file, *db, std::move(options)).Run(state.Lot);
    // Closes the window also when the conversion stopped early and the value never reached count,
    // so it does not stay behind the boxes below.
    progress.reset();
    if (ticking)
        Timer1->start();

    // The tables were written behind their cursors.
    for (Dataset* t : {archives_.Tablebolle.get(), archives_.tableprod.get()})
        if (t && t->Active())
            t->Refresh();
    if (r.ProducersAdded > 0) {
        FillProducerList();
        Forms.NewProduttore->ShowProducer({QString::number(r.ProducerFormNumber), r.ProducerCode, r.ProducerName});
    }
    // Done before any error is told, since a conversion that stops at a bad record may still have
    // converted the lots before it. The last of them becomes the current lot: state.Lot is filled
    // first because the form is shown from it, and the recalculation comes last, when the fields
    // are in place.
    if (r.Converted > 0) {
        const ConvertedLot& last = r.LastLot;
        TakeConvertedLot(last, state.Lot);
        form.ShowConvertedLot(state.Lot, last.When);
        if (r.ProducersAdded > 0) {
            FillProducerComboLot();
            form.ClearProducerChoice();
        }
        form.RecalcLot();
    }

    // At most one box, the first case that applies; a conversion without errors ends without a
    // message. The unconfirmed commit must come before the general database error: it also carries
    // DatabaseError, and the later text would state that the tables are unchanged, which is not
    // known then.
    if (!r.FileError.isEmpty()) {
        ShowFileError(r.FileError);
    } else if (r.CommitUnknown) {
        Messages().Error(
            QStringLiteral("Conversione dell'archivio bolle non confermata dal database: %1\n"
                           "Controllare l'archivio e ripetere la conversione, che riscrive le stesse bolle.")
                .arg(r.DatabaseError));
    } else if (!r.DatabaseError.isEmpty()) {
        Messages().Error(QStringLiteral("Conversione dell'archivio bolle non riuscita: %1\n"
                                        "Nessuna bolla è stata convertita: le tabelle del database sono come prima.")
                             .arg(r.DatabaseError));
    } else if (r.BadRecord > 0) {
        // With 7 lots converted and record 8 bad, the text says that lots 1 to 7 were converted
        // and the later ones were not; with none converted it says so instead.
        const QString kept = r.Converted > 0 ? QStringLiteral("Convertite le bolle da 1 a %1; le successive non sono "
                                                              "state convertite.")
                                                   .arg(r.Converted)
                                             : QStringLiteral("Nessuna bolla è stata convertita.");
        // The last two texts are filled in by one call, so a percent sign followed by a digit
        // inside RecordError is not taken for a placeholder.
        Messages().Error(QStringLiteral("Conversione interrotta alla bolla N: %1: %2\n%3")
                             .arg(r.BadRecord)
                             .arg(r.RecordError, kept));
    }
}
