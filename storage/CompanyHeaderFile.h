#pragma once
// qz8_l6.az in DataDir: the four report header lines, 24 characters each, 96 bytes without line ends.

// CompanyLines from the file as stored; characters missing from a shorter file read as blanks.
// Without a file the four default lines are set and saved, which creates it. False (after an
// error box) when the file cannot be read or created.
bool LoadCompanyHeader();

// Each line cut or filled with blanks to 24 characters, written over the first 96 bytes of the
// file (created when missing); further bytes stay. False (after an error box) on a failure.
bool SaveCompanyHeader();
