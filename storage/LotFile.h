#pragma once
// The lot archive bolle.dat in DataDir: one fixed-size record per lot, record n being lot n.
// LongLotRecords picks the layout: 0 for 195-byte records without line ends, 1 for 257-byte
// records with the grade names and CR LF. Each call opens and closes the file; a file that cannot
// be opened or written shows the file error in an error box and the call returns false.
#include <QString>

// The path of bolle.dat: the file of DataDir whose name is bolle.dat without regard to case (the
// exact spelling first), else DataDir + "/bolle.dat". Every reader and writer of the archive uses it.
QString LotFilePath();

// LongLotRecords, returned; once at start-up: 1 when most of the 257-byte records of bolle.dat end
// in CR LF (records left zero by a write past the end aside), else 0. A CR inside a field does not
// count. A missing file is created empty.
int DetectLotRecordFormat();

// LotCount := the number of complete records and LotLines[0..LotCount-1] := their list lines;
// LotNumbers is not touched. A missing file is created empty and gives LotCount 0, LotLines kept.
bool LoadLotList();

// Record n into the current lot, fields as stored; GradeTotals 13..15 and GradeNames are kept.
// A record past the end (or n below 1) changes nothing and gives false without a message.
bool ReadLotRecord(int n);

// The current lot as record n, the file created when missing; a record past the end extends the
// file with zero bytes for the records skipped. Every other byte of the file stays as it was.
bool WriteLotRecord(int n);

// Removes record n; the later records and any trailing fragment move down unchanged. With no
// complete record left the file is removed. A record that does not exist gives false, no message.
bool DeleteLotRecord(int n);
