#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

// The pictures the benchmarks insert, written into a folder of theirs.
namespace BenchPictures {

// `count` small PNGs of 48 x 32 in different colours, at 96 dpi, named in
// list order.
QStringList writeSmall(const QString& folder, int count);

// A set of pictures with grain, so that decoding costs what it costs for a
// photo: `count` files of one size and format, named in list order, alone in
// their folder; empty when one could not be written.
QStringList writeSet(const QString& folder, QSize size, const char* format, int count);

} // namespace BenchPictures
