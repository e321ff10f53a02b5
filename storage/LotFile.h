#pragma once
// The lot archive bolle.dat in a data folder: one fixed-size record per lot, record n being lot n.
// Two layouts: 195-byte records without line ends, and 257-byte records with the grade names and
// CR LF. Each call opens and closes the file; a file that cannot be opened or written gives false
// with the file error in *error (which may be null).
#include "storage/TLotList.h"
#include "storage/TLotRecord.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>

// Where each field of a record stands: 1-based positions and widths in characters.
namespace LotRecordLayout {
struct Field {
    int position;
    int width;
};
inline constexpr int kShortSize = 195;
inline constexpr int kLongSize = 257;
inline constexpr int kGrades = 12;      // grade totals a record holds
inline constexpr int kNameWidth = 5;    // a grade name, long records only
inline constexpr int kWeightWidth = 8;  // a grade total or a reject figure
inline constexpr Field kProgramCode{1, 2};
inline constexpr Field kDate{3, 8};
inline constexpr Field kTime{11, 5};
inline constexpr Field kDeclaredWeight{16, 8};
inline constexpr Field kCode{24, 6};
inline constexpr Field kProducerCode{30, 4};
inline constexpr Field kProducerName{34, 20};
inline constexpr Field kNote{54, 30};
inline constexpr int kFirstGrade = 84;  // the first grade's field (its name in long records)
// Grade k's total (1..kGrades), and the two reject figures.
Field GradeTotal(int k, bool longRecords);
Field BenchRejects(bool longRecords);
Field SortingRejects(bool longRecords);
// A weight as its field holds it: the grams right-justified in kWeightWidth, blanks for no figure;
// a figure of more characters comes back whole, longer than the field (WriteLotRecord refuses it).
QString WeightFieldText(const LotWeight& grams);
}  // namespace LotRecordLayout

class LotArchiveFile {
public:
    // The archive of dataDir (empty: the executable's folder) in the layout given.
    LotArchiveFile(QString dataDir, bool longRecords);

    // The path of bolle.dat: the file of the data folder whose name is bolle.dat without regard to
    // case (the exact spelling first), else the folder + "/bolle.dat". Every reader and writer of
    // the archive uses it.
    static QString Path(const QString& dataDir);
    QString Path() const;

    // Once at start-up: true when most of the 257-byte records of bolle.dat end in CR LF (records
    // left zero by a write past the end aside). A CR inside a field does not count. A missing file
    // is created empty. A file that cannot be created or read gives false with the reason in *error.
    static bool DetectLongRecords(const QString& dataDir, QString* error);

    int RecordSize() const;

    // list.LotCount := the number of complete records and list.LotLines[0..LotCount-1] := their
    // list lines; LotNumbers is not touched. A missing file is created empty and gives LotCount 0,
    // LotLines kept.
    bool LoadLotList(TLotList& list, QString* error) const;

    // Record n into lot, the header fields as stored (blanks included), the weights as grams (none
    // for a field that holds no whole number); GradeTotals 13..15 are kept. A record past the end (or n
    // below 1) changes nothing and gives false with *error left empty.
    bool ReadLotRecord(int n, TLotRecord& lot, QString* error) const;

    // Every complete record in order, from one reading of the file: each(n, lot, record) gets record n
    // read into a copy of start as ReadLotRecord reads it, and returns false to stop there. A missing
    // file gives false with the file error. The record's text is there for the text of a weight field
    // that holds no whole number (the lot has none for it): FieldText(record, field).
    bool ReadLotRecordTexts(const TLotRecord& start,
                            const std::function<bool(int, const TLotRecord&, const QString&)>& each,
                            QString* error) const;
    // The text of a field of a record's text.
    static QString FieldText(const QString& record, LotRecordLayout::Field field);
    bool LongRecords() const { return longRecords_; }

    // The bytes of record n; empty when the file cannot be read or holds no record n.
    QByteArray RawRecord(int n) const;

    // lot as record n, the weights right-justified in their fields (blanks for none), with
    // gradeNames[1..12] in long records; the file is created when missing.
    // A record past the end extends the file with zero bytes for the records skipped. Every other
    // byte of the file stays as it was. A weight whose figure does not fit its 8 characters is never
    // cut: nothing is written, and the result is false with the reason in *error.
    bool WriteLotRecord(int n, const TLotRecord& lot, const std::array<QString, 16>& gradeNames, QString* error) const;

    // Removes record n; the later records and any trailing fragment move down unchanged. With no
    // complete record left the file is removed. A record that does not exist gives false with
    // *error left empty.
    bool DeleteLotRecord(int n, QString* error) const;

private:
    QString TempName() const;
    void TakeFields(const QString& record, TLotRecord& lot) const;
    QByteArray BuildRecord(const TLotRecord& lot, const std::array<QString, 16>& gradeNames) const;
    bool LocateRecord(int n, QByteArray& data, qsizetype& offset, QString* error) const;

    QString dataDir_;
    bool longRecords_;
};
