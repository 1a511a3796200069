#include "lapping/RunInTable.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kSize = 33; // rows by gauge, columns by courses per cm, 0 to 32

using Table = std::array<std::array<double, kSize>, kSize>;

// The measured rows. Columns: 3, then every even density from 6 to 32.
struct StoredRow {
    int gauge;
    std::array<double, 15> values;
};

constexpr int kStoredColumns[15] = {3, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32};

constexpr StoredRow kStoredRows[] = {
    {6, {1.61, 6.45, 11.49, 17.89, 25.81, 35.16, 45.83, 58.06, 71.74, 86.68, 103.23, 121.22, 140.42, 161.29, 183.51}},
    {8, {0.9, 3.65, 6.45, 10.11, 14.51, 19.8, 25.81, 32.72, 40.32, 48.86, 58.06, 68.23, 79.03, 90.82, 103.22}},
    {9, {0.72, 2.86, 5.12, 7.95, 11.49, 15.6, 20.43, 25.81, 31.81, 38.56, 45.83, 53.88, 62.41, 71.74, 81.49}},
    {12, {0.41, 1.61, 2.89, 4.49, 6.45, 8.76, 11.49, 14.52, 17.89, 21.72, 25.81, 30.25, 35.16, 40.32, 45.87}},
    {14, {0.29, 1.19, 2.1, 3.28, 4.75, 6.45, 8.48, 10.69, 13.18, 15.92, 18.92, 22.28, 25.81, 29.59, 33.7}},
    {16, {0.23, 0.9, 1.61, 2.53, 3.65, 4.93, 6.45, 8.18, 10.11, 12.18, 14.52, 17.06, 19.8, 22.66, 25.8}},
    {18, {0.18, 0.72, 1.28, 1.99, 2.86, 3.92, 5.12, 6.45, 7.95, 9.61, 11.49, 13.47, 15.6, 17.89, 20.38}},
    {20, {0.14, 0.58, 1.04, 1.61, 2.31, 3.17, 4.12, 5.24, 6.45, 7.78, 9.3, 10.89, 12.67, 14.52, 16.51}},
    {22, {0.12, 0.48, 0.85, 1.32, 1.93, 2.62, 3.42, 4.33, 5.34, 6.45, 7.67, 9.0, 10.43, 11.97, 13.64}},
    {28, {0.07, 0.29, 0.53, 0.83, 1.19, 1.61, 2.1, 2.66, 3.28, 4.0, 4.75, 5.57, 6.45, 7.4, 8.42}},
    {32, {0.06, 0.23, 0.41, 0.62, 0.9, 1.23, 1.61, 2.04, 2.53, 3.06, 3.65, 4.24, 4.93, 5.66, 6.45}},
};

// The gaps are filled in a fixed order: first along the densities of every
// row, then the missing gauges from their neighbours. The first two steps also
// fill the rows that the last two overwrite; only the final values count.
Table filledTable()
{
    Table t{};
    for (const StoredRow& row : kStoredRows)
        for (int i = 0; i < 15; ++i)
            t[row.gauge][kStoredColumns[i]] = row.values[i];

    for (int g = 6; g <= 32; ++g)
        t[g][4] = (2 * t[g][3] + t[g][6]) / 3;
    for (int c = 5; c <= 31; c += 2)
        for (int g = 6; g <= 32; ++g)
            t[g][c] = (t[g][c - 1] + t[g][c + 1]) / 2;
    for (int c = 3; c <= 32; ++c) {
        t[7][c] = (t[6][c] + t[8][c]) / 2;
        t[10][c] = (2 * t[9][c] + t[12][c]) / 3;
        t[24][c] = (2 * t[22][c] + t[28][c]) / 3;
        t[26][c] = (2 * t[28][c] + t[22][c]) / 3;
        t[30][c] = (t[28][c] + t[32][c]) / 2;
    }
    for (int g = 11; g <= 31; g += 2)
        for (int c = 3; c <= 32; ++c)
            t[g][c] = (t[g - 1][c] + t[g + 1][c]) / 2;
    return t;
}

} // namespace

double RunInTableLookup(std::int32_t gauge, double coursesPerCm)
{
    static const Table table = filledTable();
    if (std::isnan(coursesPerCm))
        return 0;
    const int g = std::clamp<std::int32_t>(gauge, 6, 32);
    // Clamped as a double first, so that no out-of-range value is converted.
    const int q = static_cast<int>(std::clamp(std::trunc(coursesPerCm * 10), 30.0, 320.0));
    const int c = q / 10;
    const int e = q % 10;
    if (e == 0)
        return table[g][c];
    return ((10 - e) * table[g][c] + e * table[g][c + 1]) * 0.1;
}
