/*
 * The mean keeps to the list's end. The median sorts a copy and takes the upper middle.
 */
#include "benchstatistics.h"

#include <algorithm>

namespace BenchStatistics {

double mean(const QList<double>& values, qsizetype from, qsizetype count)
{
    double sum = 0;
    for (qsizetype i = from; i < from + count && i < values.size(); ++i)
        sum += values.at(i);
    // 12 values from 8 for 10 add up 4 values and divide by 4.
    return count > 0 ? sum / double(std::min(count, values.size() - from)) : 0;
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace BenchStatistics
