#pragma once
// The copy of every lot of bolle.dat into the table bolle: lot i of the file becomes the row with
// num_bolla = i (changed when the table holds it, appended otherwise; rows above the file's count are
// left alone), and a producer code the table produttori does not know is added there with the lot's
// producer name. The rows get what the lot form would store for each lot: blank figures as 0, the
// record's grams grade by grade (grades 13 to 15 as 0), the worked total as their sum, the date
// dd-mm-yy in the years from 2000, the texts without the blanks that fill their fields.
//
// All of it runs in one transaction on the connection, taken while the archive tables stay locked:
// a database that fails half-way leaves the tables as they were. A record whose figures, date or
// time do not read stops the conversion there: the lots before it are kept, the caller says so.
#include "storage/LotFile.h"
#include "storage/TLotRecord.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <functional>

class MySqlConnection;

// One lot as the conversion stores it.
struct ConvertedLot {
    int Number = 0;
    QString ProgramCode;
    QString LotCode;
    QString ProducerCode;
    QString ProducerName;
    QString Note;
    QDateTime When;
    qint64 DeclaredWeight = 0;
    std::array<qint64, 16> GradeTotals{};  // [1..15], grams
    qint64 BenchRejects = 0;
    qint64 SortingRejects = 0;
    qint64 Worked = 0;  // grades 1 to 15
};

// A record's text as bolle.dat holds it, for the weight fields the record read as none.
struct RecordText {
    QString record;
    bool longRecords = false;
};

// The lot of a record; false with the reason in *error when a figure, the date or the time does not read.
bool ConvertRecord(int number, const TLotRecord& record, const RecordText& text, ConvertedLot& lot, QString* error);

// The current lot as storing the converted lot leaves it: its texts, and its figures in grams
// (grades 13 to 15 as 0). With ReadFigures in the source, the only code that touches the figures.
void TakeConvertedLot(const ConvertedLot& lot, TLotRecord& current);

class LotConversion {
public:
    struct Options {
        // The grade names every row gets (nomcal1..15): those the lot form shows.
        std::array<QString, 16> GradeNames;
        // Producers are added only while the producers archive is on.
        bool AddProducers = false;
        // Called while the file is read (done 0, count the records read so far), then after each
        // block of lots stored and once at the end (done the lots stored, count the file's records).
        std::function<void(int done, int count)> Progress;
    };

    struct Result {
        int Count = 0;      // records in the file
        int Converted = 0;  // lots stored (and kept)
        int ProducersAdded = 0;
        // The record that did not read (0 when none), and why; the lots before it are kept.
        int BadRecord = 0;
        QString RecordError;
        // The database failed: nothing of this run is kept (or, when the commit itself failed,
        // the server's outcome is not known).
        QString DatabaseError;
        bool CommitUnknown = false;
        // The file could not be read.
        QString FileError;
        // The last lot stored.
        ConvertedLot LastLot;
        // The last producer added: the producer form's number (rows + 1 when it was added), code, name.
        int ProducerFormNumber = 0;
        QString ProducerCode;
        QString ProducerName;
        bool Ok() const { return BadRecord == 0 && DatabaseError.isEmpty() && FileError.isEmpty(); }
    };

    LotConversion(const LotArchiveFile& file, MySqlConnection& connection, Options options);

    // start: the current lot, which fills what a record does not carry before it is read.
    Result Run(const TLotRecord& start);

    // Lots per INSERT statement.
    static constexpr int kBlock = 200;

private:
    LotArchiveFile file_;
    MySqlConnection& connection_;
    Options options_;
};
