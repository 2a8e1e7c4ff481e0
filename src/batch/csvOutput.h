#ifndef PELASTRUM_BATCH_CSVOUTPUT_H
#define PELASTRUM_BATCH_CSVOUTPUT_H

// Numbers and rows of the trajectory CSV (and of the report): always '.' as
// the decimal separator, whatever the process's locale.

#include <cstdint>
#include <string>

#include "univers.h"

/// value with nine significant digits, in the form printf's "%.9g" gives
/// under the C locale ("1.66750133", "5.98e+24", "-0", "inf", "nan"). Nine
/// digits bring every float back bit for bit when read as a float.
std::string FormatNumber(double value);

/// The CSV's first line, with its line feed.
std::string CsvHeader();

/// Appends to *out one line per body of u, in index order:
/// step,time_s,object,x_m,y_m,vx_m_s,vy_m_s. time is in s; object is the
/// body's index. out is borrowed, not kept.
void AppendCsvRows(std::string* out, std::uint64_t step, double time, const univers& u);

#endif // PELASTRUM_BATCH_CSVOUTPUT_H
