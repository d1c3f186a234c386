#pragma once

#include <QList>

// The figures the benchmarks print from their timings.
namespace BenchStatistics {

// The mean of `count` values from `from` on (fewer at the end of the list).
double mean(const QList<double>& values, qsizetype from, qsizetype count);

// The middle value (the upper one of an even count), or 0 of none.
double median(QList<double> values);

} // namespace BenchStatistics
